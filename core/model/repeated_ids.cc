/*
 * Looks for an id used twice within one list of a tournament and words the refusal for the first
 * one found. The lists are searched one at a time, so a team and a pool may share an id.
 */
#include "core/model/repeated_ids.h"

#include <string_view>
#include <unordered_set>
#include <vector>

namespace kovarra {

namespace {

// The first id of `items` seen twice, if any.
template <typename Item>
std::optional<std::string> firstRepeat(const std::vector<Item>& items) {
  // The views point into the ids held by items, which must stay unchanged while the set is in use.
  std::unordered_set<std::string_view> seen;
  for (const Item& item : items) {
    if (item.verbatim || !item.id) continue;
    if (!seen.insert(*item.id).second) return *item.id;
  }
  return std::nullopt;
}

std::string sentence(std::string_view kind, const std::string& id) {
  std::string out = "This backup cannot be restored: more than one ";
  out += kind;
  out += " has the id \"";
  out += id;
  out += "\".";
  return out;
}

}  // namespace

std::optional<std::string> repeatedIdentifierSentence(const Tournament& t) {
  if (auto id = firstRepeat(t.divisions)) return sentence("division", *id);
  if (auto id = firstRepeat(t.teams)) return sentence("team", *id);
  if (auto id = firstRepeat(t.pools)) return sentence("pool", *id);
  if (auto id = firstRepeat(t.matches)) return sentence("pool match", *id);
  if (auto id = firstRepeat(t.playoffMatches)) return sentence("playoff match", *id);
  return std::nullopt;
}

}  // namespace kovarra
