// A stand-in for the desktop program's bridge in interface tests: it records
// every command and answers from a script of replies. (The real bridge and
// database are exercised end to end in e2e/desktop.)
import type { SqlBridge } from "./sqlBridge";

export interface BridgeCall {
  command: string;
  args: Record<string, unknown>;
}

export type Answer = (call: BridgeCall) => unknown;

export class TestBridge implements SqlBridge {
  readonly calls: BridgeCall[] = [];
  #answer: Answer;

  constructor(answer: Answer = defaultAnswer) {
    this.#answer = answer;
  }

  async call(command: string, args: Record<string, unknown> = {}): Promise<unknown> {
    const call = { command, args: structuredClone(args) };
    this.calls.push(call);
    await Promise.resolve();
    return this.#answer(call);
  }

  /** The calls after the database was loaded. */
  get statements(): BridgeCall[] {
    return this.calls.filter((c) => c.command !== "plugin:sql|load");
  }
}

/** load answers its name, execute one row changed, select no rows. */
export function defaultAnswer({ command, args }: BridgeCall): unknown {
  switch (command) {
    case "plugin:sql|load":
      return args.db;
    case "plugin:sql|execute":
      return [1, 0];
    case "plugin:sql|select":
      return [];
    default:
      throw new Error(`command ${command} is not allowed`);
  }
}
