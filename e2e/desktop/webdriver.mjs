// A small W3C WebDriver client over fetch, enough to drive the desktop
// program through WebKitWebDriver: sessions, navigation, scripts and the
// window's size, and the windows of a session.

const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";
const REQUEST_TIMEOUT_MS = 90000;

export class WebDriverError extends Error {}

async function request(base, method, path, body) {
  const response = await fetch(`${base}${path}`, {
    method,
    headers: body === undefined ? {} : { "content-type": "application/json; charset=utf-8" },
    body: body === undefined ? undefined : JSON.stringify(body),
    // A driver that stopped answering fails the step instead of hanging it.
    signal: AbortSignal.timeout(REQUEST_TIMEOUT_MS),
  });
  const text = await response.text();
  let json;
  try {
    json = JSON.parse(text);
  } catch {
    throw new WebDriverError(`${method} ${path}: ${response.status} ${text.slice(0, 200)}`);
  }
  if (!response.ok) {
    const { error, message } = json.value ?? {};
    throw new WebDriverError(`${method} ${path}: ${error ?? response.status}: ${message ?? text}`);
  }
  return json.value;
}

export class Session {
  #base;

  constructor(base, id) {
    this.#base = `${base}/session/${id}`;
    this.id = id;
  }

  navigate(url) {
    return request(this.#base, "POST", "/url", { url });
  }

  url() {
    return request(this.#base, "GET", "/url");
  }

  title() {
    return request(this.#base, "GET", "/title");
  }

  /** Runs a function body in the page; its return value (or awaited promise) comes back. */
  execute(script, ...args) {
    return request(this.#base, "POST", "/execute/sync", { script, args });
  }

  /** Runs an async function body: { value } when it settles, { failure, name } when it fails. */
  async evaluate(body, ...args) {
    const script = `
      const done = arguments[arguments.length - 1];
      const args = Array.prototype.slice.call(arguments, 0, -1);
      (async (...args) => { ${body} })(...args).then(
        (value) => done({ value: value === undefined ? null : value }),
        (error) => done({ failure: error instanceof Error ? error.message : String(error),
                          name: error?.name ?? null }));`;
    return request(this.#base, "POST", "/execute/async", { script, args });
  }

  /** Runs an async function body and returns its value; a rejection throws. */
  async run(body, ...args) {
    const outcome = await this.evaluate(body, ...args);
    if ("failure" in outcome) throw new WebDriverError(`page: ${outcome.failure}`);
    return outcome.value;
  }

  /** Opens another window of the program; answers its handle. */
  async newWindow() {
    const { handle } = await request(this.#base, "POST", "/window/new", { type: "window" });
    return handle;
  }

  /** The handle of the window the session drives now. */
  windowHandle() {
    return request(this.#base, "GET", "/window");
  }

  /** The handles of every window the session can drive. */
  windowHandles() {
    return request(this.#base, "GET", "/window/handles");
  }

  /** Drives the window `handle` from now on. */
  switchToWindow(handle) {
    return request(this.#base, "POST", "/window", { handle });
  }

  setTimeouts(timeouts) {
    return request(this.#base, "POST", "/timeouts", timeouts);
  }

  windowRect() {
    return request(this.#base, "GET", "/window/rect");
  }

  setWindowRect(rect) {
    return request(this.#base, "POST", "/window/rect", rect);
  }

  async findElement(css) {
    const found = await request(this.#base, "POST", "/element", {
      using: "css selector",
      value: css,
    });
    return found[ELEMENT];
  }

  /** Types `text` into an element; for a file chooser, the path of the file to choose. */
  sendKeys(element, text) {
    return request(this.#base, "POST", `/element/${element}/value`, { text });
  }

  /** The text of the open question (alert or confirm); throws when none is open. */
  alertText() {
    return request(this.#base, "GET", "/alert/text");
  }

  /** Answers the open question with yes. */
  acceptAlert() {
    return request(this.#base, "POST", "/alert/accept", {});
  }

  elementText(element) {
    return request(this.#base, "GET", `/element/${element}/text`);
  }

  /** Polls `body` (an async function body) until it returns a value other than null. */
  async waitFor(body, { timeoutMs = 20000, intervalMs = 50, what = body } = {}) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const value = await this.run(body);
      if (value !== null && value !== undefined) return value;
      if (Date.now() > deadline) throw new WebDriverError(`timed out waiting for ${what}`);
      await new Promise((resolve) => setTimeout(resolve, intervalMs));
    }
  }

  close() {
    return request(this.#base, "DELETE", "");
  }
}

export class WebDriver {
  constructor(base) {
    this.base = base;
  }

  async ready() {
    try {
      const status = await request(this.base, "GET", "/status");
      return status?.ready === true;
    } catch {
      return false;
    }
  }

  /** Starts `binary` with `args` under automation and opens a session on it. */
  async newSession(binary, args) {
    const value = await request(this.base, "POST", "/session", {
      capabilities: {
        alwaysMatch: { "webkitgtk:browserOptions": { binary, args } },
      },
    });
    return new Session(this.base, value.sessionId);
  }
}
