// Starting a court board window: the tournament it follows, the store it
// reads (the desk's own, chosen the same way), and the board on the page.
import { mount } from "svelte";
import type { Core } from "../core/core";
import type { TournamentRepository } from "../storage/TournamentRepository";
import Board from "./Board.svelte";
import { BoardFollower } from "./BoardFollower.svelte";

/** Mounts the board of tournament `id` into `target` and starts following it. */
export async function startBoard(
  target: HTMLElement,
  core: Core,
  repository: TournamentRepository,
  id: string,
): Promise<BoardFollower> {
  const board = new BoardFollower(core, repository, id);
  document.documentElement.classList.add("board-window");
  mount(Board, { target, props: { board, close: () => window.close() } });
  await board.start();
  return board;
}
