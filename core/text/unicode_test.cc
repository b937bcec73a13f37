#include "core/text/unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/utf8.h"

namespace kovarra {
namespace {

TEST(IsWhiteSpace, IsExactlyTheDocumentedSet) {
  const char32_t documented[] = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0xA0,
                                 0x1680, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005,
                                 0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x2028, 0x2029,
                                 0x202F, 0x205F, 0x3000, 0xFEFF};
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    bool expected =
        std::find(std::begin(documented), std::end(documented), cp) != std::end(documented);
    ASSERT_EQ(isWhiteSpace(cp), expected) << std::hex << static_cast<unsigned>(cp);
  }
}

struct PropertyCase {
  char32_t cp;
  bool letter;
  bool number;
};

TEST(LettersAndNumbers, FollowGeneralCategoryAcrossScripts) {
  const PropertyCase cases[] = {
      {U'a', true, false},    {U'Z', true, false},      {U'5', false, true},
      {U'_', false, false},   {U' ', false, false},     {0x00E9, true, false},   // é
      {0x00DF, true, false},  {0x0416, true, false},    {0x03A9, true, false},   // ß Ж Ω
      {0x01C5, true, false},  {0x02B0, true, false},                             // Lt, Lm
      {0x0628, true, false},                                                     // Arabic beh
      {0x0663, false, true},  {0x06F3, false, true},                             // Arabic-Indic 3
      {0x0915, true, false},  {0x096B, false, true},                             // Devanagari
      {0x093F, false, false},                                                    // vowel sign (Mc)
      {0x4E2D, true, false},  {0x3042, true, false},    {0xAC00, true, false},   // 中 あ 가
      {0x9FFF, true, false},  {0x20000, true, false},   {0x2A6DF, true, false},  // CJK blocks
      {0x216B, false, true},  {0x00BD, false, true},    {0x00B2, false, true},   // Nl, No
      {0xFF15, false, true},  {0x1D7CE, false, true},                            // fullwidth 5
      {0x0301, false, false}, {0x1F600, false, false},  {0x0378, false, false},  // Mn, So, Cn
      {0xD800, false, false}, {0x10FFFF, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isLetter(c.cp), c.letter) << std::hex << static_cast<unsigned>(c.cp);
    EXPECT_EQ(isNumber(c.cp), c.number) << std::hex << static_cast<unsigned>(c.cp);
  }
}

TEST(ToLowerCase, MapsLikeTheBrowser) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},
      {"Court 3-A", "court 3-a"},
      {"\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"},  // ÉTÉ
      {"\xC4\xB0", "i\xCC\x87"},                   // İ → i + U+0307
      {"\xC4\xB0STANBUL", "i\xCC\x87stanbul"},
      {"\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2",
       "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},      // ПРИВЕТ
      {"\xD0\x81\xD0\x96\xD1\xA2", "\xD1\x91\xD0\xB6\xD1\xA3"},  // ЁЖѢ
      {"\xCE\xA0\xCE\xA1\xCE\x99", "\xCF\x80\xCF\x81\xCE\xB9"},  // ΠΡΙ
      {"\xC7\x85", "\xC7\x86"},                                  // ǅ (title case)
      {"\xE2\x84\xA6\xE2\x84\xAA", "\xCF\x89k"},                 // Ohm, Kelvin signs
      {"\xE1\xBA\x9E", "\xC3\x9F"},                              // ẞ
      {"\xE2\x85\xAB\xE2\x92\xB6", "\xE2\x85\xBB\xE2\x93\x90"},  // Ⅻ Ⓐ
      {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},                  // Deseret
      {"\xE1\xB2\x90", "\xE1\x83\x90"},                          // Georgian Mtavruli
      {"A\xFF", "a\xEF\xBF\xBD"},                                // ill-formed bytes read as U+FFFD
      {"\xC3\x9F\xE4\xB8\xAD!", "\xC3\x9F\xE4\xB8\xAD!"},        // ß中 unchanged
  };
  for (const auto& [text, lower] : cases) {
    EXPECT_EQ(toLowerCase(text), lower) << testing::PrintToString(text);
  }
}

