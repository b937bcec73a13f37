/*
 * Keeps the open record, the section and the division filter in step, and derives the division
 * scope from the last two. Opening or closing resets these and clears the snapshot cache.
 * Divisions marked verbatim or lacking an identifier are skipped wherever one is chosen or listed.
 */
#include "core/operations/desk_session.h"

#include <array>

#include "core/engine/baselines.h"
#include "core/model/dates.h"

namespace kovarra {

bool isDivisionFilteredSection(std::string_view section) {
  static constexpr std::array<std::string_view, 8> kSections = {
      "teams", "pools", "schedule", "courts", "sheets", "results", "standings", "playoffs"};
  for (std::string_view s : kSections) {
    if (s == section) return true;
  }
  return false;
}

DeskSession::DeskSession(DeskEnvironment env) : env_(std::move(env)) {}

namespace {

std::string firstDivisionId(const Tournament& t) {
  for (const Division& d : t.divisions) {
    if (!d.verbatim && d.id) return *d.id;
  }
  return "";
}

}  // namespace

// The record is stored before a division is selected, because the selection reads it from open_.
bool DeskSession::open(Tournament stored) {
  CompletedBaselines completed = ensureGenerationBaselines(std::move(stored));
  open_ = std::move(completed.tournament);
  snapshotCache_.clear();
  selectDivision(firstDivisionId(*open_));
  scheduleDisplay_ = "scheduled";
  section_ = "overview";
  return completed.changed;
}

// Copies in held_ are kept, so a save still to be written can be taken after closing.
void DeskSession::close() {
  open_.reset();
  snapshotCache_.clear();
  section_ = "overview";
  divisionFilter_.clear();
  scheduleDisplay_ = "scheduled";
  drafts_.clear();
  poolDrafts_.clear();
}

void DeskSession::stamp(double nowMillis) {
  if (open_) open_->updatedAt = formatInstant(nowMillis);
}

void DeskSession::hold() {
  if (open_) held_.push_back(*open_);
}

std::optional<Tournament> DeskSession::takeHeld() {
  if (held_.empty()) return std::nullopt;
  Tournament t = std::move(held_.front());
  held_.pop_front();
  return t;
}

// Entering a filtered section discards an earlier choice of division; elsewhere a specific choice
// survives and only "all" is replaced.
void DeskSession::navigateTo(std::string_view section) {
  section_ = std::string(section);
  if (isDivisionFilteredSection(section)) {
    divisionFilter_ = "all";
  } else if (divisionFilter_ == "all") {
    divisionFilter_ = open_ ? firstDivisionId(*open_) : "";
  }
}

void DeskSession::selectDivision(std::string_view filter) { divisionFilter_ = std::string(filter); }

bool DeskSession::allDivisionsMode() const {
  return divisionFilter_ == "all" && isDivisionFilteredSection(section_);
}

// The pointer leads into the open record and lasts only until that is replaced or closed. An
// unknown identifier falls back to the first usable division.
const Division* DeskSession::currentDivision() const {
  if (!open_) return nullptr;
  const Division* first = nullptr;
  for (const Division& d : open_->divisions) {
    if (d.verbatim || !d.id) continue;
    if (!first) first = &d;
    if (divisionFilter_ != "all" && *d.id == divisionFilter_) return &d;
  }
  return first;
}

DivisionScope DeskSession::divisionScope() const {
  DivisionScope scope;
  scope.allDivisionsMode = allDivisionsMode();
  if (!open_) return scope;
  if (scope.allDivisionsMode) {
    for (const Division& d : open_->divisions) {
      if (!d.verbatim && d.id) scope.divisionIds.push_back(*d.id);
    }
  } else if (const Division* d = currentDivision()) {
    // currentDivision returns only divisions with an identifier, so this dereference holds.
    scope.divisionIds.push_back(*d->id);
  }
  return scope;
}

}  // namespace kovarra
