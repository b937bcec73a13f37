// Reading a tournament object straight from JSON text into records, through
// the pull reader (core/text/json_pull.h) and the records' field tables: no
// JSON tree is built for the named fields, only for what a record keeps in
// its extras. It reads the same records as readTournament does from the
// parsed tree, or fails (see JsonPull::failed) where the text is outside the
// pull reader's form or repeats a member name; the caller then reads the
// text through the tree.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/model/records.h"
#include "core/text/json_pull.h"

namespace kovarra {

// A tournament read from text, with which of its named fields were there
// with the type the record uses (validation asks about them).
struct PulledTournament {
  Tournament tournament;
  std::uint64_t taken = 0;  // bit i: the i-th field of the tournament's table

  bool has(std::string_view field) const;
};

// Reads the tournament object at the reader's position. Nothing when the
// reader failed.
std::optional<PulledTournament> pullTournament(JsonPull& pull);

}  // namespace kovarra
