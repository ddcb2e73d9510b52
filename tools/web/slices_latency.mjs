// Measures the slice explorer as a visitor uses it, in Debian's headless
// Chromium: from an arrow key moving an endpoint of the grid's longest line
// to the next frame the browser shows with the new picture, over 200 moves
// (one cell out and back), with the median and the spread; the key's own
// handler, and a whole press with the address it writes; and what the page
// loads.
//
// usage: node slices_latency.mjs SITE-DIR
import { statSync } from "node:fs";
import { open_page } from "../../harness/browser.mjs";

const [site] = process.argv.slice(2);
if (!site) {
  console.error("usage: node slices_latency.mjs SITE-DIR");
  process.exit(2);
}
const { page, errors, address, close } = await open_page(site);
try {
  await page.goto(`${address}slices.html#0,0,39,24`);
  await page.waitForFunction(() => window.explorerReady === true);
  const times = await page.evaluate(async () => {
    const handle = document.getElementById("end1");
    handle.focus();
    const next_frame = () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
    const times = [];
    for (let i = 0; i < 200; i++) {
      await next_frame();
      const t0 = performance.now();
      handle.dispatchEvent(new KeyboardEvent("keydown", { key: i % 2 ? "ArrowRight" : "ArrowLeft", bubbles: true }));
      await new Promise((done) => requestAnimationFrame(done));  // the frame that shows it
      times.push(performance.now() - t0);
    }
    return times.sort((a, b) => a - b);
  });
  const at = (f) => times[Math.floor(f * (times.length - 1))].toFixed(2);
  console.log(`move to picture: median ${at(0.5)} ms (10 % ${at(0.1)}, 90 % ${at(0.9)}, max ${at(1)}) over ${times.length} moves`);
  // The key's own work, done before the browser paints: the handler moves
  // the endpoint, asks the drawer for the line and redraws the page's part.
  const draw = await page.evaluate(() => {
    const handle = document.getElementById("end1");
    const t = [];
    for (let i = 0; i < 200; i++) {
      const t0 = performance.now();
      handle.dispatchEvent(new KeyboardEvent("keydown", { key: i % 2 ? "ArrowRight" : "ArrowLeft", bubbles: true }));
      t.push(performance.now() - t0);
    }
    return t.sort((a, b) => a - b)[100];
  });
  console.log(`of which the key's handler (the drawer, the grid, the words): median ${draw.toFixed(2)} ms`);
  // A whole key press: the key up ends the move and writes the address, one
  // history entry a press (100 presses, within what the browser allows).
  const press = await page.evaluate(() => {
    const handle = document.getElementById("end1");
    const t = [];
    for (let i = 0; i < 100; i++) {
      const key = i % 2 ? "ArrowRight" : "ArrowLeft", t0 = performance.now();
      handle.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true }));
      handle.dispatchEvent(new KeyboardEvent("keyup", { key, bubbles: true }));
      t.push(performance.now() - t0);
    }
    return t.sort((a, b) => a - b)[50];
  });
  console.log(`a whole key press, down and up, with its history entry: median ${press.toFixed(2)} ms`);
  const sizes = ["slices.html", "slices.js"].map((f) => [f, statSync(`${site}/${f}`).size]);
  console.log(`load: ${sizes.map(([f, n]) => `${f} ${(n / 1000).toFixed(1)} kB`).join(", ")}`);
  if (errors.length) console.log(`the page logged: ${errors.join(" | ")}`);
} finally {
  await close();
}
