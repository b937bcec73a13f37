/*
 * Measures names in UTF-16 units against the limit and words the refusals for typed names and for
 * backups. The backup check stops at the first kind of record with a name too long, so its
 * sentence names a single kind.
 */
#include "core/model/name_length.h"

#include <cctype>
#include <vector>

#include "core/text/utf8.h"

namespace kovarra {
namespace {

template <typename Item>
bool anyTooLong(const std::vector<Item>& items) {
  // Records kept verbatim and records without a name are passed over.
  for (const Item& item : items)
    if (!item.verbatim && item.name && isNameTooLong(*item.name)) return true;
  return false;
}

std::string backupSentence(std::string_view kind) {
  return "This backup cannot be restored: a " + std::string(kind) + " name has more than " +
         std::to_string(kLongestName) + " characters.";
}

}  // namespace

bool isNameTooLong(std::string_view name) {
  // Every UTF-16 unit takes at least one byte.
  if (name.size() <= kLongestName) return false;
  // Only names over 200 bytes are counted: 200 two-byte letters make 400 bytes but 200 units, and
  // pass.
  return utf16Length(name) > kLongestName;
}

std::string nameTooLongSentence(std::string_view kind) {
  std::string out(kind);
  if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out + " names can have at most " + std::to_string(kLongestName) + " characters.";
}

std::optional<std::string> longNameSentence(const Tournament& t) {
  if (isNameTooLong(t.name)) return backupSentence("tournament");
  if (anyTooLong(t.divisions)) return backupSentence("division");
  if (anyTooLong(t.pools)) return backupSentence("pool");
  if (anyTooLong(t.teams)) return backupSentence("team");
  return std::nullopt;
}

}  // namespace kovarra
