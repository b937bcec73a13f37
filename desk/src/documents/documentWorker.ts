// The documents worker: makes printed documents off the interface thread, so
// a large event's score sheets never freeze the desk. It loads its own copy
// of the core and the font pack once, opens the tournament it is sent in its
// own session with the desk's section and division filter, and answers with
// the document's bytes. A font pack that cannot be read answers the core's
// font sentence to every request.
import createKovarraCore, {
  type KovarraCoreModule,
  type NativeSession,
} from "../core/generated/kovarra-core.mjs";
import wasmUrl from "../core/generated/kovarra-core.wasm?url";
import type { SetupSentences } from "../core/commands";
import type { DocumentReply, DocumentRequest } from "./documentMessages";
import { loadFontPack } from "./fonts";

let ready: Promise<{ session: NativeSession; fontFailure: string }> | undefined;

async function start(): Promise<{ session: NativeSession; fontFailure: string }> {
  const core: KovarraCoreModule = await createKovarraCore({ locateFile: () => wasmUrl });
  const session = new core.Session();
  let fontFailure = "";
  try {
    fontFailure = session.loadDocumentFonts(await loadFontPack());
  } catch {
    const sentences = JSON.parse(session.run("setupSentences", "{}")) as { data: SetupSentences };
    fontFailure = sentences.data.fontFailed;
  }
  return { session, fontFailure };
}

function make(request: DocumentRequest, session: NativeSession): DocumentReply {
  const opened = JSON.parse(session.run("open", `{"tournament":${request.tournament}}`)) as {
    error: string;
  };
  if (opened.error)
    return { id: request.id, bytes: null, fileName: "", notice: "", error: opened.error };
  session.run("navigateTo", JSON.stringify({ section: request.section }));
  session.run("selectDivision", JSON.stringify({ divisionId: request.divisionFilter }));
  return { id: request.id, ...session.document(request.name, JSON.stringify(request.args)) };
}

self.onmessage = async (event: MessageEvent<DocumentRequest>) => {
  const request = event.data;
  let reply: DocumentReply;
  try {
    ready ??= start();
    const { session, fontFailure } = await ready;
    reply = fontFailure
      ? { id: request.id, bytes: null, fileName: "", notice: "", error: fontFailure }
      : make(request, session);
  } catch {
    reply = { id: request.id, bytes: null, fileName: "", notice: "", error: "" };
  }
  const transfer = reply.bytes ? [reply.bytes.buffer] : [];
  (self as unknown as Worker).postMessage(reply, transfer);
};
