// What the setup screens show, written as JSON for the interface: the home
// screen's tournament cards, the overview's figures, workflow and generation
// status, the context bar's chooser, count and actions, the division cards
// with the current division's settings, and the team rows with their
// positions and pools. Every order, count and text the screens show is
// decided here; the interface only lays it out.
#pragma once

#include <string>
#include <vector>

#include "core/model/records.h"
#include "core/operations/desk_session.h"
#include "core/text/json_writer.h"

namespace kovarra {

// A position in a list, from 1, as at least two digits: "01", "12", "100".
std::string twoDigitPosition(std::size_t position);

// The home screen's cards, one per tournament in the list's order:
// {id, date, name, location, divisions, teams, courts}.
void writeHomeCards(JsonWriter& w, const std::vector<Tournament>& tournaments);

// The overview: {name, location, date, figures, workflow, status}; status is
// null while the tournament has no pool.
void writeOverview(JsonWriter& w, const Tournament& t);

// The context bar of the session's section: {shown, filter, options, count,
// nextStep, poolActions, poolAction (the pools action's button text on the
// pools screen), bracketRegeneration, regenerate (the playoffs screen's
// regenerate button, or null), exportButton}.
// REQUIRES: session.isOpen().
void writeContextBar(JsonWriter& w, const DeskSession& session);

// The divisions screen: {cards, nextButton, importLabel, firstDivision}, the
// cards in start-time order; the current division's card carries its
// settings; firstDivision (heading, hint, importText) only while there is no
// division. REQUIRES: session.isOpen().
void writeDivisionsView(JsonWriter& w, const DeskSession& session);

// The teams screen: {panel, allDivisionsMode, tournamentHasTeams, toolbar,
// emptyPanel, importLabel, addFirstLabel, addInAll, moveHint, groups, count,
// rows, moveOptions}.
// REQUIRES: session.isOpen().
void writeTeamsView(JsonWriter& w, const DeskSession& session);

}  // namespace kovarra
