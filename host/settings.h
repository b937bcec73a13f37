// The desktop program's settings, fixed in the program: its name, version and
// identifier, the window, the content security policy of every page it
// serves, and the database it opens at start with that database's migrations.
// The program has no settings file.
#pragma once

#include <array>
#include <string_view>

#include "host/database.h"

namespace kovarra::host {

inline constexpr std::string_view kProductName = "Kovarra";
inline constexpr std::string_view kVersion = "0.2.3";
// Names the per-user configuration folder that holds the database.
inline constexpr std::string_view kApplicationId = "app.kovarra.desk";

// The window's inner size at start, and the smallest it can be made.
inline constexpr std::string_view kWindowLabel = "main";
inline constexpr std::string_view kWindowTitle = "Kovarra";
inline constexpr int kWindowWidth = 1440;
inline constexpr int kWindowHeight = 960;
inline constexpr int kWindowMinWidth = 960;
inline constexpr int kWindowMinHeight = 700;

// The address scheme the window's document and its files are served under,
// so every embedded file counts as 'self'.
inline constexpr std::string_view kScheme = "kovarra";
inline constexpr std::string_view kStartAddress = "kovarra://desk/index.html";

inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self'; img-src 'self' data: blob:; style-src 'self' 'unsafe-inline'; "
    "script-src 'self' 'unsafe-eval'";

// The database opened before the window, and the migrations it receives.
inline constexpr std::string_view kTournamentDatabase = "sqlite:meloran.db";

inline constexpr std::array<Migration, 1> kTournamentMigrations{{
    {1, "create tournaments table",
     "CREATE TABLE IF NOT EXISTS tournaments (\n"
     "  id TEXT PRIMARY KEY NOT NULL,\n"
     "  name TEXT NOT NULL,\n"
     "  updated_at TEXT NOT NULL,\n"
     "  schema_version INTEGER NOT NULL,\n"
     "  payload TEXT NOT NULL\n"
     ");\n"
     "\n"
     "CREATE INDEX IF NOT EXISTS tournaments_updated_at_idx ON tournaments(updated_at DESC);"},
}};

}  // namespace kovarra::host
