// The text the web edition keeps in browser storage: a StoredTournamentList
// envelope (format "kovarra", schema version 1, the tournaments most recently
// saved first), or an older plain list of backup envelopes and bare
// tournaments, which is read but never written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/base/result.h"
#include "core/model/records.h"

namespace kovarra {

// The browser storage keys: the current one and the older one, read only.
inline constexpr std::string_view kStorageKey = "kovarra:tournaments";
inline constexpr std::string_view kLegacyStorageKey = "meloran:tournaments";

// Reads a stored value. Empty text is an empty store.
Result<std::vector<Tournament>> readStoredTournaments(std::string_view text);

// The compact StoredTournamentList text of the tournaments, in order.
std::string writeStoredTournaments(const std::vector<Tournament>& tournaments);

}  // namespace kovarra
