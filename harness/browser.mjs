// The page in Debian's Chromium: serves a built site folder on a free port
// of 127.0.0.1 and opens it headless with Playwright, collecting every error
// and warning the page logs.
import { spawn, execFileSync } from "node:child_process";
import { createRequire } from "node:module";
import { fileURLToPath, pathToFileURL } from "node:url";
import { chromium } from "playwright-core";

const axe_script = createRequire(import.meta.url).resolve("axe-core/axe.min.js");

const serve = fileURLToPath(new URL("../web/serve.mjs", import.meta.url));

// Chromium from the CHROMIUM setting, else the one on PATH.
function chromium_path() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try {
    return execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
  } catch {
    throw new Error("no chromium on PATH (install Debian's chromium, or set CHROMIUM)");
  }
}

function start_server(site) {
  const server = spawn(process.execPath, [serve, site, "0"], { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((resolve, reject) => {
    server.on("error", reject);
    server.on("exit", (code) => reject(new Error(`the server ended with status ${code}`)));
    server.stdout.setEncoding("utf8");
    server.stdout.once("data", (line) => resolve({ server, address: line.trim() }));
  });
}

// Opens the site's page, at `scale` device pixels to a CSS pixel in a
// window of `viewport` CSS pixels (`touch`: a phone's touch screen); `errors`
// fills with what the page logs as an error or a warning. The page logs
// neither when all is well: Emscripten's runtime warns when it falls back
// (a .wasm served with the wrong type, say), and the program's standard
// error goes to console.warn.
// With `from_disk`, the page is opened as a file, as a visitor who
// double-clicks index.html opens it, and nothing is served. With `go` false
// nothing is opened yet: the caller goes to `address` itself.
export async function open_page(site, { scale = 1, from_disk = false, viewport = { width: 800, height: 700 },
                                        touch = false, go = true } = {}) {
  const { server, address } = from_disk ? { server: null, address: pathToFileURL(`${site}/index.html`).href }
                                        : await start_server(site);
  const browser = await chromium.launch({
    executablePath: chromium_path(),
    // This machine's network is closed: no background traffic, no GPU.
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
  const page = await browser.newPage({ viewport, deviceScaleFactor: scale, hasTouch: touch, isMobile: touch });
  const errors = [];
  page.on("console", (m) => {
    if (m.type() === "error" || m.type() === "warning") errors.push(`console ${m.type()}: ${m.text()}`);
  });
  page.on("pageerror", (e) => errors.push(`page error: ${e.message}`));
  page.on("requestfailed", (r) => errors.push(`request failed: ${r.url()}`));
  page.on("response", (r) => { if (r.status() >= 400) errors.push(`HTTP ${r.status()}: ${r.url()}`); });
  if (go) await page.goto(address);
  const close = async () => {
    await browser.close();
    server?.kill();
  };
  return { page, errors, address, close };
}

// Waits until the page has shown at least `n` frames; returns how many it has.
export async function frames_at_least(page, n, timeout = 60000) {
  await page.waitForFunction((n) => window.framesShown >= n, n, { timeout, polling: 20 });
  return page.evaluate(() => window.framesShown);
}

// What axe-core finds against WCAG 2.1 A and AA on the page as it is now, a
// line a violation, with the elements it names.
export async function accessibility_violations(page) {
  await page.addScriptTag({ path: axe_script });
  return page.evaluate(async () => {
    const found = await window.axe.run(document, {
      runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"] } });
    return found.violations.map((v) => `${v.id} (${v.help}): ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
  });
}

// What axe-core finds with every one of its rules, best practices and
// experimental rules included, a line a violation.
export async function every_rule_violations(page) {
  await page.addScriptTag({ path: axe_script });
  return page.evaluate(async () => {
    const rules = window.axe.getRules().map((r) => r.ruleId);
    const found = await window.axe.run(document, { runOnly: { type: "rule", values: rules } });
    return found.violations.map((v) => `${v.id} (${v.help}): ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
  });
}

// The contrast ratio of two colours "#rrggbb", as WCAG 2.1 defines it.
export function contrast(a, b) {
  const luminance = (hex) => {
    const [r, g, b] = [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16) / 255)
      .map((c) => (c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4));
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
  return (x + 0.05) / (y + 0.05);
}
