#include "core/model/match_codes.h"

#include <cstdint>

#include "core/text/utf8.h"

namespace kovarra {

namespace {

constexpr std::uint64_t kCodeCount = 31ull * 31 * 31 * 31;
static_assert(kMatchCodeAlphabet.size() == 31);

// FNV-1a over the identifier's bytes, with a seed for the probe step.
std::uint64_t hashOf(std::string_view id, std::uint64_t seed) {
  std::uint64_t h = 14695981039346656037ull ^ seed;
  for (unsigned char c : id) {
    h ^= c;
    h *= 1099511628211ull;
  }
  // Mix the high bits down so the remainder uses all of them.
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

std::string codeText(std::uint64_t n) {
  std::string code(kMatchCodeLength, ' ');
  for (std::size_t i = kMatchCodeLength; i-- > 0;) {
    code[i] = kMatchCodeAlphabet[n % 31];
    n /= 31;
  }
  return code;
}

}  // namespace

MatchCodes::MatchCodes(const Tournament& t) {
  const std::size_t count = t.matches.size() + t.playoffMatches.size();
  codeById_.reserve(count);
  idByCode_.reserve(count);
  const auto add = [&](const Text& id) {
    if (!id || codeById_.count(*id)) return;
    // The code count is prime to every step below it (31^4 has no factor
    // but 31), so the probe sequence visits every code.
    std::uint64_t at = hashOf(*id, 0) % kCodeCount;
    std::uint64_t step = hashOf(*id, 1) % (kCodeCount - 1) + 1;
    if (step % 31 == 0) ++step;
    std::string code = codeText(at);
    while (idByCode_.count(code)) {
      at = (at + step) % kCodeCount;
      code = codeText(at);
    }
    idByCode_.emplace(code, *id);
    codeById_.emplace(*id, std::move(code));
  };
  for (const Match& m : t.matches) {
    if (!m.verbatim) add(m.id);
  }
  for (const PlayoffMatch& m : t.playoffMatches) {
    if (!m.verbatim) add(m.id);
  }
}

std::string_view MatchCodes::codeOf(std::string_view matchId) const {
  const auto it = codeById_.find(matchId);
  return it == codeById_.end() ? std::string_view() : std::string_view(it->second);
}

std::string_view MatchCodes::matchWithCode(std::string_view typed) const {
  const auto it = idByCode_.find(normalizeMatchCode(typed));
  return it == idByCode_.end() ? std::string_view() : it->second;
}

std::string normalizeMatchCode(std::string_view typed) {
  std::string out(trim(typed));
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace kovarra
