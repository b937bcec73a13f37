#include "core/text/text_key.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kovarra {
namespace {

// A difference in any one byte, in a word or in the partial word at the end,
// and a difference in length alone, make two keys different.
TEST(TextKey, KeysDifferingInAnyByteOrInLengthAreDifferent) {
  for (std::size_t length = 0; length <= 41; ++length) {
    const std::string key(length, 'k');
    EXPECT_TRUE(sameText(key, std::string(length, 'k')));
    EXPECT_EQ(textHash(key), textHash(std::string(length, 'k')));
    EXPECT_FALSE(sameText(key, key + "k")) << length;
    EXPECT_NE(textHash(key), textHash(key + "k")) << length;
    for (std::size_t at = 0; at < length; ++at) {
      std::string other = key;
      other[at] = 'j';
      EXPECT_FALSE(sameText(key, other)) << length << " at " << at;
      EXPECT_NE(textHash(key), textHash(other)) << length << " at " << at;
    }
  }
}

// Keys that share all but a few bytes (a pool's draw keys, numbered
// identifiers) still hash apart, in the low bits a table uses too.
TEST(TextKey, SimilarKeysSpreadOverATable) {
  const std::string pool = "b07a680a-a31f-4476-b775-621e032c5cfa:";
  std::set<std::uint64_t> hashes;
  std::set<std::uint64_t> buckets;
  for (int i = 0; i < 1000; ++i) {
    const std::string key = pool + "team-" + std::to_string(i);
    hashes.insert(textHash(key));
    buckets.insert(TextKeyHash{}(key) % 1031);
  }
  EXPECT_EQ(hashes.size(), 1000u);
  EXPECT_GT(buckets.size(), 550u);  // 1,000 keys at random fill about 620 of 1,031
}

}  // namespace
}  // namespace kovarra
