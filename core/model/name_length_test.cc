/*
 * Pins the name limit on both sides of 200 units, and the order in which a backup's names are
 * checked.
 */
#include "core/model/name_length.h"

#include <gtest/gtest.h>

namespace kovarra {
namespace {

TEST(NameLength, CountsCharactersAsTheDeskDoes) {
  EXPECT_FALSE(isNameTooLong(std::string(200, 'a')));
  EXPECT_TRUE(isNameTooLong(std::string(201, 'a')));
  // 200 two-byte letters are 200 characters; 101 emoji are 202 UTF-16 units.
  std::string accents, emoji;
  // These 400 bytes get past the byte-length shortcut, so the real count decides.
  for (int i = 0; i < 200; ++i) accents += "\u00e9";
  for (int i = 0; i < 101; ++i) emoji += "\U0001F3D3";
  EXPECT_FALSE(isNameTooLong(accents));
  EXPECT_TRUE(isNameTooLong(emoji));
  EXPECT_EQ(nameTooLongSentence("team"), "Team names can have at most 200 characters.");
}

TEST(NameLength, ABackupIsRefusedForTheFirstLongNameFound) {
  Tournament t;
  t.name = "Cup";
  t.divisions.push_back(Division{});
  t.divisions[0].name = "Open";
  t.teams.push_back(Team{});
  t.teams[0].name = "Ana / Bo";
  EXPECT_EQ(longNameSentence(t), std::nullopt);
  t.teams[0].name = std::string(100000, 'x');
  EXPECT_EQ(longNameSentence(t),
            "This backup cannot be restored: a team name has more than 200 characters.");
  // The team name is still too long here; the changed answer shows that divisions are checked
  // before teams.
  t.divisions[0].name = std::string(201, 'd');
  EXPECT_EQ(longNameSentence(t),
            "This backup cannot be restored: a division name has more than 200 characters.");
  // A record kept verbatim is not read for its name.
  t.divisions[0].verbatim = true;
  // Any value will do, since the check asks only whether verbatim is set. Both long names are
  // still in place.
  t.teams[0].verbatim = true;
  EXPECT_EQ(longNameSentence(t), std::nullopt);
}

}  // namespace
}  // namespace kovarra
