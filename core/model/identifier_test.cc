/*
 * Checks both identifier forms with fixed sources, so the results are predictable.
 */
#include "core/model/identifier.h"

#include <gtest/gtest.h>

#include <regex>

namespace kovarra {
namespace {

// Bytes run from f0 to ff; only two change, f6 to 46 for the version and f8 to b8 for the variant.
TEST(CreateIdentifier, IsAVersionFourUuidWhenRandomBytesAreAvailable) {
  IdentifierSource source;
  source.bytes = [](std::span<std::uint8_t> out) {
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(0xf0 + i);
    return true;
  };
  const std::string id = createIdentifier("team", source);
  EXPECT_EQ(id, "f0f1f2f3-f4f5-46f7-b8f9-fafbfcfdfeff");
}

TEST(CreateIdentifier, FallsBackToKindMillisAndBase36WithoutAUuidSource) {
  IdentifierSource source;
  source.bytes = [](std::span<std::uint8_t>) { return false; };
  source.nowMillis = 1714650000000.0;
  source.random = [] { return 0.123456789; };
  const std::string id = createIdentifier("division", source);
  EXPECT_TRUE(std::regex_match(id, std::regex("division-1714650000000-[0-9a-z]{1,8}"))) << id;

  // An unset byte source must act like a failing one, and an empty kind becomes "id".
  source.bytes = nullptr;
  source.random = [] { return 0.5; };
  EXPECT_EQ(createIdentifier("", source), "id-1714650000000-i");
}

}  // namespace
}  // namespace kovarra
