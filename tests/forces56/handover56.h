// Hand-over files of linkages No. 5 and No. 6 built and read here from the
// file's layout (not with the program's reader): the marker byte 0x4B,
// record 1 in one block "L, L bytes, L" (20 items for No. 5, 21 for No. 6:
// the eight dimensions, T, S as an integer, G1 .. G5, the moments of
// inertia ending with J0), then one 16-byte block per position (FI, PC, OM,
// EP), optionally the end mark 0x82.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "force_frame.h"
#include "handover_bytes.h"

namespace forces56_test {

inline int MomentCount(int number) { return number == 5 ? 5 : 6; }

inline std::string HeaderBytes(int number, const forces::ForceData& d) {
  std::string header;
  for (float v : d.dims) header += forces_test::Item(v);
  header += forces_test::Item(d.T);
  header += forces_test::IntItem(d.S);
  for (float v : d.G) header += forces_test::Item(v);
  for (int k = 0; k < MomentCount(number); ++k) header += forces_test::Item(d.inertia.at(k));
  return header;
}

inline std::string EncodeHandOver(int number, const forces::ForceData& d, bool endMark = false) {
  std::string file = "\x4B" + forces_test::Block(HeaderBytes(number, d));
  for (int i = 0; i < d.S; ++i) {
    file += forces_test::Block(forces_test::Item(d.law.FI[i]) + forces_test::Item(d.law.PC[i]) +
                               forces_test::Item(d.law.OM[i]) + forces_test::Item(d.law.EP[i]));
  }
  if (endMark) file += '\x82';
  return file;
}

inline forces::ForceData DecodeHandOver(int number, const std::string& file) {
  forces::ForceData d;
  EXPECT_EQ(static_cast<unsigned char>(file.at(0)), 0x4B);
  std::size_t at = 1;
  auto record = [&file, &at](std::size_t length) {
    EXPECT_EQ(static_cast<unsigned char>(file.at(at)), length);
    std::string data = file.substr(at + 1, length);
    EXPECT_EQ(static_cast<unsigned char>(file.at(at + 1 + length)), length);
    at += length + 2;
    return data;
  };
  auto real = [](const std::string& data, int item) {
    float v;
    std::memcpy(&v, data.data() + 4 * item, 4);
    return v;
  };
  const int moments = MomentCount(number);
  const std::string header = record(4 * (15 + moments));
  for (int k = 0; k < 8; ++k) d.dims[k] = real(header, k);
  d.T = real(header, 8);
  std::memcpy(&d.S, header.data() + 36, 4);
  for (int k = 0; k < 5; ++k) d.G[k] = real(header, 10 + k);
  for (int k = 0; k < moments; ++k) d.inertia.push_back(real(header, 15 + k));
  for (int i = 0; i < d.S; ++i) {
    const std::string position = record(16);
    d.law.FI[i] = real(position, 0);
    d.law.PC[i] = real(position, 1);
    d.law.OM[i] = real(position, 2);
    d.law.EP[i] = real(position, 3);
  }
  EXPECT_TRUE(at == file.size() || (at + 1 == file.size() && file[at] == '\x82'))
      << "bytes after the last position record";
  return d;
}

}  // namespace forces56_test
