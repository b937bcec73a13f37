// The interface's list of command names (desk/src/core/commands.ts) and the
// core's command tables name the same commands: a name the interface may send
// is one the core runs, and every command the core runs is in the contract.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "core/operations/session_answer.h"

namespace kovarra {
namespace {

std::set<std::string> contractNames() {
  std::ifstream in(std::string(KOVARRA_SOURCE_DIR) + "/desk/src/core/commands.ts");
  std::stringstream text;
  text << in.rdbuf();
  const std::string source = text.str();
  const std::size_t begin = source.find("COMMAND_NAMES = [");
  const std::size_t end = source.find("] as const", begin);
  std::set<std::string> names;
  if (begin == std::string::npos || end == std::string::npos) return names;
  const std::string list = source.substr(begin, end - begin);
  const std::regex quoted("\"([A-Za-z]+)\"");
  for (auto it = std::sregex_iterator(list.begin(), list.end(), quoted);
       it != std::sregex_iterator(); ++it) {
    names.insert((*it)[1].str());
  }
  return names;
}

std::set<std::string> tableNames() {
  std::set<std::string> names;
  for (auto table : {competitionCommands(), setupCommands(), playCommands(), documentCommands(),
                     importCommands(), courtCommands()}) {
    for (const SessionCommand& c : table) names.insert(std::string(c.name));
  }
  return names;
}

TEST(CommandContract, TheInterfacesNamesAreExactlyTheCommandTables) {
  const std::set<std::string> contract = contractNames();
  const std::set<std::string> tables = tableNames();
  ASSERT_FALSE(contract.empty()) << "no COMMAND_NAMES list in desk/src/core/commands.ts";
  for (const std::string& name : contract) {
    EXPECT_TRUE(tables.contains(name)) << name << " is in the contract but no table runs it";
  }
  for (const std::string& name : tables) {
    EXPECT_TRUE(contract.contains(name)) << name << " runs in the core but is not in the contract";
  }
}

}  // namespace
}  // namespace kovarra
