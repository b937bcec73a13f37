// Which screen each section shows. A section without a screen here shows an
// empty panel.
import type { Component } from "svelte";
import type { Desk } from "../state/desk.svelte";
import OverviewScreen from "../setup/OverviewScreen.svelte";
import DivisionsScreen from "../setup/DivisionsScreen.svelte";
import TeamsScreen from "../setup/TeamsScreen.svelte";
import PoolsScreen from "../pools/PoolsScreen.svelte";
import ScheduleScreen from "../schedule/ScheduleScreen.svelte";
import CourtsScreen from "../courts/CourtsScreen.svelte";
import ResultsScreen from "../results/ResultsScreen.svelte";
import ScoreSheetsScreen from "../sheets/ScoreSheetsScreen.svelte";
import StandingsScreen from "../standings/StandingsScreen.svelte";
import PlayoffsScreen from "../playoffs/PlayoffsScreen.svelte";
import PodiumsScreen from "../podiums/PodiumsScreen.svelte";
import ExportScreen from "../backup/ExportScreen.svelte";

export interface ScreenProps {
  desk: Desk;
  narrow: boolean;
}

export const SECTION_SCREENS: Partial<Record<string, Component<ScreenProps>>> = {
  overview: OverviewScreen,
  divisions: DivisionsScreen,
  teams: TeamsScreen,
  pools: PoolsScreen,
  schedule: ScheduleScreen,
  courts: CourtsScreen,
  sheets: ScoreSheetsScreen,
  results: ResultsScreen,
  standings: StandingsScreen,
  playoffs: PlayoffsScreen,
  podiums: PodiumsScreen,
  export: ExportScreen,
};
