// Test support for brackets: identifiers that differ on every call, a seeded
// random source, and a check that a playoff list's links agree with each
// other (every forward link answered by the target's source, every source
// answered by a forward link, loser links only from the semifinals to the
// third-place match, and no link leaving its division).
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/model/identifier.h"
#include "core/model/records.h"

namespace kovarra::testing {

// UUIDs from a counter: "00000000-0000-4000-8000-000000000001" and on.
inline IdentifierSource sequentialIds() {
  auto next = std::make_shared<std::uint32_t>(0);
  IdentifierSource ids;
  ids.bytes = [next](std::span<std::uint8_t> bytes) {
    std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
    const std::uint32_t n = ++*next;
    for (std::size_t i = 0; i < 4; ++i) {
      bytes[bytes.size() - 1 - i] = static_cast<std::uint8_t>(n >> (8 * i));
    }
    return true;
  };
  return ids;
}

// Numbers in [0, 1) from a seeded generator.
inline RandomSource seededRandom(std::uint32_t seed) {
  auto engine = std::make_shared<std::mt19937>(seed);
  return [engine] { return std::uniform_real_distribution<double>(0, 1)(*engine); };
}

// Every disagreement between the links of `matches`, one sentence each.
inline std::vector<std::string> linkFaults(const std::vector<PlayoffMatch>& matches) {
  std::vector<std::string> faults;
  std::map<std::string, const PlayoffMatch*> byId;
  std::map<std::string, int> semifinals;
  for (const PlayoffMatch& m : matches) {
    byId[m.id.value_or("")] = &m;
    if (m.stage == "Semifinals") ++semifinals[m.divisionId.value_or("")];
  }
  auto target = [&](const PlayoffMatch& from, const Text& id, const char* link) {
    const PlayoffMatch* to = id && byId.count(*id) ? byId[*id] : nullptr;
    if (!to) {
      faults.push_back(*from.id + ": " + link + " names no match");
    } else if (to->divisionId != from.divisionId) {
      faults.push_back(*from.id + ": " + link + " leaves the division");
      to = nullptr;
    }
    return to;
  };
  auto sourceOf = [](const PlayoffMatch& to, const Text& slot) {
    return slot == "A" ? to.sourceMatchAId : slot == "B" ? to.sourceMatchBId : Text();
  };
  for (const PlayoffMatch& m : matches) {
    const std::string& id = *m.id;
    const bool first = m.roundNumber == 1 && m.stage != "Third Place";
    if (first != m.isBye.has_value()) faults.push_back(id + ": isBye only on the first round");
    if (first == (m.sourceMatchAId || m.sourceMatchBId)) {
      faults.push_back(id + ": sources only after the first round");
    }
    const bool last = m.stage == "Finals" || m.stage == "Third Place";
    if (last == m.winnerAdvancesToId.has_value()) {
      faults.push_back(id + ": winner link on every match but the last ones");
    }
    if (m.winnerAdvancesToId) {
      const PlayoffMatch* to = target(m, m.winnerAdvancesToId, "winner link");
      if (to && sourceOf(*to, m.winnerSlot) != m.id) {
        faults.push_back(id + ": winner slot not answered by the target's source");
      }
    }
    const bool losesOn = m.stage == "Semifinals" && semifinals[*m.divisionId] == 2;
    if (losesOn != m.loserAdvancesToId.has_value()) {
      faults.push_back(id + ": loser link only on the two semifinals");
    }
    if (m.loserAdvancesToId) {
      const PlayoffMatch* to = target(m, m.loserAdvancesToId, "loser link");
      if (to && (to->stage != "Third Place" || sourceOf(*to, m.loserSlot) != m.id)) {
        faults.push_back(id + ": loser link not answered by the third-place match");
      }
    }
    for (const char slot : {'A', 'B'}) {
      const Text source = slot == 'A' ? m.sourceMatchAId : m.sourceMatchBId;
      if (!source) continue;
      const PlayoffMatch* from = target(m, source, "source");
      if (!from) continue;
      const Text& link =
          m.stage == "Third Place" ? from->loserAdvancesToId : from->winnerAdvancesToId;
      const Text& linkSlot = m.stage == "Third Place" ? from->loserSlot : from->winnerSlot;
      if (link != m.id || linkSlot != std::string(1, slot)) {
        faults.push_back(id + ": source not answered by a link into this slot");
      }
    }
  }
  return faults;
}

}  // namespace kovarra::testing
