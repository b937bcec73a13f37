/*
 * Makes record identifiers, preferring a UUID built from the source's random bytes. When the byte
 * source is unset or reports failure, the identifier is assembled from the kind, the clock and a
 * random fraction instead.
 */
#include "core/model/identifier.h"

#include <array>
#include <cmath>

#include "core/text/json_writer.h"

namespace kovarra {

std::string uuidFromBytes(std::span<const std::uint8_t, 16> bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::array<std::uint8_t, 16> b{};
  std::copy(bytes.begin(), bytes.end(), b.begin());
  b[6] = static_cast<std::uint8_t>((b[6] & 0x0f) | 0x40);  // version 4
  b[8] = static_cast<std::uint8_t>((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < b.size(); ++i) {
    // Dashes before these bytes give the 8-4-4-4-12 digit grouping.
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(kHex[b[i] >> 4]);
    out.push_back(kHex[b[i] & 0x0f]);
  }
  return out;
}

namespace {

// Up to eight base-36 digits of the fraction's expansion after the point.
std::string base36Fraction(double fraction) {
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string out;
  double f = fraction - std::floor(fraction);
  // Stops early once the fraction is used up: 0.5 * 36 is exactly 18, giving just "i", and 0 gives
  // an empty text.
  for (int i = 0; i < 8 && f > 0; ++i) {
    f *= 36;
    const double digit = std::floor(f);
    out.push_back(kDigits[static_cast<int>(digit)]);
    f -= digit;
  }
  return out;
}

}  // namespace

std::string createIdentifier(std::string_view kind, const IdentifierSource& source) {
  if (source.bytes) {
    std::array<std::uint8_t, 16> bytes{};
    if (source.bytes(bytes)) return uuidFromBytes(bytes);
  }
  std::string id(kind.empty() ? std::string_view("id") : kind);
  id += '-';
  id += formatJsNumber(std::floor(source.nowMillis));
  id += '-';
  // Without a random source the identifier ends in the dash.
  if (source.random) id += base36Fraction(source.random());
  return id;
}

}  // namespace kovarra
