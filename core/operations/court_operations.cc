/*
 * Turns court desk requests into a changed copy of the tournament or a sentence saying why not.
 * Court requests first read a LiveDay from the tournament, check the request against it, then copy
 * the tournament and edit the one stored match or court list concerned. Check-in and results look
 * up their record directly. The tournament passed in is not modified: the caller gets a
 * DeskOutcome and applies it. An outcome without a tournament means nothing to store, whether it
 * carries an error, a notice or neither.
 */
#include "core/operations/court_operations.h"

#include <algorithm>
#include <cmath>

#include "core/engine/live_day.h"
#include "core/engine/ready_queue.h"
#include "core/engine/replan.h"
#include "core/model/dates.h"
#include "core/model/match_codes.h"
#include "core/model/match_state.h"
#include "core/operations/display.h"
#include "core/operations/playoff_operations.h"
#include "core/text/json_writer.h"

namespace kovarra {

namespace {

std::string courtText(double court) { return "Court " + formatJsNumber(court); }

DeskOutcome failed(std::string sentence) {
  DeskOutcome outcome;
  outcome.error = std::move(sentence);
  return outcome;
}

DeskOutcome changed(Tournament t, std::string notice) {
  DeskOutcome outcome;
  outcome.tournament = std::move(t);
  outcome.notice = std::move(notice);
  return outcome;
}

// The sentence for a court number the tournament does not have, or none.
std::optional<std::string> courtFault(const LiveDay& day, double court) {
  const double count = static_cast<double>(day.courts.size());
  // Passing this test is what lets callers cast the number to an index after subtracting 1. NaN,
  // infinities, 0 and fractions such as 2.5 all fail it.
  if (std::isfinite(court) && std::floor(court) == court && court >= 1 && court <= count) {
    return std::nullopt;
  }
  const std::string numbered = ": courts are numbered 1 to " + formatJsNumber(count) + ".";
  if (!std::isfinite(court)) return "Choose a court" + numbered;
  return "There is no court " + formatJsNumber(court) + numbered;
}

// Calls f on the stored record of a live-day match.
template <class F>
void withRecord(Tournament& t, const DayMatch& m, F&& f) {
  // The index counts into one of two lists depending on the kind of match. It is valid on a copy
  // only while that copy keeps both lists in the order the day was read from.
  if (m.playoff) {
    f(t.playoffMatches[m.index]);
  } else {
    f(t.matches[m.index]);
  }
}

// The first court in service without a match on deck: an empty one first,
// else the one whose match on court is expected to end first. 0 when none.
std::size_t firstFreeCourt(const LiveDay& day) {
  // Holds a court number counted from 1, which leaves 0 free to mean that none was found.
  std::size_t best = 0;
  double bestEnd = 0;
  for (std::size_t c = 0; c < day.courts.size(); ++c) {
    const CourtNow& court = day.courts[c];
    if (!court.inService || court.onDeck != kNone) continue;
    const double end = court.onCourt == kNone ? day.now : day.expectedEnd(court.onCourt);
    // The strict comparison keeps the lower number on a tie: with courts 1 and 3 both empty, court
    // 1 is taken.
    if (best == 0 || end < bestEnd) {
      best = c + 1;
      bestEnd = end;
    }
  }
  return best;
}

// Checks nothing itself. Callers must already know that the match is ready and the court is in
// service with nothing on deck. The match is an index into the day's list, the court a number from
// 1.
DeskOutcome send(const Tournament& t, const LiveDay& day, std::size_t match, std::size_t court) {
  Tournament next = t;
  const std::string instant = formatInstant(day.now);
  withRecord(next, day.matches[match], [&](auto& m) {
    m.liveCourtNumber = static_cast<double>(court);
    m.calledAt = instant;
    // A sent match is only on deck; startOnCourt writes the start time later.
    m.onCourtAt.reset();
  });
  return changed(std::move(next), "On deck at " + courtText(static_cast<double>(court)) + ".");
}

std::string matchesMoved(std::size_t moved) {
  return moved == 1 ? "1 match" : std::to_string(moved) + " matches";
}

}  // namespace

DeskOutcome sendNextReady(const Tournament& t, double now) {
  const LiveDay day = readLiveDay(t, now);
  const ReadyQueue queue = readyQueue(day);
  // Tested before the courts, so when both a match and a court are lacking the answer is about the
  // match.
  if (queue.ready.empty()) return failed("No match is ready to go on a court.");
  const std::size_t court = firstFreeCourt(day);
  if (court == 0) return failed("Every court in service already has a match on deck.");
  return send(t, day, queue.ready.front(), court);
}

DeskOutcome sendToCourt(const Tournament& t, double now, std::string_view matchId, double court) {
  const LiveDay day = readLiveDay(t, now);
  if (auto fault = courtFault(day, court)) return failed(*fault);
  const CourtNow& target = day.courts[static_cast<std::size_t>(court) - 1];
  if (!target.inService) return failed(courtText(court) + " is out of service.");
  if (target.onDeck != kNone) return failed(courtText(court) + " already has a match on deck.");
  const auto it = day.byId.find(matchId);
  if (it == day.byId.end()) return failed("That match no longer exists.");
  // The match was picked on a screen that may be out of date, so readiness is read again from the
  // tournament as it stands now.
  if (readinessOf(day, it->second) != Readiness::kReady) {
    return failed("That match is no longer ready to go on a court.");
  }
  return send(t, day, it->second, static_cast<std::size_t>(court));
}

DeskOutcome startOnCourt(const Tournament& t, double now, double court,
                         std::optional<double> startAt) {
  const LiveDay day = readLiveDay(t, now);
  if (auto fault = courtFault(day, court)) return failed(*fault);
  const CourtNow& target = day.courts[static_cast<std::size_t>(court) - 1];
  if (target.onDeck == kNone) return failed(courtText(court) + " has no match on deck.");
  // A court holds one match on court and one on deck. The second cannot move up until the first
  // has its result or is taken back.
  if (target.onCourt != kNone) {
    return failed(courtText(court) + " still has a match on court; enter its result first.");
  }
  const DayMatch& m = day.matches[target.onDeck];
  const double start = startAt.value_or(now);
  // A start equal to the call is accepted: called at 14:00, 14:00 passes and 13:59 is refused. A
  // match without a call time has nothing to compare with.
  if (!std::isfinite(start) || (m.calledAt && start < *m.calledAt)) {
    return failed("A match cannot go on court before it was called there.");
  }
  Tournament next = t;
  withRecord(next, m, [&](auto& record) { record.onCourtAt = formatInstant(start); });
  return changed(std::move(next), "On court at " + courtText(court) + ".");
}

DeskOutcome takeBack(const Tournament& t, std::string_view matchId) {
  // Only identifiers and states are used from this day and no time is written, so the function
  // takes no instant and reads the day at 0.
  const LiveDay day = readLiveDay(t, 0);
  const auto it = day.byId.find(matchId);
  if (it == day.byId.end() || (day.matches[it->second].state != MatchState::kOnDeck &&
                               day.matches[it->second].state != MatchState::kOnCourt)) {
    return failed("That match is not on a court or on deck.");
  }
  Tournament next = t;
  withRecord(next, day.matches[it->second], [](auto& m) { takeBackFromCourt(m); });
  return changed(std::move(next), "Back in the queue.");
}

DeskOutcome setCourtInService(const Tournament& t, double court, bool inService) {
  const LiveDay day = readLiveDay(t, 0);
  if (auto fault = courtFault(day, court)) return failed(*fault);
  const CourtNow& target = day.courts[static_cast<std::size_t>(court) - 1];
  // Asking for the state the court already has changes nothing and gives no notice. It also keeps
  // a closed court from being listed twice.
  if (target.inService == inService) return DeskOutcome{};
  Tournament next = t;
  std::vector<double> out = t.courtsOutOfService.value_or(std::vector<double>{});
  if (inService) {
    std::erase(out, court);
  } else {
    out.push_back(court);
    // Only the match on deck goes back to the queue; one already on court stays there and can be
    // finished.
    if (target.onDeck != kNone) {
      withRecord(next, day.matches[target.onDeck], [](auto& m) { takeBackFromCourt(m); });
    }
  }
  // Drops the list instead of storing an empty one, so closing a court and reopening it leaves the
  // record as it was before.
  if (out.empty()) {
    next.courtsOutOfService.reset();
  } else {
    next.courtsOutOfService = std::move(out);
  }
  return changed(std::move(next),
                 courtText(court) + (inService ? " is back in service." : " is out of service."));
}

DeskOutcome checkInTeam(const Tournament& t, double now, std::string_view teamId, bool present) {
  for (std::size_t i = 0; i < t.teams.size(); ++i) {
    const Team& team = t.teams[i];
    if (team.verbatim || team.id != teamId) continue;
    // A repeated check-in keeps the first arrival time, and a repeated undo does nothing.
    if (team.checkedInAt.has_value() == present) return DeskOutcome{};
    Tournament next = t;
    if (present) {
      next.teams[i].checkedInAt = formatInstant(now);
    } else {
      next.teams[i].checkedInAt.reset();
    }
    const std::string name = teamName(t, teamId);
    return changed(std::move(next),
                   present ? name + " is here." : name + " is no longer marked present.");
  }
  return failed("That team no longer exists.");
}

// Saves both scores of a pool or playoff match in one step. The returned drafts start as those
// passed in, so a refused entry hands them back unchanged.
CourtResult enterCourtResult(const Tournament& t, const PlayoffDrafts& drafts,
                             std::string_view matchId, std::string_view scoreA,
                             std::string_view scoreB, const DeskEnvironment& env) {
  CourtResult result{{}, drafts};
  // A pool match first, as the live day reads an identifier both kinds hold.
  const bool pool = std::any_of(t.matches.begin(), t.matches.end(), [&](const Match& m) {
    // A match without a type counts as a pool match.
    return !m.verbatim && m.id == matchId && (!m.matchType || *m.matchType == "pool");
  });
  const bool playoff =
      !pool && std::any_of(t.playoffMatches.begin(), t.playoffMatches.end(),
                           [&](const PlayoffMatch& m) { return !m.verbatim && m.id == matchId; });
  if (!pool && !playoff) {
    result.outcome.error = "That match no longer exists.";
    return result;
  }
  if (playoff) {
    PlayoffDrafts typed = drafts;
    // The typed scores go onto a copy, so the drafts already in the result stay as they were if
    // the save is refused.
    typed[std::string(matchId)] = PlayoffDraft{std::string(scoreA), std::string(scoreB)};
    PlayoffSave save = savePlayoff(t, typed, matchId, env.ids.nowMillis);
    result.outcome = std::move(save.outcome);
    if (result.outcome.tournament) result.playoffDrafts = std::move(save.drafts);
    return result;
  }
  const std::string message = poolScoreMessage(scoreA, scoreB);
  // Both boxes must be filled here, even when poolScoreMessage has no complaint about an empty
  // one.
  if (!message.empty() || scoreA.empty() || scoreB.empty()) {
    result.outcome.error =
        message.empty() ? "Enter two non-negative whole-number scores." : message;
    return result;
  }
  // Side A goes in as the draft already typed and side B as the box being typed now, so one call
  // sees both scores.
  PoolScoreSave save = savePoolScore(t, PoolScoreDraft{std::string(scoreA), "", ""}, drafts,
                                     matchId, ScoreSide::B, scoreB, env);
  result.playoffDrafts = std::move(save.playoffDrafts);
  if (save.tournament) {
    result.outcome = changed(std::move(*save.tournament), "Result saved.");
  }
  return result;
}

CodeLookup findMatchByCode(const Tournament& t, std::string_view typed) {
  const std::string code = normalizeMatchCode(typed);
  if (code.empty()) return {"", "Type a match code."};
  const MatchCodes codes(t);
  const std::string_view id = codes.matchWithCode(code);
  if (id.empty()) return {"", "No match has the code " + code + "."};
  // Gives back a string of its own, since codes ends with this call.
  return {std::string(id), ""};
}

std::optional<std::string> replanQuestion(const Tournament& t, double now) {
  const LiveDay day = readLiveDay(t, now);
  const Replan replan = replanFromNow(t, day);
  // A plan that fails or moves nothing needs no question. The command then runs directly and
  // reports the error or the notice itself.
  if (!replan.error.empty() || replan.moved == 0) return std::nullopt;
  std::string text = "Re-planning moves " + matchesMoved(replan.moved);
  for (const PlannedEnd& end : replan.ends) {
    // Names only divisions whose end shifts. An end going from 10:15 to 10:40 reads "ends at 10:40
    // AM instead of 10:15 AM"; without an earlier end the second half is left out.
    if (!end.after || end.before == end.after) continue;
    text += "; " + divisionName(t, t.divisions[end.division].id.value_or("")) + " ends at " +
            formatClockTimeMillis(*end.after);
    if (end.before) text += " instead of " + formatClockTimeMillis(*end.before);
  }
  return text + ".";
}

// Works out the plan afresh from the tournament and the instant it is given, without relying on
// the one behind the question.
DeskOutcome replanFromNowOperation(const Tournament& t, double now) {
  const LiveDay day = readLiveDay(t, now);
  Replan replan = replanFromNow(t, day);
  if (!replan.error.empty()) return failed(std::move(replan.error));
  if (replan.moved == 0) {
    DeskOutcome outcome;
    outcome.notice = "Re-planning moves no matches.";
    return outcome;
  }
  Tournament next = t;
  // Only the match list is taken from the plan; the rest of the copy, playoff matches included,
  // stays as it was.
  next.matches = std::move(replan.matches);
  return changed(std::move(next), "Re-planned from now: " + matchesMoved(replan.moved) + " moved.");
}

}  // namespace kovarra
