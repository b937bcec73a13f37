// The field tables of the records: one per record type, walked by the tree
// reader and the writer (record_json.cc) and by the pull reader
// (record_pull.cc), so a field cannot be read but not written, nor written
// under another name.
#pragma once

#include <concepts>
#include <type_traits>

#include "core/model/records.h"

namespace kovarra::record_fields {

// Each record type has one table: fieldsOf(r, f) calls f(name, member) for
// every named field in written order, and stops at the first call that
// answers true.

template <class R, class T>
concept RecordOf = std::same_as<std::remove_const_t<R>, T>;

// The || chain carries the walk: a true answer from f ends it and becomes the result. Looking for
// "name" here takes three calls (id, tournamentId, name); a callback that answers false each time
// sees all ten fields. R may be const, so one table serves both a reader that assigns members and
// a writer that only looks at them.
template <RecordOf<Division> R, class F>
bool fieldsOf(R& r, F&& f) {
  return f("id", r.id) || f("tournamentId", r.tournamentId) || f("name", r.name) ||
         f("startTime", r.startTime) || f("poolCount", r.poolCount) ||
         f("poolRoundCount", r.poolRoundCount) || f("warmupMinutes", r.warmupMinutes) ||
         f("gameMinutes", r.gameMinutes) || f("minimumRestMinutes", r.minimumRestMinutes) ||
         f("playoffTeamCount", r.playoffTeamCount);
}

// f is called as an lvalue and not forwarded, since the same callback object must serve every call
// in the chain.
template <RecordOf<Team> R, class F>
bool fieldsOf(R& r, F&& f) {
  return f("id", r.id) || f("divisionId", r.divisionId) || f("name", r.name) ||
         f("checkedInAt", r.checkedInAt);
}

// The RecordOf constraint keeps the overloads apart: a table takes part only when R, const aside,
// is exactly its record type.
template <RecordOf<Pool> R, class F>
bool fieldsOf(R& r, F&& f) {
  return f("id", r.id) || f("divisionId", r.divisionId) || f("name", r.name) ||
         f("sortOrder", r.sortOrder);
}

// The tables list named fields only. A record's extras and verbatim value are in none of them, so
// whoever walks a table must handle those separately.
template <RecordOf<PoolMembership> R, class F>
bool fieldsOf(R& r, F&& f) {
  return f("poolId", r.poolId) || f("teamId", r.teamId);
}

// The live fields pool and playoff matches share, after their own.
template <class R, class F>
bool liveFieldsOf(R& r, F&& f) {
  // Unconstrained, so it accepts either match type. A table that ends with it must return its
  // answer, or a callback that found its field here would look as if it had found nothing.
  return f("liveCourtNumber", r.liveCourtNumber) || f("calledAt", r.calledAt) ||
         f("onCourtAt", r.onCourtAt) || f("resultAt", r.resultAt);
}

template <RecordOf<Match> R, class F>
bool fieldsOf(R& r, F&& f) {
  return f("id", r.id) || f("divisionId", r.divisionId) || f("matchType", r.matchType) ||
         f("poolId", r.poolId) || f("roundNumber", r.roundNumber) || f("teamAId", r.teamAId) ||
         f("teamBId", r.teamBId) || f("status", r.status) ||
         f("scheduledStartTime", r.scheduledStartTime) || f("courtNumber", r.courtNumber) ||
         f("scoreA", r.scoreA) || f("scoreB", r.scoreB) || liveFieldsOf(r, f);
}

// Moving an entry changes the order of the written members, but not what is read, since reading
// goes by name.
template <RecordOf<PlayoffMatch> R, class F>
bool fieldsOf(R& r, F&& f) {
  return f("id", r.id) || f("divisionId", r.divisionId) || f("matchType", r.matchType) ||
         f("roundNumber", r.roundNumber) || f("status", r.status) || f("stage", r.stage) ||
         f("bracketPosition", r.bracketPosition) || f("teamAId", r.teamAId) ||
         f("teamBId", r.teamBId) || f("placeholderA", r.placeholderA) ||
         f("placeholderB", r.placeholderB) || f("isBye", r.isBye) ||
         f("sourceMatchAId", r.sourceMatchAId) || f("sourceMatchBId", r.sourceMatchBId) ||
         f("winnerAdvancesToId", r.winnerAdvancesToId) || f("winnerSlot", r.winnerSlot) ||
         f("loserAdvancesToId", r.loserAdvancesToId) || f("loserSlot", r.loserSlot) ||
         f("winnerId", r.winnerId) || f("scoreA", r.scoreA) || f("scoreB", r.scoreB) ||
         liveFieldsOf(r, f);
}

template <RecordOf<PoolGenerationBaseline> R, class F>
bool fieldsOf(R& r, F&& f) {
  return f("poolCount", r.poolCount) || f("teamIds", r.teamIds) || f("poolSizes", r.poolSizes);
}

template <RecordOf<PoolLayoutEntry> R, class F>
bool fieldsOf(R& r, F&& f) {
  return f("id", r.id) || f("sortOrder", r.sortOrder) || f("teamIds", r.teamIds);
}

template <RecordOf<DivisionScheduleBaseline> R, class F>
bool fieldsOf(R& r, F&& f) {
  return f("poolCount", r.poolCount) || f("poolRoundCount", r.poolRoundCount) ||
         f("startTime", r.startTime) || f("warmupMinutes", r.warmupMinutes) ||
         f("gameMinutes", r.gameMinutes) || f("minimumRestMinutes", r.minimumRestMinutes) ||
         f("teamIds", r.teamIds) || f("pools", r.pools);
}

template <RecordOf<ScheduleGenerationBaseline> R, class F>
bool fieldsOf(R& r, F&& f) {
  return f("courtCount", r.courtCount) || f("divisions", r.divisions);
}

// A nested record is handed to f as one field; its own members are reached only when f walks the
// nested type's table in turn.
template <RecordOf<GenerationBaseline> R, class F>
bool fieldsOf(R& r, F&& f) {
  return f("pools", r.pools) || f("schedule", r.schedule);
}

// The tournament writer with a bulk handler sorts these fields by their C++ type, so changing a
// member's type can also change which path writes it.
template <RecordOf<Tournament> R, class F>
bool fieldsOf(R& t, F&& f) {
  return f("id", t.id) || f("name", t.name) || f("date", t.date) || f("location", t.location) ||
         f("courtCount", t.courtCount) || f("createdAt", t.createdAt) ||
         f("updatedAt", t.updatedAt) || f("divisions", t.divisions) || f("teams", t.teams) ||
         f("pools", t.pools) || f("poolMemberships", t.poolMemberships) ||
         f("matches", t.matches) || f("playoffMatches", t.playoffMatches) ||
         f("standingsDraws", t.standingsDraws) || f("generation", t.generation) ||
         f("courtsOutOfService", t.courtsOutOfService);
}

}  // namespace kovarra::record_fields
