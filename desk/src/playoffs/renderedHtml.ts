// Reading the server-rendered markup of a screen in tests: the score boxes,
// headings and buttons a person (or an end-to-end driver) would find.

function text(markup: string): string {
  return markup
    .replace(/<!--[\s\S]*?-->/g, "")
    .replace(/<[^>]+>/g, " ")
    .replace(/\s+/g, " ")
    .trim();
}

function attributes(tag: string): Record<string, string> {
  return Object.fromEntries([...tag.matchAll(/([\w-]+)="([^"]*)"/g)].map((m) => [m[1], m[2]]));
}

/** Each input's accessible label and value, in document order. */
export function scoreBoxes(html: string): { label: string; value: string }[] {
  return [...html.matchAll(/<input\b[^>]*>/g)].map((m) => {
    const a = attributes(m[0]);
    return { label: a["aria-label"] ?? "", value: a["value"] ?? "" };
  });
}

/** The texts of the headings of this level, in document order. */
export function headings(html: string, level: number): string[] {
  const pattern = new RegExp(`<h${level}\\b[^>]*>([\\s\\S]*?)</h${level}>`, "g");
  return [...html.matchAll(pattern)].map((m) => text(m[1] ?? ""));
}

/** The texts of the buttons, in document order. */
export function buttons(html: string): string[] {
  return [...html.matchAll(/<button\b[^>]*>([\s\S]*?)<\/button>/g)].map((m) => text(m[1] ?? ""));
}

/** The page's text without markup. */
export function pageText(html: string): string {
  return text(html);
}
