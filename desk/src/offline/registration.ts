// Starting the offline cache worker ("/sw.js") in the web edition. Only a
// page served by a web server, outside the desktop program, in a browser
// with offline workers registers it, once the page has loaded, for the scope
// "/" and without the browser's download cache for worker updates. A failed
// registration is ignored: the desk then works only while online.
//
// The page also answers the worker's question of which build it runs (the
// build written into the page's meta element "kovarra-build"), so that the
// files of its build are kept until it is reloaded, and it learns when a
// worker of another build has taken over: a new version is then ready.

export const WORKER_URL = "/sw.js";
export const WORKER_SCOPE = "/";

/** What decides whether the worker is started. */
export interface RegistrationPlace {
  /** The desktop program's bridge is present. */
  desktop: boolean;
  /** The page's protocol, such as "https:". */
  protocol: string;
  /** The browser offers offline workers. */
  workersSupported: boolean;
}

/** True only in the web edition served by a web server in a browser with offline workers. */
export function shouldRegister(place: RegistrationPlace): boolean {
  const served = place.protocol === "http:" || place.protocol === "https:";
  return !place.desktop && served && place.workersSupported;
}

/** The build this page runs ("" when the page carries none, as in development). */
export function pageBuild(doc: Document = document): string {
  const meta = doc.querySelector<HTMLMetaElement>('meta[name="kovarra-build"]');
  return meta?.content ?? "";
}

/** Asks a worker which build it carries; null when it does not answer. */
function workerBuild(worker: ServiceWorker, timeoutMs = 3000): Promise<string | null> {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    const timer = setTimeout(() => resolve(null), timeoutMs);
    channel.port1.onmessage = (message: MessageEvent<{ build?: unknown }>) => {
      clearTimeout(timer);
      resolve(typeof message.data?.build === "string" ? message.data.build : null);
    };
    worker.postMessage({ type: "kovarra:worker-build" }, [channel.port2]);
  });
}

function afterLoad(start: () => void): void {
  if (document.readyState === "complete") start();
  else window.addEventListener("load", start, { once: true });
}

/**
 * Registers the worker after the page has loaded when `shouldRegister` says
 * so; calls `onNewVersion` when a worker of another build takes over.
 */
export function startOfflineWorker(desktop: boolean, onNewVersion: () => void): void {
  const place = {
    desktop,
    protocol: location.protocol,
    workersSupported: "serviceWorker" in navigator,
  };
  if (!shouldRegister(place)) return;
  const workers = navigator.serviceWorker;
  const build = pageBuild();

  workers.addEventListener("message", (event: MessageEvent<{ type?: unknown }>) => {
    if (event.data?.type === "kovarra:which-build" && event.ports[0]) {
      event.ports[0].postMessage({ build });
    }
  });
  workers.startMessages();

  workers.addEventListener("controllerchange", () => {
    const controller = workers.controller;
    if (!controller || !build) return;
    void workerBuild(controller).then((other) => {
      if (other !== null && other !== build) onNewVersion();
    });
  });

  afterLoad(() => {
    workers
      .register(WORKER_URL, { scope: WORKER_SCOPE, updateViaCache: "none" })
      .then(() => workers.controller?.postMessage({ type: "kovarra:page-started" }))
      .catch(() => {
        // Ignored: without the worker the desk works while online.
      });
  });
}
