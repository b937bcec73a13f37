/*
 * Tests how offered download names are cleaned and numbered, and how files are reserved for them.
 * The name functions are checked with tables of inputs and results, while reserveDownload runs on
 * real files in a test folder, where the tests compare the chosen names and the contents of files
 * that were there before.
 */
#include "host/downloads.h"

#include <gtest/gtest.h>

#include <fstream>

#include "host/test_folder.h"

namespace kovarra::host {
namespace {

TEST(DownloadsTest, OfferedNamesBecomePlainFileNames) {
  const std::string longStem(300, 'a');
  // The explicit length 10 keeps the null character inside the literal. ".tournament" has 11
  // bytes, which leaves 189 of 200 for the stem. In the last case ".pdf" leaves 196, which would
  // split the first "é", so the cut moves back to 195.
  const std::pair<std::string, std::string> cases[] = {
      {"saturday-pickleball-classic.tournament", "saturday-pickleball-classic.tournament"},
      {"open-score-sheets.pdf", "open-score-sheets.pdf"},
      {"Été Open.tournament", "Été Open.tournament"},
      {"../../.bashrc", "bashrc"},
      {"/etc/passwd", "passwd"},
      {"..\\..\\windows\\win.ini", "win.ini"},
      {"folder/", "download"},
      {"..", "download"},
      {".", "download"},
      {"", "download"},
      {"  .hidden ", "hidden"},
      {"name.", "name"},
      {std::string("a\0b\nc\x7f.pdf", 10), "abc.pdf"},
      {longStem + ".tournament", std::string(189, 'a') + ".tournament"},
      {std::string(195, 'a') + "éé.pdf", std::string(195, 'a') + ".pdf"},
  };
  for (const auto& [offered, safe] : cases) {
    EXPECT_EQ(safeDownloadName(offered), safe) << offered;
    EXPECT_LE(safeDownloadName(offered).size(), 200u);
  }
}

TEST(DownloadsTest, NumberedNamesKeepTheExtension) {
  // The last dot counts, so "archive.tar.gz" is numbered before ".gz".
  const std::tuple<std::string_view, int, std::string_view> cases[] = {
      {"open.tournament", 0, "open.tournament"},
      {"open.tournament", 1, "open (1).tournament"},
      {"open-schedule.pdf", 12, "open-schedule (12).pdf"},
      {"archive.tar.gz", 2, "archive.tar (2).gz"},
      {"README", 3, "README (3)"},
  };
  for (const auto& [name, n, numbered] : cases) EXPECT_EQ(numberedName(name, n), numbered);
}

std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(DownloadsTest, AnExistingFileIsNeverOverwritten) {
  TestFolder folder;
  std::ofstream(folder.path() / "open.tournament") << "first backup";
  // Leaves a gap at 1: the first reservation takes it, the second finds 1 and 2 taken and gets 3,
  // and the third gets 4.
  std::ofstream(folder.path() / "open (2).tournament") << "third backup";

  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i) {
    Result<std::filesystem::path> reserved = reserveDownload(folder.path(), "../open.tournament");
    ASSERT_TRUE(reserved.ok()) << reserved.error();
    EXPECT_EQ(reserved.value().parent_path(), folder.path());
    names.push_back(reserved.value().filename().string());
    // Writes as a caller would, so the checks below would notice if a reserved path led to an
    // older file.
    std::ofstream(reserved.value()) << "new " << i;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"open (1).tournament", "open (3).tournament",
                                             "open (4).tournament"}));
  EXPECT_EQ(contents(folder.path() / "open.tournament"), "first backup");
  EXPECT_EQ(contents(folder.path() / "open (2).tournament"), "third backup");
}

TEST(DownloadsTest, ALinkInThePlaceOfTheNameIsNotFollowed) {
  TestFolder folder;
  const std::filesystem::path target = folder.path() / "target.txt";
  std::ofstream(target) << "kept";
  // The link occupies the plain name. Exclusive creation treats it as an existing file, so the
  // search goes on to number 1 and the target keeps its text.
  std::filesystem::create_symlink(target, folder.path() / "open.tournament");
  Result<std::filesystem::path> reserved = reserveDownload(folder.path(), "open.tournament");
  ASSERT_TRUE(reserved.ok());
  EXPECT_EQ(reserved.value().filename(), "open (1).tournament");
  EXPECT_EQ(contents(target), "kept");
}

TEST(DownloadsTest, AMissingFolderFailsWithItsReason) {
  TestFolder folder;
  Result<std::filesystem::path> reserved = reserveDownload(folder.path() / "gone", "a.pdf");
  ASSERT_FALSE(reserved.ok());
  // The system's reason shows that the search ended at the first error instead of running out of
  // numbers.
  EXPECT_NE(reserved.error().find("No such file or directory"), std::string::npos);
}

}  // namespace
}  // namespace kovarra::host
