// What the pools, schedule, results, standings and playoffs screens show.
// Each screen decides a plain struct of what it shows (every label and
// sentence, the rows and cards in order, the formatted times, scores and
// differentials, and which control runs which command) and writes it as JSON
// for the interface to render; the interface adds only layout.
#pragma once

#include "core/operations/playoffs_view.h"
#include "core/operations/pools_view.h"
#include "core/operations/results_view.h"
#include "core/operations/schedule_view.h"
#include "core/operations/standings_view.h"
