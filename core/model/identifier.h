// Identifiers of records. Where the platform offers random bytes from a
// cryptographic source, an identifier is a version-4 UUID in its usual
// 36-character lower-case form; otherwise it is the kind word, "-", the
// current milliseconds, "-" and up to eight random base-36 characters, e.g.
// team-1714650000000-k3j9x0a1. Identifiers are never parsed; only their
// equality matters.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace kovarra {

// A source of numbers uniformly distributed in [0, 1).
using RandomSource = std::function<double()>;

// Fills the bytes with cryptographically random values; false when the
// platform has no such source.
using RandomBytes = std::function<bool(std::span<std::uint8_t>)>;

// What a new identifier is made from.
struct IdentifierSource {
  RandomBytes bytes;     // may be empty: no UUID source
  double nowMillis = 0;  // the current instant, for the fallback form
  RandomSource random;   // for the fallback form
};

// A new identifier of `kind` ("tournament", "division", "team", "pool",
// "match" or "playoff"; "id" when empty).
std::string createIdentifier(std::string_view kind, const IdentifierSource& source);

// The version-4 UUID text of sixteen random bytes.
std::string uuidFromBytes(std::span<const std::uint8_t, 16> bytes);

}  // namespace kovarra
