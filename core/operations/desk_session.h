// DeskSession holds one window's open tournament and the desk state the
// rules depend on: the current section, the division filter (and from them
// all-divisions mode, the current division and the division scope), the
// schedule display, and the typed but unsaved pool and playoff scores. The interface sends it
// commands (see session_commands.h) and renders from its snapshots; it never
// edits the record itself.
#pragma once

#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/model/record_text_cache.h"
#include "core/model/records.h"
#include "core/operations/desk_outcome.h"
#include "core/operations/play_operations.h"
#include "core/operations/playoff_operations.h"

namespace kovarra {

// The sections whose screens follow the division filter.
bool isDivisionFilteredSection(std::string_view section);

class DeskSession {
 public:
  explicit DeskSession(DeskEnvironment env);

  // Opens a stored tournament: its generation baselines are completed, its
  // first stored division selected, the overview shown. True when completing
  // the baselines changed the record, which must then be saved once.
  bool open(Tournament stored);
  // Closes the open tournament: the section, division filter, schedule
  // display and every score draft start afresh.
  void close();

  bool isOpen() const { return open_.has_value(); }
  // REQUIRES: isOpen().
  const Tournament& tournament() const { return *open_; }
  // Makes `t` the open tournament (after an operation changed it).
  // REQUIRES: isOpen().
  void replace(Tournament t) { open_ = std::move(t); }
  // Stamps the open tournament's updatedAt with `nowMillis` (every save).
  void stamp(double nowMillis);
  // Keeps a copy of the open tournament as it is now, for a save that is
  // written out later; copies are handed back oldest first.
  void hold();
  std::optional<Tournament> takeHeld();

  // The open tournament's canonical compact JSON, written through the
  // session's text cache (see record_text_cache.h), and its parts; both
  // valid until the next call or until the session opens or closes.
  // REQUIRES: isOpen().
  std::string_view snapshotText() const { return snapshotCache_.write(*open_); }
  std::span<const TextPart> snapshotParts() const { return snapshotCache_.parts(); }

  const std::string& section() const { return section_; }
  const std::string& divisionFilter() const { return divisionFilter_; }
  const std::string& scheduleDisplay() const { return scheduleDisplay_; }
  void setScheduleDisplay(std::string display) { scheduleDisplay_ = std::move(display); }

  // Moves to a section: a division-filtered section starts in all-divisions
  // mode; any other leaves "all" for the first stored division.
  void navigateTo(std::string_view section);
  // Sets the division filter ("all", a division id, or empty).
  void selectDivision(std::string_view filter);

  bool allDivisionsMode() const;
  // The division the filter names, else the first stored one; none without
  // divisions.
  const Division* currentDivision() const;
  // Every division in stored order in all-divisions mode, else the current
  // division alone.
  DivisionScope divisionScope() const;

  PlayoffDrafts& drafts() { return drafts_; }
  const PlayoffDrafts& drafts() const { return drafts_; }
  PoolScoreDrafts& poolDrafts() { return poolDrafts_; }
  const PoolScoreDrafts& poolDrafts() const { return poolDrafts_; }

  DeskEnvironment& environment() { return env_; }
  const DeskEnvironment& environment() const { return env_; }

 private:
  DeskEnvironment env_;
  std::optional<Tournament> open_;
  std::string section_ = "overview";
  std::string divisionFilter_;
  std::string scheduleDisplay_ = "scheduled";
  PlayoffDrafts drafts_;
  PoolScoreDrafts poolDrafts_;
  std::deque<Tournament> held_;
  // The texts of the last snapshot: what a snapshot keeps, never the record.
  mutable RecordTextCache snapshotCache_;
};

}  // namespace kovarra
