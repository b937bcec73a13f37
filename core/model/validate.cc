/*
 * Checks a tournament given as raw JSON, as a pull reader's result or as a record in memory, and
 * returns it with its older fields upgraded. Each overload first checks the tournament's own
 * settings, then the live-day fields, and upgrades only a record that passed both. The first check
 * to fail decides the sentence the caller gets, so the order of the checks is part of the result.
 * The live checks and the upgrade are shared by all three overloads; elements kept verbatim skip
 * both.
 */
#include "core/model/validate.h"

#include <boost/json/object.hpp>
#include <cmath>
#include <string>
#include <string_view>

#include "core/model/dates.h"
#include "core/model/record_json.h"
#include "core/text/utf8.h"

namespace kovarra {
namespace json = boost::json;

namespace {

Failure missing(std::string_view phrase) {
  return {"Tournament export is missing " + std::string(phrase) + "."};
}

Failure invalid(std::string_view phrase) {
  return {"Tournament export has invalid " + std::string(phrase) + "."};
}

Failure notATournament() { return {"Tournament export must contain a tournament object."}; }

// Infinity and NaN are refused first, then fractions and anything below 1: 4 passes, while 0, -2
// and 2.5 do not. There is no upper bound.
bool isWholeCount(double v) { return std::isfinite(v) && std::floor(v) == v && v >= 1; }

// True when `v` is text that is not blank.
bool isFilledText(const json::value* v) {
  if (!v) return false;
  const json::string* s = v->if_string();
  return s && !isBlank(std::string_view(s->data(), s->size()));
}

// The value must already be known to be a number: whatever is neither double nor signed is read as
// unsigned without a check. Integers beyond 2^53 may be rounded.
double numberOf(const json::value& v) {
  if (const double* d = v.if_double()) return *d;
  if (const std::int64_t* i = v.if_int64()) return static_cast<double>(*i);
  return static_cast<double>(v.get_uint64());
}

bool isList(const json::object& o, std::string_view k) {
  const json::value* v = o.if_contains(k);
  return v && v->is_array();
}

// The first check the tournament object fails, in the order they are made.
std::optional<Failure> firstFault(const json::object& o) {
  // A missing key gives a null pointer, which isFilledText treats like text that is blank or of
  // another type.
  if (!isFilledText(o.if_contains("id"))) return missing("an id");
  if (!isFilledText(o.if_contains("name"))) return missing("a name");
  if (!isFilledText(o.if_contains("date"))) return missing("a date");
  // Only the type matters here, so an empty location is accepted.
  const json::value* location = o.if_contains("location");
  if (!location || !location->is_string()) return invalid("location");
  const json::value* courts = o.if_contains("courtCount");
  // is_number has to be asked before numberOf, which relies on it.
  if (!courts || !courts->is_number() || !isWholeCount(numberOf(*courts))) {
    return invalid("court count");
  }
  if (!isFilledText(o.if_contains("createdAt"))) return missing("createdAt");
  if (!isFilledText(o.if_contains("updatedAt"))) return missing("updatedAt");
  if (!isList(o, "divisions")) return invalid("divisions");
  if (!isList(o, "teams")) return invalid("teams");
  if (!isList(o, "pools")) return invalid("pools");
  if (!isList(o, "poolMemberships")) return invalid("pool memberships");
  if (!isList(o, "matches")) return invalid("matches");
  if (!isList(o, "playoffMatches")) return invalid("playoff matches");
  const json::value* draws = o.if_contains("standingsDraws");
  if (!draws || !draws->is_object()) return invalid("standings draws");
  return std::nullopt;
}

// firstFault's checks in the same order, asked of a pulled tournament: a
// field of another type than the record's was kept among the extras, so it
// is not taken.
std::optional<Failure> firstFault(const PulledTournament& p) {
  // Here has() stands in for the JSON type checks above, and the two lists must stay in step so
  // that both ways of reading refuse a record with the same sentence.
  const Tournament& t = p.tournament;
  if (!p.has("id") || isBlank(t.id)) return missing("an id");
  if (!p.has("name") || isBlank(t.name)) return missing("a name");
  if (!p.has("date") || isBlank(t.date)) return missing("a date");
  if (!p.has("location")) return invalid("location");
  if (!p.has("courtCount") || !isWholeCount(t.courtCount)) return invalid("court count");
  if (!p.has("createdAt") || isBlank(t.createdAt)) return missing("createdAt");
  if (!p.has("updatedAt") || isBlank(t.updatedAt)) return missing("updatedAt");
  if (!p.has("divisions")) return invalid("divisions");
  if (!p.has("teams")) return invalid("teams");
  if (!p.has("pools")) return invalid("pools");
  if (!p.has("poolMemberships")) return invalid("pool memberships");
  if (!p.has("matches")) return invalid("matches");
  if (!p.has("playoffMatches")) return invalid("playoff matches");
  if (!p.has("standingsDraws")) return invalid("standings draws");
  return std::nullopt;
}

// An absent instant passes; one that is present must parse, so an empty text is left to
// parseInstant to judge.
bool isInstantField(const Text& v) { return !v || parseInstant(*v).has_value(); }

// The first live field of a pool or playoff match that holds a bad value:
// kept among the extras (another type than the record's), a court that is
// not a whole number from 1, or an instant not in the UTC form.
template <class M>
std::optional<std::string_view> badLiveField(const M& m) {
  // A key among the extras means the typed member was never filled, so looking at the member alone
  // would miss the bad value. The returned view points at a string literal and therefore outlives
  // the call.
  for (std::string_view key : {"liveCourtNumber", "calledAt", "onCourtAt", "resultAt"}) {
    if (m.extra.contains(key)) return key;
  }
  if (m.liveCourtNumber && !isWholeCount(*m.liveCourtNumber)) return "liveCourtNumber";
  if (!isInstantField(m.calledAt)) return "calledAt";
  if (!isInstantField(m.onCourtAt)) return "onCourtAt";
  if (!isInstantField(m.resultAt)) return "resultAt";
  return std::nullopt;
}

// The live day's fields, checked after the tournament's shape: courts out of
// service, each team's check-in, each match's court and instants.
std::optional<Failure> liveFault(const Tournament& t) {
  // A list of the wrong type sits in the extras and leaves the typed member unset, so both places
  // are looked at.
  if (t.extra.contains("courtsOutOfService")) return invalid("courts out of service");
  if (t.courtsOutOfService) {
    for (double court : *t.courtsOutOfService) {
      // Each court must be a whole number from 1, but it is not compared with courtCount: court 9
      // passes in a tournament of 4 courts.
      if (!isWholeCount(court)) return invalid("courts out of service");
    }
  }
  for (const Team& team : t.teams) {
    // A verbatim element was not read into typed members, so there is nothing here to judge and it
    // is carried over as it is.
    if (team.verbatim) continue;
    if (team.extra.contains("checkedInAt") || !isInstantField(team.checkedInAt)) {
      return invalid("checkedInAt on a team");
    }
  }
  for (const Match& m : t.matches) {
    if (m.verbatim) continue;
    if (auto field = badLiveField(m)) return invalid(std::string(*field) + " on a match");
  }
  for (const PlayoffMatch& m : t.playoffMatches) {
    if (m.verbatim) continue;
    if (auto field = badLiveField(m)) return invalid(std::string(*field) + " on a playoff match");
  }
  return std::nullopt;
}

// Each element is moved into the upgrade's by-value parameter and the result assigned back to the
// same slot, so order and list length do not change.
void upgradeLists(Tournament& t) {
  for (Division& d : t.divisions) {
    if (!d.verbatim) d = upgradeLegacyDivision(std::move(d));
  }
  for (PlayoffMatch& m : t.playoffMatches) {
    if (!m.verbatim) m = upgradeLegacyPlayoffMatch(std::move(m));
  }
}

}  // namespace

Division upgradeLegacyDivision(Division division) {
  const json::value* qualifiers = division.extra.if_contains("playoffQualifiersPerPool");
  // An existing playoffTeamCount wins over the older field. Otherwise 2 qualifiers per pool in 3
  // pools become 6 teams, and a division without a finite poolCount counts as one pool, giving 2.
  if (!division.playoffTeamCount && qualifiers && qualifiers->is_number()) {
    const double perPool = numberOf(*qualifiers);
    if (std::isfinite(perPool)) {
      const double pools =
          division.poolCount && std::isfinite(*division.poolCount) ? *division.poolCount : 1.0;
      division.playoffTeamCount = perPool * pools;
      // A playoffTeamCount of another type may still be among the extras; it goes, so that the key
      // does not stand beside the typed value just set.
      division.extra.erase("playoffTeamCount");
    }
  }
  // This runs outside the condition, so the older field also goes when it was not a number or was
  // not needed. The qualifiers pointer must not be used after it.
  division.extra.erase("playoffQualifiersPerPool");
  return division;
}

PlayoffMatch upgradeLegacyPlayoffMatch(PlayoffMatch match) {
  // finalPlaces finds a division's final by the stage "Finals", so a final left under the older
  // name would never give a podium. Running this twice changes nothing.
  if (match.stage == "Championship") match.stage = "Finals";
  return match;
}

Result<Tournament> validateTournament(const json::value& value) {
  const json::object* o = value.if_object();
  if (!o) return notATournament();
  // The shape is settled before readTournament, which would otherwise turn a wrong type into an
  // extra instead of the sentence for that field.
  if (auto fault = firstFault(*o)) return *fault;
  Tournament t = readTournament(*o);
  if (auto fault = liveFault(t)) return *fault;
  upgradeLists(t);
  return t;
}

Result<Tournament> validateTournament(PulledTournament pulled) {
  if (auto fault = firstFault(pulled)) return *fault;
  if (auto fault = liveFault(pulled.tournament)) return *fault;
  upgradeLists(pulled.tournament);
  // The explicit move is needed because a member of a parameter is not moved from implicitly on
  // return.
  return std::move(pulled.tournament);
}

// The lists need no check of their own here, since a typed record cannot hold another kind in
// them. The live fields are still checked, as their numbers and instants can hold bad values.
Result<Tournament> validateTournament(Tournament t) {
  if (isBlank(t.id)) return missing("an id");
  if (isBlank(t.name)) return missing("a name");
  if (isBlank(t.date)) return missing("a date");
  if (!isWholeCount(t.courtCount)) return invalid("court count");
  if (isBlank(t.createdAt)) return missing("createdAt");
  if (isBlank(t.updatedAt)) return missing("updatedAt");
  if (auto fault = liveFault(t)) return *fault;
  upgradeLists(t);
  return t;
}

}  // namespace kovarra
