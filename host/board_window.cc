/*
 * Helpers for the court board window: they check a page's request, build the address that names
 * the tournament, and decide which bridge commands the board may run. They keep no state.
 */
#include "host/board_window.h"

#include "host/bridge.h"
#include "host/settings.h"

namespace kovarra::host {

Result<std::string> boardRequestTournament(const boost::json::object& args) {
  const boost::json::value* id = args.if_contains("tournamentId");
  if (id == nullptr || !id->is_string()) return Failure{"a board request names no tournament"};
  return std::string(id->get_string());
}

// Escapes byte by byte, so a two-byte UTF-8 letter gives two escapes. The unsigned type keeps c >>
// 4 within 0 to 15 for bytes above 0x7F.
std::string boardAddress(std::string_view id) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out(kStartAddress);
  out += "?board=";
  for (unsigned char c : id) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

std::string openBoardRequestScript() {
  return "window.dispatchEvent(new CustomEvent(\"" + std::string(kOpenBoardEvent) + "\"));";
}

bool boardMayRun(std::string_view command) {
  return command == kLoadCommand || command == kSelectCommand;
}

}  // namespace kovarra::host
