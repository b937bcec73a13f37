// The overview screen: the tournament's name, place and date, its four
// figures, the six steps of the day with the ones already done marked, and
// the generation status (the pool and schedule changes waiting to be
// generated), which is absent while the tournament has no pool.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/model/records.h"
#include "core/operations/courts_view.h"
#include "core/text/json_writer.h"

namespace kovarra {

struct OverviewFigure {
  std::string label;  // "DIVISIONS"
  double value = 0;
};

struct WorkflowLine {
  double step = 0;  // from 1
  std::string label;
  std::string section;
  bool done = false;
  std::string mark;  // "✓" when done, else the step number
};

// A change waiting to be generated, under its scope ("Pools", "Schedule").
struct GenerationReason {
  std::string scope;
  std::string id;
  std::string heading;  // "<scope>: <title>"
  std::string detail;
};

struct GenerationStatus {
  std::vector<GenerationReason> reasons;  // pool reasons, then schedule reasons
  std::string empty;                      // the sentence shown when there is none
};

struct OverviewView {
  std::string name;
  std::string location;  // "<location> ·", or empty
  std::string date;      // "May 3, 2025"
  std::vector<OverviewFigure> figures;
  std::vector<WorkflowLine> workflow;
  std::optional<GenerationStatus> status;
  std::optional<FinishView> finish;  // the projected finish, when the command gives it
};

// What the overview shows of the tournament.
OverviewView overviewView(const Tournament& t);

// {name, location, date, figures, workflow, status, finish?}; status is
// null when absent; finish is written only when present.
void writeOverviewView(JsonWriter& w, const OverviewView& view);

}  // namespace kovarra
