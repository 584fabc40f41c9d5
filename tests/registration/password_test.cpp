// The stored form of passwords, checked against the course builder's
// scrambling (written from the same description of the stored form), and
// the scrambling constant as a shared setting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "coursebuild.h"
#include "registration.h"

namespace {

using shell::Password;

// The tests turn text into the blank-padded eight-byte form, scramble it in place and compare the
// bytes with the course builder's result or with fixed values. Unscrambling must then give back
// the padded text. The key comes from an environment variable, which is process-wide state, so the
// fixture clears it after each of its tests.
Password FromText(const std::string& text) {
  Password p;
  p.fill(' ');
  for (std::size_t i = 0; i < text.size() && i < p.size(); ++i) p[i] = std::uint8_t(text[i]);
  return p;
}

std::string ToText(const Password& p) { return std::string(p.begin(), p.end()); }

class PasswordKeySetting : public ::testing::Test {
 protected:
  void TearDown() override { ::unsetenv("VERANT_PASSWORD_KEY"); }
};

TEST_F(PasswordKeySetting, ScrambledFormIsTheBuildersForEveryKey) {
  // The empty string stands for an unset variable; the others try decimal, hexadecimal and
  // leading-zero spellings, which both readers must take alike.
  for (const char* key : {"", "75", "0", "255", "0x30", "200", "075"}) {
    if (*key)
      ::setenv("VERANT_PASSWORD_KEY", key, 1);
    else
      ::unsetenv("VERANT_PASSWORD_KEY");
    EXPECT_EQ(shell::PasswordKey(), coursebuild::PasswordKey()) << key;
    for (const std::string clear : {"tmm", "A", "12345678", "\xA2\xA0\xAB"}) {
      Password p = FromText(clear);
      shell::ScramblePassword(p, 1);
      EXPECT_EQ(ToText(p), coursebuild::ScramblePassword(clear)) << key << " " << clear;
      shell::UnscramblePassword(p, 1);
      EXPECT_EQ(ToText(p), ToText(FromText(clear))) << key << " " << clear;
    }
  }
}

TEST_F(PasswordKeySetting, DefaultKeyIs75) {
  ::unsetenv("VERANT_PASSWORD_KEY");
  EXPECT_EQ(shell::PasswordKey(), 75);
  Password p = FromText("A");
  shell::ScramblePassword(p, 1);
  // 'A' is 65, and 65 - 75 wraps to 246 in a byte; the padding blanks, 32, become 213 and are
  // scrambled too.
  EXPECT_EQ(p[7], std::uint8_t('A' - 75));  // decreased, then reversed
  EXPECT_EQ(p[0], std::uint8_t(' ' - 75));
}

TEST(Password, ModeTwoOnlyReverses) {
  Password p = FromText("abcdefgh");
  shell::ScramblePassword(p, 2);
  EXPECT_EQ(ToText(p), "hgfedcba");
  shell::UnscramblePassword(p, 2);
  EXPECT_EQ(ToText(p), "abcdefgh");
}

TEST(Password, LengthIsTheLastNonBlank) {
  EXPECT_EQ(shell::PasswordLength(FromText("")), 0);
  EXPECT_EQ(shell::PasswordLength(FromText("tmm")), 3);
  // A blank inside the password counts; only the trailing ones are padding.
  EXPECT_EQ(shell::PasswordLength(FromText("a b")), 3);
  EXPECT_EQ(shell::PasswordLength(FromText("       x")), 8);
}

}  // namespace
