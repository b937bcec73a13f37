/*
 * Classifies spreadsheet header cells by matching words in a normalised key, then uses the result
 * to group columns and recognise header rows. The functions that take a cell first turn it into a
 * key with headerKey, and the helpers in the unnamed namespace expect that lower-case key, not the
 * raw cell. columnRole tries the whole-header patterns first and the loose word search last, so
 * widening one helper's list can take headers away from a later one. groupParticipantColumns
 * builds on participantSlot, and isHeaderRow on columnRole. No state is kept between calls.
 */
#include "core/import/column_roles.h"

#include <cstdint>
#include <initializer_list>
#include <set>

#include "core/import/import_text.h"
#include "core/import/import_words.h"
#include "core/text/utf8.h"

namespace kovarra {
using namespace import_words;

namespace {

// k is `prefix`, optional spaces, and one of `suffixes` in full.
bool prefixThen(std::string_view k, std::string_view prefix,
                std::initializer_list<std::string_view> suffixes) {
  // The suffix must be the whole remainder, so a bare prefix fails here and has to be listed
  // separately where it counts. Spaces are optional: "teamname" and "team name" both leave "name".
  if (!k.starts_with(prefix)) return false;
  const std::string_view rest = k.substr(skipSpaces(k, prefix.size()));
  for (std::string_view s : suffixes) {
    if (rest == s) return true;
  }
  return false;
}

bool isOneOf(std::string_view k, std::initializer_list<std::string_view> words) {
  for (std::string_view w : words) {
    if (k == w) return true;
  }
  return false;
}

// A lone "skill" is no division; it falls through to hasMetadataWord, while "skill level" is
// caught here first.
bool isDivisionHeader(std::string_view k) {
  return isOneOf(k, {"division", "class", "category", "bracket", "event", "draw", "flight", "group",
                     "level"}) ||
         prefixThen(k, "division", {"name", "ish", "type"}) ||
         prefixThen(k, "category", {"name"}) || prefixThen(k, "event", {"division", "name"}) ||
         prefixThen(k, "skill", {"level"}) ||
         prefixThen(k, "age", {"group", "bracket", "division", "category", "range"});
}

// "team captain" is deliberately absent from these suffixes: matching it here would keep it from
// isParticipantHeader.
bool isTeamHeader(std::string_view k) {
  return isOneOf(k, {"team", "pair", "entry", "roster"}) ||
         prefixThen(k, "team", {"name", "entry", "id", "number", "no", "#", "player", "players"}) ||
         prefixThen(k, "registration", {"team", "id", "number", "no", "#"}) ||
         prefixThen(k, "pair", {"name", "id", "number", "no", "#"}) ||
         prefixThen(k, "entry", {"name", "id", "number", "no", "#"});
}

// What may close a participant header: nothing, " first" or " last" (each
// optionally with " name"), or " name".
bool isNameTail(std::string_view rest) {
  // The single leading space is part of the match, so callers must pass the remainder with its
  // space still on.
  if (rest.empty() || rest == " name" || rest == " full name") return true;
  for (std::string_view part : {" first", " last"}) {
    if (rest == part) return true;
    if (rest.starts_with(part) && rest.substr(part.size()) == " name") return true;
  }
  return false;
}

// After a base word: optional spaces and an optional slot ("one", "two", a
// single ASCII letter or a number), then a name tail.
bool isSlotThenTail(std::string_view rest) {
  // Tested before spaces are skipped, because the tail needs its leading space: for "player name"
  // the skip would leave "name", which is neither a slot nor a tail.
  if (isNameTail(rest)) return true;
  const std::size_t pos = skipSpaces(rest, 0);
  const std::string_view slot = rest.substr(pos);
  for (std::string_view word : {"one", "two"}) {
    if (slot.starts_with(word) && isNameTail(slot.substr(word.size()))) return true;
  }
  // The single-letter slot also lets the plural through: "players" leaves "s", with an empty tail
  // after it.
  if (!slot.empty() && isAsciiLetter(slot[0]) && isNameTail(slot.substr(1))) return true;
  std::size_t digits = 0;
  while (digits < slot.size() && isAsciiDigit(slot[digits])) ++digits;
  // "player 2 first name" counts one digit and leaves " first name", which passes; "player 1
  // email" leaves " email", which does not.
  return digits > 0 && isNameTail(slot.substr(digits));
}

bool isParticipantHeader(std::string_view k) {
  for (std::string_view base :
       {"player", "participant", "partner", "teammate", "registrant", "person", "name"}) {
    if (!k.starts_with(base)) continue;
    std::string_view rest = k.substr(base.size());
    // The possessive as exports write it: "Partner's Name".
    if (rest.starts_with("'s")) rest.remove_prefix(2);
    if (isSlotThenTail(rest)) return true;
  }
  if (prefixThen(k, "full", {"name"})) return true;
  if (k == "captain" || prefixThen(k, "team", {"captain"})) return true;
  // The size test must come before k[4] is read.
  if (k.starts_with("team") && k.size() > 4 && isAsciiSpace(k[4]) &&
      isOneOf(k.substr(skipSpaces(k, 4)), {"player", "member"})) {
    return true;
  }
  if (prefixThen(k, "first", {"name"}) || prefixThen(k, "last", {"name"})) return true;
  // The short form takes only slots 1 and 2: "p2 last name" passes, "p10" fails on the "0" left
  // over, and a lone "p" stops at the bounds test.
  if (k.starts_with("p")) {
    const std::size_t pos = skipSpaces(k, 1);
    if (pos < k.size() && (k[pos] == '1' || k[pos] == '2') && isNameTail(k.substr(pos + 1)))
      return true;
  }
  return false;
}

// Contains a metadata word with no ASCII letter directly before or after it.
bool hasMetadataWord(std::string_view k) {
  // Only letters block a match, so "phone2" still counts as "phone", while "notes" does not count
  // as "note".
  auto letterFree = [&](std::size_t start, std::size_t end) {
    return (start == 0 || !isAsciiLetter(k[start - 1])) &&
           (end >= k.size() || !isAsciiLetter(k[end]));
  };
  // Each "e" is tried, since earlier ones may belong to other words: in "player 1 email" the first
  // is inside "player". Skipping spaces lets "e mail" match too.
  for (std::size_t e = k.find('e'); e != std::string_view::npos; e = k.find('e', e + 1)) {
    const std::size_t m = skipSpaces(k, e + 1);
    if (k.substr(m, 4) == "mail" && letterFree(e, m + 4)) return true;
  }
  // A word can stand in the key only if its first letter does: most keys
  // (names, e-mail addresses, numbers) hold few of the words' first letters.
  std::uint32_t letters = 0;
  for (char c : k) {
    if (c >= 'a' && c <= 'z') letters |= 1u << (c - 'a');
  }
  for (std::string_view word :
       {"phone",     "mobile",  "text",   "sms",     "payment",   "paid",    "fee",
        "dupr",      "rating",  "skill",  "gender",  "sex",       "seed",    "note",
        "comment",   "status",  "amount", "address", "city",      "state",   "zip",
        "postal",    "birth",   "date",   "time",    "timestamp", "waiver",  "shirt",
        "emergency", "contact", "id",     "url",     "instagram", "facebook"}) {
    // Each listed word must start with a lower-case ASCII letter, or the shift would miss the 26
    // bits the mask uses.
    if ((letters & (1u << (word[0] - 'a'))) == 0) continue;
    // A hit inside a longer word does not end the search: in "update date" the first "date"
    // follows a "p" and fails, the second stands alone and matches.
    for (std::size_t pos = k.find(word); pos != std::string_view::npos;
         pos = k.find(word, pos + 1)) {
      if (letterFree(pos, pos + word.size())) return true;
    }
  }
  return false;
}

// The slot rule for one value ("one", "1", "a" give slot 1).
bool baseWordThen(std::string_view k, std::initializer_list<std::string_view> slotWords) {
  for (std::string_view base :
       {"p", "player", "participant", "partner", "teammate", "person", "name"}) {
    for (std::size_t pos = k.find(base); pos != std::string_view::npos;
         pos = k.find(base, pos + 1)) {
      // The base must begin a word and the slot must end one. Without the second test "partner"
      // would give slot "a", read as base "p" followed by "a"; the "r" after it rules that out.
      if (pos > 0 && isWordChar(k[pos - 1])) continue;
      const std::size_t at = skipSpaces(k, pos + base.size());
      for (std::string_view slot : slotWords) {
        if (k.substr(at).starts_with(slot) &&
            (at + slot.size() >= k.size() || !isWordChar(k[at + slot.size()]))) {
          return true;
        }
      }
    }
  }
  return false;
}

}  // namespace

std::optional<ColumnRole> columnRole(std::string_view cell) {
  const std::string k = headerKey(cell);
  if (k.empty()) return std::nullopt;
  // The first match wins, so the order matters: "team id" holds the metadata word "id" and "skill
  // level" holds "skill", yet they are Team and Division.
  if (isDivisionHeader(k)) return ColumnRole::Division;
  if (isTeamHeader(k)) return ColumnRole::Team;
  if (isParticipantHeader(k)) return ColumnRole::Participant;
  // Ignored is not the same as no role: isHeaderRow accepts an ignored cell beside a single role,
  // but not an unrecognised one.
  if (hasMetadataWord(k)) return ColumnRole::Ignored;
  return std::nullopt;
}

// Accepts bare "#", "no", "number" and "id", none of which columnRole reads as a team column.
bool isTeamIdentifierHeader(std::string_view cell) {
  const std::string k = headerKey(cell);
  return isOneOf(k, {"#", "no", "number", "id"}) ||
         prefixThen(k, "team", {"id", "number", "no", "#"}) ||
         prefixThen(k, "entry", {"id", "number", "no", "#"}) ||
         prefixThen(k, "registration", {"id", "number", "no", "#"});
}

std::optional<std::string> participantSlot(std::string_view cell) {
  const std::string k = headerKey(cell);
  if (baseWordThen(k, {"one", "1", "a"})) return "1";
  if (baseWordThen(k, {"two", "2", "b"})) return "2";
  if (!containsWord(k, "first") && !containsWord(k, "last")) return std::nullopt;
  std::string rest;
  // Dropping the two words makes paired headers equal: "first name" and "last name" both become "
  // name", then "name" once trimmed.
  for (std::size_t i = 0; i < k.size();) {
    if (wordAt(k, i, "first")) {
      i += 5;
    } else if (wordAt(k, i, "last")) {
      i += 4;
    } else {
      rest += k[i++];
    }
  }
  const std::size_t start = rest.find_first_not_of(' ');
  // Nothing but "first" or "last" was there, so no slot is left to name.
  if (start == std::string::npos) return std::nullopt;
  return rest.substr(start, rest.find_last_not_of(' ') - start + 1);
}

std::vector<std::vector<int>> groupParticipantColumns(const std::vector<std::string>& row,
                                                      const std::vector<int>& participantColumns) {
  std::vector<std::vector<int>> groups;
  std::vector<std::string> slots;
  for (int column : participantColumns) {
    // A column past the row's end reads as an empty cell and so gets no slot. Column numbers must
    // not be negative.
    const std::string cell = column < static_cast<int>(row.size()) ? row[column] : "";
    std::optional<std::string> slot = participantSlot(cell);
    if (slot) {
      bool placed = false;
      for (std::size_t g = 0; g < groups.size(); ++g) {
        if (slots[g] == *slot) {
          groups[g].push_back(column);
          placed = true;
          break;
        }
      }
      if (placed) continue;
    }
    // groups and slots grow together, so slots[g] is the key of groups[g]. Columns with slots "1",
    // "1", "2", "2" make two groups of two.
    groups.push_back({column});
    // A column without a slot stays alone: no later column can join it.
    slots.push_back(slot ? *slot : std::string("\x01") + std::to_string(column));
  }
  return groups;
}

bool isHeaderRow(const std::vector<std::string>& row) {
  std::set<ColumnRole> roles;
  bool everyFilledHasRole = true;
  for (const std::string& cell : row) {
    // Blank cells neither add a role nor count against the row.
    if (isBlank(cell)) continue;
    std::optional<ColumnRole> role = columnRole(cell);
    if (!role) {
      // The scan goes on, because two different roles further along still make a header row
      // whatever this cell holds.
      everyFilledHasRole = false;
    } else if (*role != ColumnRole::Ignored) {
      roles.insert(*role);
      if (roles.size() >= 2) return true;
    }
  }
  // "Team" with "Phone" passes as one role with each filled cell recognised; "Team" with "Ann"
  // fails. A row of ignored cells alone has no role and fails.
  return roles.size() >= 2 || (roles.size() == 1 && everyFilledHasRole);
}

}  // namespace kovarra
