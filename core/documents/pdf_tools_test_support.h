// Runs the PDF tools of poppler and qpdf on documents the tests make: each
// document is written into the build's artefacts folder (kept for looking at)
// and read back through the tool's output.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace kovarra::testing {

inline std::filesystem::path artefactsFolder() {
  std::filesystem::path folder =
      std::filesystem::path(KOVARRA_FONT_PACK).parent_path() / "document-artefacts";
  std::filesystem::create_directories(folder);
  return folder;
}

// Writes `bytes` as NAME.pdf into the artefacts folder.
inline std::filesystem::path writeArtefact(const std::string& name, const std::string& bytes) {
  const std::filesystem::path path = artefactsFolder() / (name + ".pdf");
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

struct ToolRun {
  int status = -1;
  std::string output;
};

// Runs `command` with the standard error joined to its output.
inline ToolRun runTool(const std::string& command) {
  ToolRun run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    run.output.append(buffer.data(), n);
  run.status = pclose(pipe);
  return run;
}

}  // namespace kovarra::testing
