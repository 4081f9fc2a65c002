#include <gtest/gtest.h>

#include <string>

#include "common/Sha1.h"

namespace farlo {
namespace {

// The published test vectors: empty, short, one block and a half, and many
// blocks (a million 'a').
TEST(Sha1, GivesThePublishedDigests) {
  struct Case {
    std::string input;
    const char* digest;
  };
  const Case cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      {std::string("\x00\xff", 2), "aa3e5dcdd77b153f2e59bd0d8794fde33cb4e486"},
  };
  for (const Case& c : cases) EXPECT_EQ(Sha1Hex(c.input), c.digest) << c.input.substr(0, 16);
}

}  // namespace
}  // namespace farlo
