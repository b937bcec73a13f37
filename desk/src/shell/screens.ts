// Which screen each section shows. A section without a screen here shows an
// empty panel.
import type { Component } from "svelte";
import type { Desk } from "../state/desk.svelte";

export interface ScreenProps {
  desk: Desk;
  narrow: boolean;
}

export const SECTION_SCREENS: Partial<Record<string, Component<ScreenProps>>> = {};
