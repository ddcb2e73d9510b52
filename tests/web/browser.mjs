// The page in Debian's Chromium: serves a built site folder on a free port
// of 127.0.0.1 and opens it headless with Playwright, collecting every error
// and warning the page logs.
import { spawn, execFileSync } from "node:child_process";
import { fileURLToPath, pathToFileURL } from "node:url";
import { chromium } from "playwright-core";

const serve = fileURLToPath(new URL("../../web/serve.mjs", import.meta.url));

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

// Opens the site's page, at `scale` device pixels to a CSS pixel; `errors`
// fills with what the page logs as an error or a warning. The page logs
// neither when all is well: Emscripten's runtime warns when it falls back
// (a .wasm served with the wrong type, say), and the program's standard
// error goes to console.warn.
// With `from_disk`, the page is opened as a file, as a visitor who
// double-clicks index.html opens it, and nothing is served.
export async function open_page(site, scale = 1, from_disk = false) {
  const { server, address } = from_disk ? { server: null, address: pathToFileURL(`${site}/index.html`).href }
                                        : await start_server(site);
  const browser = await chromium.launch({
    executablePath: chromium_path(),
    // This machine's network is closed: no background traffic, no GPU.
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
  const page = await browser.newPage({ viewport: { width: 800, height: 700 }, deviceScaleFactor: scale });
  const errors = [];
  page.on("console", (m) => {
    if (m.type() === "error" || m.type() === "warning") errors.push(`console ${m.type()}: ${m.text()}`);
  });
  page.on("pageerror", (e) => errors.push(`page error: ${e.message}`));
  page.on("requestfailed", (r) => errors.push(`request failed: ${r.url()}`));
  page.on("response", (r) => { if (r.status() >= 400) errors.push(`HTTP ${r.status()}: ${r.url()}`); });
  await page.goto(address);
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
