/*
 * Tests the embedded file table and the scheme's answers against a small site whose files are also
 * on disk. The table from testSiteFiles is what the code under test reads, and onDisk supplies the
 * expected bytes, so contents are checked against an independent source. Requests that name no
 * file are expected to return the entry document with status 200, while an empty table leads to
 * 404.
 */
#include "host/scheme.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "host/settings.h"

namespace kovarra::host {
std::span<const EmbeddedFile> testSiteFiles();

namespace {

const std::filesystem::path kSite =
    std::filesystem::path(KOVARRA_SOURCE_DIR) / "host/testdata/site";

// The leading slash is dropped because joining an absolute path would replace kSite. A file that
// cannot be opened gives an empty string.
std::string onDisk(const std::string& path) {
  std::ifstream in(kSite / path.substr(1), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string header(const SchemeResponse& response, std::string_view name) {
  for (const auto& [key, value] : response.headers) {
    if (key == name) return value;
  }
  return {};
}

const EmbeddedFiles& site() {
  // Built on first use and shared by the tests, which only read it.
  static const EmbeddedFiles files(testSiteFiles());
  return files;
}

TEST(EmbeddedFilesTest, EveryFileOfTheFolderIsEmbeddedUnderItsAbsolutePathAndReadsBackExactly) {
  std::set<std::string> expected;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSite)) {
    if (entry.is_regular_file()) {
      // generic_string writes forward slashes on every platform, as the table's keys do.
      expected.insert("/" + entry.path().lexically_relative(kSite).generic_string());
    }
  }
  std::set<std::string> embedded;
  for (const EmbeddedFile& file : site().files()) {
    embedded.emplace(file.path);
    EXPECT_EQ(site().read(file.path), onDisk(std::string(file.path))) << file.path;
  }
  // Comparing whole sets catches a file missing from the table as well as one that is not in the
  // folder.
  EXPECT_EQ(embedded, expected);
}

TEST(EmbeddedFilesTest, DamagedCompressedDataReadsAsNoFile) {
  const unsigned char garbage[] = {0x1b, 0xff, 0x00, 0x42, 0x13};
  // The entry is found, so the missing result comes from decoding its data rather than from the
  // lookup.
  const EmbeddedFile table[] = {{"/index.html", garbage, sizeof garbage, 40}};
  EXPECT_EQ(EmbeddedFiles(table).read("/index.html"), std::nullopt);
}

TEST(SchemeTest, AnEmbeddedFileIsAnsweredWithItsContentsAndMediaType) {
  struct Case {
    std::string request;
    std::string file;
    std::string type;
  };
  // "/_headers" has no extension and gets the general binary type; "%20" must become a space
  // before the lookup.
  const Case cases[] = {
      {"/index.html", "/index.html", "text/html; charset=utf-8"},
      {"/assets/app.js", "/assets/app.js", "text/javascript; charset=utf-8"},
      {"/assets/style.css", "/assets/style.css", "text/css; charset=utf-8"},
      {"/assets/core.wasm", "/assets/core.wasm", "application/wasm"},
      {"/icons/icon.png", "/icons/icon.png", "image/png"},
      {"/manifest.webmanifest", "/manifest.webmanifest", "application/manifest+json"},
      {"/_headers", "/_headers", "application/octet-stream"},
      {"/assets/two%20words.txt", "/assets/two words.txt", "text/plain; charset=utf-8"},
  };
  for (const Case& c : cases) {
    SchemeResponse response = answerRequest(c.request, site());
    EXPECT_EQ(response.status, 200) << c.request;
    EXPECT_EQ(response.body, onDisk(c.file)) << c.request;
    EXPECT_EQ(response.contentType, c.type) << c.request;
  }
}

TEST(SchemeTest, MediaTypesComeFromTheExtension) {
  // Only the end of the last segment counts: "/archive.js.gz" is not a script, "/folder.html/file"
  // is not a page, and "/assets/.js" has nothing before its extension.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"/assets/index-4f2a.js", "text/javascript; charset=utf-8"},
      {"/assets/pdf.worker-9c.mjs", "text/javascript; charset=utf-8"},
      {"/assets/kovarra-mascot-1a2b.png", "image/png"},
      {"/favicon.ico", "image/x-icon"},
      {"/sw.js", "text/javascript; charset=utf-8"},
      {"/downloads/index.html", "text/html; charset=utf-8"},
      {"/fonts/inter.woff2", "font/woff2"},
      {"/a.json", "application/json"},
      {"/image.svg", "image/svg+xml"},
      {"/_redirects", "application/octet-stream"},
      {"/assets/.js", "application/octet-stream"},
      {"/archive.js.gz", "application/octet-stream"},
      {"/folder.html/file", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(mediaTypeFor(path), type) << path;
}

TEST(SchemeTest, APathWithNoEmbeddedFileIsAnsweredWithTheEntryDocument) {
  // These fail in different places: "/pools" is a valid path with no file, "/assets/" ends in an
  // empty segment, "/Index.html" differs in case, and the last one ends in a broken escape.
  for (std::string_view path :
       {"/pools", "/pools/", "/", "", "/assets/missing.js", "/assets", "/assets/", "/index.htm",
        "/Index.html", "/assets/app.js/x", "/assets/two words.txt%"}) {
    SchemeResponse response = answerRequest(path, site());
    EXPECT_EQ(response.status, 200) << path;
    EXPECT_EQ(response.body, onDisk("/index.html")) << path;
    EXPECT_EQ(response.contentType, "text/html; charset=utf-8") << path;
  }
}

TEST(SchemeTest, HostilePathsReachNoFileOtherThanTheEntryDocument) {
  using namespace std::string_literals;
  // Each would name an embedded file (or one of the system) if dot segments,
  // escapes, back slashes or NUL were followed.
  for (const std::string& path : {
           "/icons/../assets/app.js"s,
           "/icons/%2e%2e/assets/app.js"s,
           "/icons/%2E%2E/assets/app.js"s,
           "/./assets/app.js"s,
           "/assets//app.js"s,
           "/../../../../etc/passwd"s,
           "/%2e%2e/%2e%2e/%2e%2e/etc/passwd"s,
           "/..%2f..%2f..%2fetc%2fpasswd"s,
           "/assets/app.js\0.png"s,
           "/assets/app.js%00.png"s,
           "/assets/app.js%00"s,
           "\\assets\\app.js"s,
           "/assets%5capp.js"s,
           "/assets/app.js%"s,
           "/assets/app.js%2"s,
           "/assets/%zzapp.js"s,
           "/%252e%252e/assets/app.js"s,
           "assets/app.js"s,
           "file:///etc/passwd"s,
       }) {
    // "/%252e%252e/assets/app.js" is decoded once to "/%2e%2e/assets/app.js", whose first segment
    // is an ordinary name that matches no file. The s suffix on the raw NUL case keeps the text
    // after it, which a plain literal would lose on conversion.
    SchemeResponse response = answerRequest(path, site());
    EXPECT_EQ(response.body, onDisk("/index.html")) << path;
    EXPECT_EQ(response.contentType, "text/html; charset=utf-8") << path;
  }
}

TEST(SchemeTest, EveryAnswerCarriesTheContentSecurityPolicy) {
  for (std::string_view path : {"/index.html", "/pools", "/assets/app.js", "/icons/icon.png"}) {
    SchemeResponse response = answerRequest(path, site());
    // The policy is spelled out rather than taken from kContentSecurityPolicy, so a change to the
    // setting fails here.
    EXPECT_EQ(header(response, "Content-Security-Policy"),
              "default-src 'self'; img-src 'self' data: blob:; style-src 'self' 'unsafe-inline'; "
              "script-src 'self' 'unsafe-eval'")
        << path;
    EXPECT_EQ(header(response, "X-Content-Type-Options"), "nosniff") << path;
  }
}

TEST(SchemeTest, WithoutAnEntryDocumentAMissingFileIsNotFound) {
  // With an empty table, neither the requested path nor the entry document can be found.
  const EmbeddedFiles none(std::span<const EmbeddedFile>{});
  SchemeResponse response = answerRequest("/pools", none);
  EXPECT_EQ(response.status, 404);
  EXPECT_TRUE(response.body.empty());
  EXPECT_FALSE(header(response, "Content-Security-Policy").empty());
}

}  // namespace
}  // namespace kovarra::host
