// The standings tests' fixtures: pools, teams, memberships and matches built
// up by a test, random sources that script or forbid draws, and the pools
// that reach each step of the cascade.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/engine/standings.h"

namespace kovarra {

// Pools, teams, memberships and matches built up by a test.
struct StandingsRecord {
  std::deque<Pool> pools;  // stable addresses for the pool pointers
  std::vector<Team> teams;
  std::vector<PoolMembership> memberships;
  std::vector<Match> matches;

  Pool& pool(const std::string& id, double sortOrder = 0) {
    Pool p;
    p.id = id;
    p.name = "Pool " + id;
    p.sortOrder = sortOrder;
    return pools.emplace_back(std::move(p));
  }

  // Adds a team named after its id and makes it a member of `poolId`.
  void member(const std::string& poolId, const std::string& teamId) {
    Team t;
    t.id = teamId;
    t.name = teamId;
    teams.push_back(std::move(t));
    PoolMembership m;
    m.poolId = poolId;
    m.teamId = teamId;
    memberships.push_back(std::move(m));
  }

  // Adds a completed match in which `a` scored `scoreA` and `b` scored `scoreB`.
  Match& result(const std::string& poolId, const std::string& a, double scoreA,
                const std::string& b, double scoreB) {
    Match m;
    m.id = "m" + std::to_string(matches.size());
    m.poolId = poolId;
    m.teamAId = a;
    m.teamBId = b;
    m.status = "completed";
    m.scoreA = scoreA;
    m.scoreB = scoreB;
    return matches.emplace_back(std::move(m));
  }

  std::vector<const Pool*> poolList() const {
    std::vector<const Pool*> list;
    for (const Pool& p : pools) list.push_back(&p);
    return list;
  }

  StandingsResult standings(const StandingsDraws& draws, const RandomSource& random) const {
    return computeStandings(poolList(), memberships, teams, matches, draws, random);
  }
};

// A random source that fails the test when it is asked for a number.
inline RandomSource noDraws() {
  return [] {
    ADD_FAILURE() << "a draw was made where none was expected";
    return 0.5;
  };
}

// A random source giving the listed numbers in turn.
inline RandomSource scripted(std::vector<double> values) {
  auto queue = std::make_shared<std::deque<double>>(values.begin(), values.end());
  return [queue] {
    if (queue->empty()) {
      ADD_FAILURE() << "more draws were made than scripted";
      return 0.0;
    }
    const double v = queue->front();
    queue->pop_front();
    return v;
  };
}

// The first worked example: Aces beat the other three; Birdies, Cobras and
// Dinks beat each other in a circle (each 1-2, one win each of their two
// meetings) and are parted by average margin: Cobras, Birdies, Dinks.
inline StandingsRecord averageMarginExample() {
  StandingsRecord r;
  r.pool("p");
  for (const char* t : {"Aces", "Birdies", "Cobras", "Dinks"}) r.member("p", t);
  r.result("p", "Aces", 11, "Birdies", 6);
  r.result("p", "Cobras", 4, "Aces", 11);
  r.result("p", "Aces", 11, "Dinks", 9);
  r.result("p", "Birdies", 11, "Cobras", 9);
  r.result("p", "Cobras", 11, "Dinks", 3);
  r.result("p", "Birdies", 8, "Dinks", 11);
  return r;
}

// The second worked example: Birdies and Cobras level to average margin
// (-3.0 each), parted by their margins against Aces, the row above them:
// Cobras -2, Birdies -10.
inline StandingsRecord marginAgainstAboveExample() {
  StandingsRecord r;
  r.pool("p");
  for (const char* t : {"Aces", "Birdies", "Cobras"}) r.member("p", t);
  r.result("p", "Aces", 11, "Birdies", 1);
  r.result("p", "Aces", 11, "Birdies", 1);
  r.result("p", "Aces", 11, "Cobras", 9);
  r.result("p", "Aces", 11, "Cobras", 9);
  r.result("p", "Birdies", 11, "Cobras", 1);
  r.result("p", "Cobras", 11, "Birdies", 9);
  return r;
}

// a and b are both 1-1; b beat a narrowly but lost heavily to c, a beat d by
// a lot: head-to-head puts b first, as differentials would not. The order
// is c, b, a, d.
inline StandingsRecord headToHeadExample() {
  StandingsRecord r;
  r.pool("p");
  for (const char* t : {"a", "b", "c", "d"}) r.member("p", t);
  r.result("p", "b", 11, "a", 9);
  r.result("p", "a", 11, "d", 0);
  r.result("p", "c", 11, "b", 0);
  return r;
}

// Three teams beat each other in a circle by the same margin: level on every
// step, ordered by the draw alone.
inline StandingsRecord circleExample() {
  StandingsRecord r;
  r.pool("p");
  for (const char* t : {"a", "b", "c"}) r.member("p", t);
  r.result("p", "a", 11, "b", 5);
  r.result("p", "b", 11, "c", 5);
  r.result("p", "c", 11, "a", 5);
  return r;
}

}  // namespace kovarra
