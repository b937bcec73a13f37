// The parts many of the core's views share (core/operations/view_writing.h
// writes them): a button that runs a command, an empty-state panel, and a
// choice of a picker.

/** A button a core view offers: what it says and the command it runs. */
export interface ViewButton {
  label: string;
  command: string;
  /** The command's arguments, as they cross to the core. */
  args: Record<string, unknown>;
  primary: boolean;
}

/** An empty-state panel as a core view describes it. */
export interface PanelView {
  icon: string;
  heading: string;
  text: string;
  buttons: ViewButton[];
}

/** One choice of a picker a view fills: the value it stands for and what it says. */
export interface ViewOption {
  value: string;
  label: string;
}
