// Match codes: every pool and playoff match of a tournament has a short code
// the desk can type to reach it and that its score sheet prints, four
// characters from an alphabet without look-alikes (no 0 or O, no 1, I or L).
// Codes are unique within the tournament.
//
// A code is not stored: it is derived from the match's identifier, which
// never changes, so it is the same after every save, backup and restore, and
// a tournament that never uses codes reads and writes exactly as before.
// Where two identifiers would give one code, the match listed later (pool
// matches before playoff matches, each in list order) takes the next free
// code on its own probe sequence; new matches are appended to their lists,
// so they never take the code of a match that already had one.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "core/model/records.h"

namespace kovarra {

// The characters codes are made of.
inline constexpr std::string_view kMatchCodeAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
inline constexpr std::size_t kMatchCodeLength = 4;

// The codes of one tournament's matches. Holds views of the tournament's
// identifiers. REQUIRES: the tournament outlives it and does not change.
class MatchCodes {
 public:
  explicit MatchCodes(const Tournament& t);

  // The code of the pool or playoff match with that identifier; empty when
  // there is none.
  std::string_view codeOf(std::string_view matchId) const;
  // The identifier of the match with the typed code (letters of either case,
  // spaces around ignored); empty when no match has it.
  std::string_view matchWithCode(std::string_view typed) const;

 private:
  std::unordered_map<std::string_view, std::string> codeById_;
  std::unordered_map<std::string, std::string_view> idByCode_;
};

// The typed text as a code is compared: trimmed, ASCII letters upper-cased.
std::string normalizeMatchCode(std::string_view typed);

}  // namespace kovarra
