// The two instruction files a static web host reads beside the site:
// "_redirects" (one rule a line: from, to, optional status; "#" starts a
// comment) and "_headers" (a path line, then indented "Name: value" lines for
// the responses of that path). A "*" at the end of a path matches any rest;
// in a redirect's target ":splat" stands for what it matched.

function matches(pattern, path) {
  if (pattern.endsWith("*")) return path.startsWith(pattern.slice(0, -1));
  return pattern === path;
}

function splatOf(pattern, path) {
  return pattern.endsWith("*") ? path.slice(pattern.length - 1) : "";
}

/** Reads "_redirects" text into [{ from, to, status }] (status 301 when not given). */
export function parseRedirects(text) {
  const rules = [];
  for (const [index, raw] of text.split(/\r?\n/).entries()) {
    const line = raw.replace(/#.*/, "").trim();
    if (!line) continue;
    const [from, to, status = "301", ...rest] = line.split(/\s+/);
    const code = Number(status.replace(/!$/, ""));
    if (!to || rest.length > 0 || !from.startsWith("/") || !Number.isInteger(code)) {
      throw new Error(`_redirects line ${index + 1} is not "from to [status]": ${raw}`);
    }
    rules.push({ from, to, status: code });
  }
  return rules;
}

/** Reads "_headers" text into [{ pattern, headers: [[name, value]] }]. */
export function parseHeaders(text) {
  const blocks = [];
  for (const [index, raw] of text.split(/\r?\n/).entries()) {
    if (!raw.trim() || raw.trim().startsWith("#")) continue;
    if (!/^\s/.test(raw)) {
      blocks.push({ pattern: raw.trim(), headers: [] });
      continue;
    }
    const colon = raw.indexOf(":");
    const block = blocks.at(-1);
    if (!block || colon < 0) {
      throw new Error(`_headers line ${index + 1} is not "  Name: value" under a path: ${raw}`);
    }
    block.headers.push([raw.slice(0, colon).trim(), raw.slice(colon + 1).trim()]);
  }
  return blocks;
}

/** The first redirect rule for `path` as { to, status }, or null. */
export function redirectFor(rules, path) {
  for (const rule of rules) {
    if (matches(rule.from, path)) {
      return { to: rule.to.replace(":splat", splatOf(rule.from, path)), status: rule.status };
    }
  }
  return null;
}

/** Every header that "_headers" sets for `path`, in order. */
export function headersFor(blocks, path) {
  return blocks.filter((block) => matches(block.pattern, path)).flatMap((block) => block.headers);
}
