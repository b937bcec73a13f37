// Kovarra's desktop program. Start-up, in order: register the storage bridge
// with its migrations, build the application (window, embedded files,
// security policy, permissions), open and migrate the database in the
// per-user configuration folder, then open the "main" window and run until
// the operator quits. Any failure on the way ends the program with
// "error while running Kovarra" and its description.
//
// --automation: the program opens no window of its own and lets an
// automation session (WebKitWebDriver) open and drive its windows.
#include <glib.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string_view>

#include "host/application.h"
#include "host/settings.h"

namespace {

int fail(std::string_view description) {
  std::cerr << "error while running Kovarra: " << description << std::endl;
  return EXIT_FAILURE;
}

// The user's downloads folder, or the current folder when there is none.
std::filesystem::path downloadsFolder() {
  if (const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD)) return folder;
  std::error_code ignored;
  return std::filesystem::current_path(ignored);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kovarra::host;
  bool automation = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--automation") automation = true;
  }

  std::filesystem::path folder = std::filesystem::path(g_get_user_config_dir()) / kApplicationId;
  SqlBridge bridge(folder, {{std::string(kTournamentDatabase),
                             {kTournamentMigrations.begin(), kTournamentMigrations.end()}}});

  kovarra::Result<std::unique_ptr<Application>> application =
      Application::create({EmbeddedFiles(deskFiles()), downloadsFolder(), automation});
  if (!application) return fail(application.error());

  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
    return fail("cannot create the configuration folder " + folder.string() + ": " +
                std::strerror(errno));
  }
  if (kovarra::Status preloaded = bridge.preload(); !preloaded) return fail(preloaded.error());
  g_debug("start: %s ready in %s", std::string(kTournamentDatabase).c_str(), folder.c_str());

  return application.value()->run(bridge);
}
