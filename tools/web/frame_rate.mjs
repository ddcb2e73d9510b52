// Measures the page as a visitor runs it, in Debian's headless Chromium:
// how soon the first frame shows, frames a second over a stretch of seconds, the share of one core the page
// took (Chromium's own task time), and where that time went, from its
// sampling profiler, by function.
//
// usage: node frame_rate.mjs SITE-DIR [SECONDS]
import { open_page, frames_at_least } from "../../harness/browser.mjs";

const [site, seconds = "10"] = process.argv.slice(2);
if (!site) {
  console.error("usage: node frame_rate.mjs SITE-DIR [SECONDS]");
  process.exit(2);
}
const { page, errors, close } = await open_page(site);
try {
  await frames_at_least(page, 20);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Performance.enable");
  await cdp.send("Profiler.enable");
  await cdp.send("Profiler.setSamplingInterval", { interval: 200 });
  const metric = async (name) =>
    (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === name).value;
  const t0 = Date.now(), f0 = await page.evaluate(() => window.framesShown);
  const task0 = await metric("TaskDuration"), script0 = await metric("ScriptDuration");
  await cdp.send("Profiler.start");
  await page.waitForTimeout(Number(seconds) * 1000);
  const { profile } = await cdp.send("Profiler.stop");
  const wall = (Date.now() - t0) / 1000, frames = (await page.evaluate(() => window.framesShown)) - f0;
  const task = (await metric("TaskDuration")) - task0, script = (await metric("ScriptDuration")) - script0;

  // Self time by function: each sample's node is where the time was spent.
  const by_node = new Map(profile.nodes.map((n) => [n.id, n.callFrame.functionName || "(anonymous)"]));
  const self = new Map();
  profile.samples.forEach((id, i) => {
    const name = by_node.get(id);
    self.set(name, (self.get(name) ?? 0) + (profile.timeDeltas[i] ?? 0));
  });
  const total = [...self.values()].reduce((a, b) => a + b, 0);
  const busy = [...self.entries()].filter(([n]) => n !== "(idle)" && n !== "(program)");
  const busy_total = busy.reduce((a, [, t]) => a + t, 0);

  const first = await page.evaluate(() => window.firstFrameAt);
  console.log(`first frame: ${first.toFixed(0)} ms after the page began to load`);
  console.log(`frames a second: ${(frames / wall).toFixed(1)} (${frames} frames in ${wall.toFixed(1)} s)`);
  console.log(`CPU: ${(100 * task / wall).toFixed(0)} % of one core (script ${(100 * script / wall).toFixed(0)} %)`);
  console.log(`one frame: ${(1000 * wall / frames).toFixed(1)} ms, of which ${(1000 * task / frames).toFixed(1)} ms busy`);
  console.log("busy time by function (self time, % of the busy samples):");
  for (const [name, t] of busy.sort((a, b) => b[1] - a[1]).slice(0, 12))
    console.log(`  ${(100 * t / busy_total).toFixed(1).padStart(5)} %  ${name}`);
  console.log(`(busy samples: ${(100 * busy_total / total).toFixed(0)} % of all)`);
  if (errors.length) console.log(`the page logged: ${errors.join(" | ")}`);
} finally {
  await close();
}
