// The settings fields of the current division's card and how a field's text
// is applied. The core stores what it decides from the text (at least 1
// pool, 0 for an emptied minute field); the field then shows what was stored.
import type { Desk } from "../state/desk.svelte";
import type { DivisionSettingsView } from "../core/views/divisions_view";

export type SettingField = Exclude<keyof DivisionSettingsView, "poolCountMax" | "poolRoundHint">;

export interface NumberSetting {
  field: Exclude<SettingField, "startTime">;
  label: string;
  min: number;
  /** The suggested most: the division's team count (or 1) for the pools. */
  max?: (settings: DivisionSettingsView) => number;
}

export const START_TIME_LABEL = "Start time";

export const NUMBER_SETTINGS: readonly NumberSetting[] = [
  { field: "warmupMinutes", label: "Warm-up minutes", min: 0 },
  { field: "gameMinutes", label: "Game minutes", min: 1 },
  { field: "minimumRestMinutes", label: "Minimum rest minutes", min: 0 },
  { field: "poolCount", label: "Number of pools", min: 1, max: (s) => s.poolCountMax },
  { field: "poolRoundCount", label: "Pool-play rounds", min: 1 },
  { field: "playoffTeamCount", label: "Playoff teams", min: 1 },
];

/** A stored setting as its field shows it. */
export function settingText(settings: DivisionSettingsView, field: SettingField): string {
  const value = settings[field];
  return value === null ? "" : String(value);
}

/**
 * Applies a field's text to the current division and returns the text the
 * field should now show: the value the core stored.
 */
export function applySetting(desk: Desk, field: SettingField, text: string): string {
  desk.run("changeDivisionSetting", { field, value: text });
  const current = desk.read("divisions")?.cards.find((card) => card.current);
  return current?.settings ? settingText(current.settings, field) : text;
}
