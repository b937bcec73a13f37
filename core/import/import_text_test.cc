/*
 * Checks the import's text cleaning, the comparison keys built on it, and the tests that sort cell
 * text into division labels, noise, group markers and identifiers. Tables pair literal inputs with
 * exact results; one test instead compares two paths of headerKey on generated text. Label keys
 * sort their words, while header and team keys keep word order. The label tests lean on each
 * other: isGroupMarker first asks the noise, identifier and division tests, so a change in one can
 * move its results.
 */
#include "core/import/import_text.h"

#include <gtest/gtest.h>

#include "core/import/label_tests.h"

namespace kovarra {
namespace {

TEST(CleanImportText, CollapsesEveryKindOfWhiteSpace) {
  EXPECT_EQ(cleanImportText("  Ann\u00A0Lee\r\n\r\nand\tBo \u3000"), "Ann Lee and Bo");
  EXPECT_EQ(cleanImportText(""), "");
  // Text that is already clean, and text one step away from it.
  const std::pair<const char*, const char*> cases[] = {
      {"Ann Lee", "Ann Lee"},
      {"Ann  Lee", "Ann Lee"},
      {" Ann", "Ann"},
      {"Ann ", "Ann"},
      {"Ann\tLee", "Ann Lee"},
      {"Ann\x0BLee", "Ann Lee"},
      {"Zo\u00EB", "Zo\u00EB"},
      {"A\xFF"
       "B",
       "A\uFFFDB"},
      {"\uFFFD", "\uFFFD"},
  };
  // The byte 0xFF is never valid UTF-8 and comes out as U+FFFD. Its literal is split because the
  // hex escape would otherwise take the B as another digit.
  for (const auto& [in, out] : cases) EXPECT_EQ(cleanImportText(in), out) << in;
  EXPECT_EQ(cleanCellKeepingBreaks(" Cy Li \r\n Di Ko "), "Cy Li\nDi Ko");
}

TEST(NormalizeImportLabel, GivesTheKeysOfTheTable) {
  // Sorted words let "Men's 3.5" and "3.5 Men" meet at "3.5 men". A decimal part of ".0" goes, so
  // "Mixed Doubles 3.0" gives "3 doubles mixed", but "3.50" keeps its zero.
  const std::pair<const char*, const char*> cases[] = {
      {"Men's 3.5", "3.5 men"},
      {"M 3.5", "3.5 men"},
      {"Mens 3.5", "3.5 men"},
      {"3.5 Men", "3.5 men"},
      {"Mixed Doubles 3.0", "3 doubles mixed"},
      {"B/I", "beginner intermediate"},
      {"Beginner/Intermediate", "beginner intermediate"},
      {"Women\u2019s 4.0 \u2014 Sat AM", "4 women"},
      {"Ladies 10", "10 women"},
      {"3.50 Mixed", "3.50 mixed"},
      {"Division A", "a division"},
      // A decimal comma is a decimal point.
      {"Mixed 3,5", "3.5 mixed"},
  };
  for (const auto& [label, key] : cases) EXPECT_EQ(normalizeImportLabel(label), key) << label;
  EXPECT_NE(normalizeImportLabel("Mixed 3.5"), normalizeImportLabel("Mixed 3.50"));
}

TEST(HeaderKey, FoldsSeparatorsCaseAndApostrophes) {
  const std::pair<const char*, const char*> cases[] = {
      {"Player 1 First Name", "player 1 first name"},
      {"  TEAM_NAME ", "team name"},
      {"Partner-1 / Partner-2", "partner 1 partner 2"},
      {"e-mail,phone+notes", "e mail phone notes"},
      {"Player`s\tname", "player's name"},
      {"--", ""},
      {"", ""},
      {"Women\u2019s \u00C9quipe", "women's \u00E9quipe"},
  };
  for (const auto& [cell, key] : cases) EXPECT_EQ(headerKey(cell), key) << cell;
}

// ASCII cells take a one-pass path; a non-ASCII character appended sends the
// same text down the general path, which must agree with it.
TEST(HeaderKey, AsciiPathAgreesWithTheGeneralPath) {
  const std::string alphabet = "aZ9 -_/+,'`\t\r\n\x0B.#&()";
  unsigned state = 7;
  for (int n = 0; n < 2000; ++n) {
    std::string cell;
    const int length = static_cast<int>(state % 12);
    for (int i = 0; i < length; ++i) {
      state = state * 1103515245u + 12345u;
      // The low bits of such a generator repeat quickly, hence the shift before a character is
      // picked.
      cell += alphabet[(state >> 16) % alphabet.size()];
    }
    // Without this step a length of 0 would repeat for ever, because the inner loop would not run
    // and state would stay the same.
    state = state * 1103515245u + 12345u;
    const std::string ascii = headerKey(cell);
    const std::string general = headerKey(cell + " \u00E9");
    // When the cell folds to nothing, the space before the appended letter is trimmed too, so that
    // letter stands alone.
    EXPECT_EQ(general, ascii.empty() ? "\u00E9" : ascii + " \u00E9") << '"' << cell << '"';
  }
}

TEST(TeamKey, KeepsWordOrderAndDropsPunctuation) {
  EXPECT_EQ(teamKey("Smith / Jones"), "smith jones");
  EXPECT_EQ(teamKey("Smith & Jones"), "smith jones");
  EXPECT_EQ(teamKey("Jones / Smith"), "jones smith");
  EXPECT_EQ(teamKey("O\u2019Neil-Park"), "o neil park");
}

TEST(StripDashNote, CutsAtTheFirstEmOrEnDashOnly) {
  EXPECT_EQ(stripDashNote("Mixed 3.5 \u2014 Sat"), "Mixed 3.5");
  EXPECT_EQ(stripDashNote("Mixed 3.5 \u2013 Sat \u2014 AM"), "Mixed 3.5");
  EXPECT_EQ(stripDashNote("Mixed 3.5 - Sat"), "Mixed 3.5 - Sat");
  // A dash between numbers is a range.
  EXPECT_EQ(stripDashNote("Women's 3.5\u20134.0 \u2014 Sat"), "Women's 3.5\u20134.0");
  EXPECT_EQ(stripDashNote("Women's 3.5 \u2013 4.0"), "Women's 3.5 \u2013 4.0");
}

TEST(FoldLatinAccents, GivesBaseLetters) {
  // U+0141 has no Unicode decomposition, so removing combining marks alone would not turn it into
  // L.
  EXPECT_EQ(foldLatinAccents("Jos\u00E9 N\u00FA\u00F1ez \u0141ukasz Dvo\u0159\u00E1k"),
            "Jose Nunez Lukasz Dvorak");
  EXPECT_EQ(foldLatinAccents("Jose\u0301"), "Jose");
  EXPECT_EQ(foldLatinAccents("\u674E \u00C6"), "\u674E A");
}

TEST(LabelTests, LevelWordsAndDivisionLabels) {
  for (const char* yes : {"Men's 3.5", "MXD", "Open", "W 4.0", "B/I", "Mixed 3,5"})
    EXPECT_TRUE(hasLevelWords(yes)) << yes;
  for (const char* no : {"Group 2", "Saturday", "Ann Lee"}) EXPECT_FALSE(hasLevelWords(no)) << no;

  EXPECT_TRUE(isDivisionLabel("Mixed 3.5"));
  // This is a level word to hasLevelWords, but isDivisionLabel refuses it before it looks for
  // level words.
  EXPECT_FALSE(isDivisionLabel("Recreational"));
  EXPECT_FALSE(isDivisionLabel("Spring Tournament Mixed 3.5"));
  EXPECT_FALSE(isDivisionLabel("Mixed 3.5 sign-ups"));
  EXPECT_FALSE(isDivisionLabel("Pool A Mixed"));
  const std::string long41 = "Mixed 3.5 " + std::string(31, 'x');
  ASSERT_EQ(long41.size(), 41u);
  EXPECT_FALSE(isDivisionLabel(long41));
  // The note is cut before the length is measured, so only the 9 units of "Mixed 3.5" count
  // against the limit of 40.
  EXPECT_TRUE(isDivisionLabel(long41.substr(0, 9) + " \u2014 " + std::string(40, 'x')));

  // Team text and titles are not division labels: partners, last initials,
  // ratings in the cell, "Open" in a title.
  for (const char* team : {"Sarah B / Tom M", "Ann Lee (3.5) / Bo Ng (3.5)", "Summer Open 2025",
                           "Riverside Open", "Sarah B", "Kim & Lee Mixed", "Ann + Bo 3.5"})
    EXPECT_FALSE(isDivisionLabel(team)) << team;
  for (const char* label : {"Open", "Men's Open", "Open 4.0", "M 3.5", "3.0 W", "B/I", "Mixed 50+",
                            "Mixed 3.5 / 4.0", "Open Division"})
    EXPECT_TRUE(isDivisionLabel(label)) << label;
}

TEST(LabelTests, NoiseInstructionsGroupsAndIdentifiers) {
  // "total" and "note" also match as bare prefixes, which is why "Totally" and "Noteworthy" count.
  for (const char* yes : {"Total teams: 7", "Totally", "Noteworthy", "Grand total 12",
                          "https://example.org", "ann@example.org", "Page 1 of 2", "Page 3"})
    EXPECT_TRUE(isNoiseText(yes)) << yes;
  for (const char* no : {"Ann Lee", "Mixed 3.5", "Ann @ Lee", "12 of 40 paid"})
    EXPECT_FALSE(isNoiseText(no)) << no;

  EXPECT_TRUE(isInstructionText("Please bring paddles"));
  EXPECT_TRUE(isInstructionText("Exported 2025-05-01"));
  EXPECT_TRUE(isInstructionText("Page 2 of 4"));
  // An address is noise but no instruction; only isNoiseText looks for one.
  EXPECT_FALSE(isInstructionText("ann@example.org"));
  EXPECT_FALSE(isInstructionText("Pleasant Hill"));

  for (const char* yes : {"Pool A", "Group 2", "Court 3", "Courtney Adams", "Saturday AM"})
    EXPECT_TRUE(isGroupMarker(yes)) << yes;
  // The first two fall to the slash and the word "and", "T12" to the identifier test, and "Mixed
  // 3.5" to the division test.
  for (const char* no : {"Pool A / B", "Group 2 and 3", "T12", "Mixed 3.5", "Ann Lee"})
    EXPECT_FALSE(isGroupMarker(no)) << no;

  // At most four letters, one optional separator, then digits to the end: "Team 12" fits, while
  // "Teams 12" has a letter too many.
  for (const char* yes : {"12", "#12", "T12", "REG-0042", "Team 12"})
    EXPECT_TRUE(looksLikeIdentifier(yes)) << yes;
  for (const char* no : {"#", "Teams 12", "12a", "Ann"})
    EXPECT_FALSE(looksLikeIdentifier(no)) << no;
}

}  // namespace
}  // namespace kovarra
