// The pieces of a hand-over file built from the format itself, for test
// files: four-byte items as the machine stores them and records framed by
// their length byte before and after.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace forces_test {

inline std::string Item(float value) {
  std::string bytes(4, '\0');
  std::memcpy(bytes.data(), &value, 4);
  return bytes;
}

inline std::string IntItem(std::int32_t value) {
  std::string bytes(4, '\0');
  std::memcpy(bytes.data(), &value, 4);
  return bytes;
}

inline std::string Block(const std::string& data) {
  const char length = static_cast<char>(data.size());
  return length + data + length;
}

}  // namespace forces_test