// Σ is ς after a cased letter (case-ignorable characters between are
// skipped) unless a cased letter follows in the same way; σ otherwise.
TEST(ToLowerCase, ChoosesFinalSigmaByContext) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82"},  // ΟΔΟΣ → οδος
      {"\xCE\xA3", "\xCF\x83"},                                                  // Σ alone
      {"\xCE\xA3\xCE\x91\xCE\xA3 \xCE\x9F\xCE\xA3.",
       "\xCF\x83\xCE\xB1\xCF\x82 \xCE\xBF\xCF\x82."},  // ΣΑΣ ΟΣ.
      {"\xCE\x9C\xCE\x9F\xCE\xA3\xCE\xA7\xCE\x91", "\xCE\xBC\xCE\xBF\xCF\x83\xCF\x87\xCE\xB1"},
      {"\xCE\xA3\xCE\xA3", "\xCF\x83\xCF\x82"},    // ΣΣ → σς
      {"A\xCE\xA3", "a\xCF\x82"},                  // Latin letter is cased
      {"\xCE\x91\xCE\xA3!", "\xCE\xB1\xCF\x82!"},  // punctuation ends the word
      {"\xCE\x91'\xCE\xA3", "\xCE\xB1'\xCF\x82"},  // ' is case-ignorable
      {"\xCE\x91\xCE\xA3'\xCE\x91", "\xCE\xB1\xCF\x83'\xCE\xB1"},
      {"\xCE\x91\xCE\xA3\xCC\x81", "\xCE\xB1\xCF\x82\xCC\x81"},  // combining acute after
      {"\xCE\x91\xCE\xA3\xCC\x81\xCE\x91", "\xCE\xB1\xCF\x83\xCC\x81\xCE\xB1"},
      {"1\xCE\xA3", "1\xCF\x83"},
      {"\xCE\x91 \xCE\xA3", "\xCE\xB1 \xCF\x83"},
      // U+0345 is both cased and case-ignorable; browsers skip it as ignorable.
      {"\xCE\x91\xCE\xA3\xCD\x85", "\xCE\xB1\xCF\x82\xCD\x85"},
  };
  for (const auto& [text, lower] : cases) {
    EXPECT_EQ(toLowerCase(text), lower) << testing::PrintToString(text);
  }
}

// Every line of the Unicode conformance file: the composed form of each of
// the first three columns is the second, of the last two the fourth.
TEST(ToNfc, PassesTheUnicodeConformanceFile) {
  FILE* pipe = popen("bzcat " KOVARRA_UCD_DIR "/NormalizationTest.txt.bz2", "r");
  ASSERT_NE(pipe, nullptr);
  auto utf8 = [](std::string_view column) {
    std::string out;
    std::size_t pos = 0;
    while (pos < column.size()) {
      std::size_t used = 0;
      appendUtf8(out,
                 static_cast<char32_t>(std::stoul(std::string(column.substr(pos)), &used, 16)));
      pos += used;
      while (pos < column.size() && column[pos] == ' ') ++pos;
    }
    return out;
  };
  std::size_t lines = 0;
  char buffer[1024];
  while (fgets(buffer, sizeof buffer, pipe)) {
    std::string_view line(buffer);
    if (line.empty() || line[0] == '#' || line[0] == '@') continue;
    std::vector<std::string> c;
    for (int i = 0; i < 5; ++i) {
      const std::size_t end = line.find(';');
      c.push_back(utf8(line.substr(0, end)));
      line.remove_prefix(end + 1);
    }
    for (int i : {0, 1, 2}) ASSERT_EQ(toNfc(c[i]), c[1]) << buffer;
    for (int i : {3, 4}) ASSERT_EQ(toNfc(c[i]), c[3]) << buffer;
    ++lines;
  }
  pclose(pipe);
  EXPECT_GT(lines, 10000u);
}

TEST(ToNfc, ComposesNamesTypedWithSeparateAccents) {
  EXPECT_EQ(toNfc("Zoe\xCC\x88 Cafe\xCC\x81 Nguye\xCC\x82\xCC\x83n"),
            "Zo\xC3\xAB Caf\xC3\xA9 Nguy\xE1\xBB\x85n");
  EXPECT_EQ(toNfc("plain ASCII"), "plain ASCII");
  EXPECT_EQ(toNfc("\xE1\x84\x80\xE1\x85\xA1"), "\xEA\xB0\x80");  // ᄀ + ᅡ = 가
  EXPECT_EQ(toNfc("a\xFF"), "a\xEF\xBF\xBD");
}

}  // namespace
}  // namespace kovarra
