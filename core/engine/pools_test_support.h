// Sources for the pool tests: random numbers that are scripted, constant or
// seeded, and identifiers that never repeat.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <span>
#include <vector>

#include "core/model/identifier.h"

namespace kovarra {

// Always returns `value`.
inline RandomSource constantSource(double value) {
  return [value] { return value; };
}

// The largest number below 1: a shuffle with it keeps the order.
inline RandomSource justBelowOne() { return constantSource(std::nextafter(1.0, 0.0)); }

// Returns the given draws in turn, then 0.
inline RandomSource scriptedSource(std::vector<double> draws) {
  auto state = std::make_shared<std::pair<std::vector<double>, std::size_t>>(std::move(draws), 0);
  return [state] {
    auto& [values, next] = *state;
    return next < values.size() ? values[next++] : 0.0;
  };
}

// Uniform numbers in [0, 1) from a seeded generator.
inline RandomSource seededSource(std::uint32_t seed) {
  auto engine = std::make_shared<std::mt19937>(seed);
  return [engine] { return static_cast<double>((*engine)()) / 4294967296.0; };
}

// Version-4 UUIDs from one counter for the whole test program, so no two
// sources ever give the same identifier.
inline IdentifierSource countingIds() {
  IdentifierSource ids;
  ids.bytes = [](std::span<std::uint8_t> bytes) {
    static std::uint64_t counter = 0;
    std::uint64_t n = ++counter;
    for (std::uint8_t& b : bytes) {
      b = static_cast<std::uint8_t>(n & 0xff);
      n >>= 8;
    }
    return true;
  };
  return ids;
}

}  // namespace kovarra
