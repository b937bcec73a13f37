#include "core/documents/zlib_deflate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "core/documents/pdf_kit.h"
#include "core/documents/score_sheets.h"
#include "core/documents/test_fonts.h"
#include "core/documents/zlib_codec.h"

// stb's own compressor, the one documents were deflated with before: every
// stream must come out byte for byte as it did.
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace kovarra {
namespace {

std::string stbDeflate(std::string_view bytes) {
  int length = 0;
  unsigned char* out =
      stbi_zlib_compress(reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())),
                         static_cast<int>(bytes.size()), &length, 32);
  std::string stream(reinterpret_cast<char*>(out), static_cast<std::size_t>(length));
  std::free(out);
  return stream;
}

std::string randomBytes(std::size_t size, unsigned alphabet, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>('A' + random() % alphabet);
  return bytes;
}

// Page content as the writer makes it: the same few operators again and
// again with small changes, which fills the hash buckets to their limit.
std::string contentLike(std::size_t size) {
  std::string text;
  for (int n = 0; text.size() < size; ++n) {
    text += "BT\n/F" + std::to_string(n % 5 + 1) + " 16 Tf\n0.0863 0.4157 0.3804 rg\n";
    text += std::to_string(64 + n % 97) + "." + std::to_string(n % 10) + " 708 Td\n<";
    for (int k = 0; k < 12; ++k) text += "00" + std::to_string(10 + (n * 7 + k * 3) % 89);
    text += "> Tj\nET\nq\n0.8745 0.9059 0.8784 RG\n1 w\n64 352 m\n548 352 l\nS\nQ\n";
  }
  text.resize(size);
  return text;
}

// A longer match from the next byte that lies just past the window: it must
// not turn the match at this byte into a literal.
std::string matchPastTheWindow() {
  auto digitsTo = [](std::string& bytes, std::size_t size) {
    while (bytes.size() < size) bytes.push_back(static_cast<char>('0' + bytes.size() % 10));
  };
  std::string bytes = "abcdefghijklmnopqrst";
  digitsTo(bytes, 32757);
  bytes += "Zab!";
  digitsTo(bytes, 32767);
  return bytes + "Zabcdefghijklmnopqrst";
}

TEST(ZlibDeflate, WritesTheSameBytesAsStbsCompressor) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"empty", ""},
      {"one byte", "x"},
      {"three bytes", "abc"},
      {"four bytes", "abca"},
      {"a run longer than one match", std::string(1000, 'a')},
      {"a run of exactly the longest match", std::string(259, 'z') + "q"},
      {"incompressible, stored", randomBytes(3000, 256, 1)},
      {"incompressible past one stored block", randomBytes(70000, 256, 2)},
      {"few letters, many short matches", randomBytes(20000, 4, 3)},
      {"two letters, hash buckets full", randomBytes(50000, 2, 4)},
      {"page content", contentLike(2600)},
      {"content past the window", contentLike(100000)},
      {"a match just past the window", matchPastTheWindow()},
      {"bytes of every value",
       [] {
         std::string all;
         for (int round = 0; round < 3; ++round)
           for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
         return all;
       }()},
  };
  for (const auto& [name, bytes] : cases) {
    const std::string ours = zlibDeflate(bytes);
    EXPECT_EQ(ours, stbDeflate(bytes)) << name;
    if (!bytes.empty()) {
      EXPECT_EQ(zlibInflate(ours, bytes.size()), bytes) << name;
    }
  }
}

TEST(ZlibDeflate, OneDeflaterForManyStreamsWritesEachAsAlone) {
  // Buckets filled by one stream must not offer its positions to the next.
  ZlibDeflater deflater;
  const std::string streams[] = {contentLike(40000),
                                 contentLike(2600),
                                 randomBytes(5000, 3, 5),
                                 contentLike(2600),
                                 "",
                                 "short",
                                 contentLike(70000)};
  for (const std::string& bytes : streams)
    EXPECT_EQ(deflater.deflate(bytes), stbDeflate(bytes)) << bytes.size();
}

TEST(ZlibDeflate, ScoreSheetPagesDeflateAsBefore) {
  // Real page contents, names in several scripts among them.
  ScoreSheetsInput input;
  input.title = "Spring Open score sheets";
  for (int n = 0; n < 6; ++n)
    input.sheets.push_back(ScoreSheet{
        "Court " + std::to_string(n + 1), "9:00 AM", "Zo\u00eb Nguy\u1ec5n / \u00c5sa Berg",
        "\u65e5\u672c Team / Kim Lee", "Open - Pool A - Round 1", "K7PX"});
  Result<std::string> plain = buildScoreSheetsPdf(testing::testFonts(), input, false);
  ASSERT_TRUE(plain.ok());
  const std::string& pdf = plain.value();
  ZlibDeflater deflater;
  std::size_t streams = 0;
  for (std::size_t at = pdf.find("stream\n"); at != std::string::npos;
       at = pdf.find("stream\n", at + 1)) {
    if (pdf.compare(at - 3, 3, "end") == 0) continue;
    const std::size_t begin = at + 7;
    const std::size_t end = pdf.find("\nendstream", begin);
    const std::string_view bytes = std::string_view(pdf).substr(begin, end - begin);
    EXPECT_EQ(deflater.deflate(bytes), stbDeflate(bytes));
    ++streams;
  }
  EXPECT_GT(streams, 3u);
}

}  // namespace
}  // namespace kovarra
