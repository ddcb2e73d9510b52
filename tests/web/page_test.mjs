// The web page in a real headless Chromium: its title is the caption, every
// one of the canvas's 256 000 pixels is its fan's colour on an early frame
// and 100 frames later (frames are cleared, not piled up), with no read-back
// of the canvas; pointer bursts and keys change nothing while the loop goes
// on, and they stay the page's: Tab, Shift+Tab and Enter on its links, the
// keys that scroll, the wheel and a swipe over the picture; the frame-rate
// figure agrees with the frames counted; at whole and fractional pixel
// ratios and on phones the canvas fills its column and covers whole device
// pixels, nothing blended; the page opened from disk shows the same
// exact frames; it describes the program in the words of CMakeLists.txt
// (DESCRIPTION and RUNSLICE_ABOUT); each set-up failure's message shows on
// the page; axe-core
// finds nothing, nor with every rule at 1280 and 320 px; and nothing is
// logged as an error or a warning. On a wrong picture the canvas (or the
// screenshot) is written beside the expected image in OUTPUT-DIR.
//
// usage: node page_test.mjs SITE-DIR OUTPUT-DIR
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { accessibility_violations, every_rule_violations, frames_at_least, open_page } from "../../harness/browser.mjs";

const [site, output] = process.argv.slice(2);
if (!site || !output) {
  console.error("usage: node page_test.mjs SITE-DIR OUTPUT-DIR");
  process.exit(2);
}
const failures = [];
const check = (ok, what) => { if (!ok) failures.push(what); };

// The project's one description, in CMakeLists.txt: its summary
// (project(DESCRIPTION)) and its paragraphs (RUNSLICE_ABOUT), which the
// demo page shows word for word.
const words = (text) => text.replace(/\s+/g, " ").trim();
const cmake = readFileSync(new URL("../../CMakeLists.txt", import.meta.url), "utf8");
const summary = /project\([^)]*DESCRIPTION "([^"]+)"/.exec(cmake)?.[1];
const about = [.../set\(RUNSLICE_ABOUT((?:\s+"[^"]*")+)\)/.exec(cmake)?.[1].matchAll(/"([^"]*)"/g) ?? []]
  .map((m) => words(m[1]));

// Quadrants left to right, top to bottom, each 320 x 200: red, green, blue, red.
const expected = [[255, 0, 0], [0, 255, 0], [0, 0, 255], [255, 0, 0]];

// Counts the canvas pixels that are not their quadrant's colour, opaque,
// reading the canvas's own 2D context in the page, between two frames.
async function wrong_pixels(page, name) {
  const result = await page.evaluate((expected) => {
    const canvas = document.getElementById("canvas");
    const data = canvas.getContext("2d").getImageData(0, 0, 640, 400).data;
    let wrong = 0;
    const first = [];
    for (let y = 0; y < 400; y++)
      for (let x = 0; x < 640; x++) {
        const [r, g, b] = expected[(y >= 200 ? 2 : 0) + (x >= 320 ? 1 : 0)];
        const i = 4 * (y * 640 + x);
        if (data[i] !== r || data[i + 1] !== g || data[i + 2] !== b || data[i + 3] !== 255) {
          wrong++;
          if (first.length < 5) first.push(`(${x},${y}) is ${Array.from(data.slice(i, i + 4))}`);
        }
      }
    return { size: `${canvas.width}x${canvas.height}`, wrong, first, png: wrong ? canvas.toDataURL() : "" };
  }, expected);
  check(result.size === "640x400", `${name}: the canvas is ${result.size}`);
  if (result.wrong) {
    mkdirSync(output, { recursive: true });
    const picture = await page.evaluate((expected) => {
      const c = document.createElement("canvas");
      c.width = 640;
      c.height = 400;
      const g = c.getContext("2d");
      expected.forEach(([r, gr, b], q) => {
        g.fillStyle = `rgb(${r},${gr},${b})`;
        g.fillRect((q % 2) * 320, Math.floor(q / 2) * 200, 320, 200);
      });
      return c.toDataURL();
    }, expected);
    writeFileSync(`${output}/web.expected.png`, Buffer.from(picture.split(",")[1], "base64"));
    writeFileSync(`${output}/web.${name}.actual.png`, Buffer.from(result.png.split(",")[1], "base64"));
    failures.push(`${name}: ${result.wrong} of 256000 pixels wrong, first ${result.first.join("; ")}; ` +
                  `${output}/web.${name}.actual.png beside ${output}/web.expected.png`);
  }
  return result.wrong;
}

// The figure the page shows once a second, against the frames this test
// counts over the same two seconds: a rate, not a count or a stale "0.0".
async function check_rate(page) {
  const figure = async () => {
    const text = await page.locator("#rate").textContent();
    const m = /^(\d+\.\d) frames a second$/.exec(text);
    check(m, `the frame-rate figure reads "${text}"`);
    return m ? Number(m[1]) : NaN;
  };
  // The figure changes once a second, for the second before: frames are
  // counted from one change to the second change after it.
  const changed = (after) => page.waitForFunction((after) => window.rateShownAt > after, after, { timeout: 10000 });
  await changed(0);
  const [f0, t0] = await page.evaluate(() => [window.framesShown, performance.now()]);
  await changed(t0 + 1500);
  const [f1, t1] = await page.evaluate(() => [window.framesShown, performance.now()]);
  const shown = await figure();
  const counted = (f1 - f0) * 1000 / (t1 - t0);
  check(f1 > f0, `no frames shown in two seconds (${f0} before, ${f1} after)`);
  check(shown >= counted / 2 && shown <= counted * 2,
        `the page says ${shown} frames a second where ${counted.toFixed(1)} were counted`);
  return shown;
}

// A screenshot round the canvas at `ratio` device pixels to a CSS pixel.
// The canvas must cover a whole number of device pixels, with its corner on
// one: what is not the page's white is exactly the size wanted, and every
// pixel of it its quadrant's colour, nothing blended at the edges or across
// the quadrants. The size wanted: the column's width in whole device pixels,
// at the canvas's shape (rounded down).
async function check_crisp(page, ratio, name) {
  await page.locator("#canvas").scrollIntoViewIfNeeded();
  const box = await page.locator("#canvas").boundingBox();
  const fit = await page.evaluate(() => [parseFloat(getComputedStyle(document.body).width),
                                         document.documentElement.scrollWidth, window.innerWidth]);
  check(fit[1] <= fit[2], `${name}: the page is ${fit[1]} px wide in a window of ${fit[2]}`);
  const w = Math.floor(fit[0] * ratio), h = Math.floor((w * 400) / 640);
  const clip = { x: Math.max(0, box.x - 4), y: box.y - 4, width: box.width + 8, height: box.height + 8 };
  const png = (await page.screenshot({ clip })).toString("base64");
  const result = await page.evaluate(async ([png, expected, w, h]) => {
    const image = new Image();
    image.src = `data:image/png;base64,${png}`;
    await image.decode();
    const c = document.createElement("canvas");
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext("2d");
    g.drawImage(image, 0, 0);
    const data = g.getImageData(0, 0, c.width, c.height).data;
    const white = (i) => data[i] === 255 && data[i + 1] === 255 && data[i + 2] === 255;
    let left = c.width, top = c.height, right = -1, bottom = -1;
    for (let y = 0; y < c.height; y++)
      for (let x = 0; x < c.width; x++)
        if (!white(4 * (y * c.width + x))) {
          left = Math.min(left, x); right = Math.max(right, x);
          top = Math.min(top, y); bottom = Math.max(bottom, y);
        }
    // A device pixel that spans a quadrant's edge may be either side's
    // colour; every other pixel is its own quadrant's.
    let wrong = 0;
    const first = [];
    const quadrants = (x, y) => {
      const xs = [Math.floor((x * 640) / w), Math.floor(((x + 1) * 640 - 1) / w)];
      const ys = [Math.floor((y * 400) / h), Math.floor(((y + 1) * 400 - 1) / h)];
      return xs.flatMap((cx) => ys.map((cy) => expected[(cy >= 200 ? 2 : 0) + (cx >= 320 ? 1 : 0)]));
    };
    for (let y = top; y <= bottom; y++)
      for (let x = left; x <= right; x++) {
        const i = 4 * (y * c.width + x);
        if (!quadrants(x - left, y - top).some(([r, gr, b]) => data[i] === r && data[i + 1] === gr && data[i + 2] === b)) {
          wrong++;
          if (first.length < 5) first.push(`(${x - left},${y - top}) is ${Array.from(data.slice(i, i + 3))}`);
        }
      }
    return { size: `${right - left + 1}x${bottom - top + 1}`, wrong, first };
  }, [png, expected, w, h]);
  check(result.size === `${w}x${h}`, `${name}: the canvas shows as ${result.size} device pixels, not ${w}x${h}`);
  if (result.wrong) {
    mkdirSync(output, { recursive: true });
    writeFileSync(`${output}/web.${name}.actual.png`, Buffer.from(png, "base64"));
    failures.push(`${name}: ${result.wrong} screen pixels are not their canvas pixel's colour, ` +
                  `first ${result.first.join("; ")}; ${output}/web.${name}.actual.png`);
  }
}

// The program's set-up failing in the browser: Emscripten's SDL never
// fails SDL_Init or SDL_SetVideoMode, so the test makes the one it names
// return what a failure returns, in the script as it is served. The page
// shows the program's line; no frame is drawn.
async function setup_failure(name, result, said) {
  const { page, errors, address, close } = await open_page(site, { go: false });
  try {
    await page.route("**/runslice.js", async (route) => {
      const body = (await (await route.fetch()).text())
        .replace(new RegExp(`function _${name}\\(([^)]*)\\)\\{`), (head) => `${head}return ${result};`);
      await route.fulfill({ body, contentType: "text/javascript" });
    });
    await page.goto(address);
    await page.waitForFunction((said) => document.getElementById("messages").textContent.startsWith(said), said,
                               { timeout: 20000 }).catch(() => {});
    const text = await page.locator("#messages").textContent();
    check(text.startsWith(said), `when ${name} fails the page shows "${text}", not "${said}…"`);
    check(await page.evaluate(() => window.framesShown) === 0, `when ${name} fails frames are still shown`);
  } finally {
    await close();
  }
  return errors;
}

// The keys, the wheel and a swipe stay the page's while the program runs,
// in a window shorter than the page: Tab and Shift+Tab move between its
// links and Tab leaves the last, each key that scrolls scrolls, the wheel
// and a swipe over the picture scroll, and Enter on a link follows it.
// Each waits for the page to have moved, up to a limit, and reads it then.
async function keeps_the_page(touch) {
  const what = touch ? "on a touch screen" : "with keys and a wheel";
  const shown = await open_page(site, { viewport: { width: 375, height: 300 }, touch });
  const { page } = shown;
  const wait = (test, arg) => page.waitForFunction(test, arg, { timeout: 5000, polling: 20 }).then(() => true, () => false);
  const scroll_y = () => page.evaluate(() => window.scrollY);
  const to_top = async () => {
    await page.evaluate(() => window.scrollTo({ top: 0, behavior: "instant" }));
    await wait(() => window.scrollY === 0);
  };
  try {
    await frames_at_least(page, 2);
    const room = await page.evaluate(() => document.documentElement.scrollHeight - window.innerHeight);
    check(room > 100, `${what}: the page is only ${room} px taller than its window, too short to scroll`);
    const canvas = await page.locator("#canvas").boundingBox();
    const centre = [Math.round(canvas.x + canvas.width / 2), Math.round(canvas.y + canvas.height / 2)];
    if (touch) {
      // A swipe up over the picture, touches sent as the screen sends them.
      const cdp = await page.context().newCDPSession(page);
      await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: centre[0], y: centre[1] }] });
      for (let i = 1; i <= 10; i++)
        await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x: centre[0], y: centre[1] - 8 * i }] });
      await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      check(await wait(() => window.scrollY > 0), `${what}: a swipe over the picture does not scroll the page`);
      return;
    }
    await page.mouse.move(...centre);
    await page.mouse.wheel(0, 120);
    check(await wait(() => window.scrollY > 0), `${what}: the wheel over the picture does not scroll the page`);
    // The keys that scroll, each from the top, the focus on no link. A key
    // pressed while the last key's smooth scroll still runs may be dropped:
    // each waits for the one before to end.
    const ended = () => page.evaluate(() => {
      window.scrollEnded = false;  // the scroll back to the top ends too, at 0
      addEventListener("scrollend", function ended() {
        if (window.scrollY > 0) { window.scrollEnded = true; removeEventListener("scrollend", ended); } });
    });
    for (const key of ["PageDown", "Space", "ArrowDown", "End"]) {
      await to_top();
      await page.evaluate(() => document.activeElement?.blur());
      await ended();
      await page.keyboard.press(key);
      check(await wait(() => window.scrollY > 0), `${what}: ${key} does not scroll the page (at ${await scroll_y()})`);
      await wait(() => window.scrollEnded);
    }
    check(await scroll_y() >= room - 1, `${what}: End stops at ${await scroll_y()}, not ${room}`);
    await page.keyboard.press("Home");
    check(await wait(() => window.scrollY === 0), `${what}: Home leaves the page at ${await scroll_y()}`);
    // The page's links in order, then out of the page and back.
    const links = await page.locator("a").evaluateAll((all) => all.map((a) => a.textContent));
    const focused = () => page.evaluate(() => (document.activeElement?.textContent ?? "").slice(0, 60));
    for (const link of links) {
      await page.keyboard.press("Tab");
      check(await focused() === link, `${what}: Tab focuses "${await focused()}", not the link "${link}"`);
    }
    await page.keyboard.press("Tab");
    check(await page.evaluate(() => !document.activeElement || document.activeElement === document.body),
          `${what}: Tab from the last link stays on "${await focused()}"`);
    await page.keyboard.press("Shift+Tab");
    check(await focused() === links[links.length - 1], `${what}: Shift+Tab comes back to "${await focused()}"`);
    await page.keyboard.press("Shift+Tab");
    check(await focused() === links[links.length - 2], `${what}: Shift+Tab goes back to "${await focused()}"`);
    const href = await page.evaluate(() => document.activeElement.href);
    await page.keyboard.press("Enter");
    check(await wait((href) => location.href === href, href), `${what}: Enter on a link leaves the page at ${page.url()}`);
  } finally {
    check(shown.errors.length === 0, `${what}: the page logged: ${shown.errors.join(" | ")}`);
    await shown.close();
  }
}

let early = 0, later = 0, rate = 0;
const { page, errors, address, close } = await open_page(site, { go: false });
try {
  // Every read-back of the canvas into the program's memory, counted from
  // the start: the program draws every pixel of a frame, so it reads none.
  await page.addInitScript(() => {
    window.readBacks = 0;
    const read = CanvasRenderingContext2D.prototype.getImageData;
    CanvasRenderingContext2D.prototype.getImageData = function (...args) {
      window.readBacks++;
      return read.apply(this, args);
    };
  });
  await page.goto(address);
  check(await page.title() === "BRESENHAM RUN-SLICED", `the title is "${await page.title()}"`);
  const described = await page.evaluate(() => ({
    summary: document.querySelector(".summary")?.textContent ?? "",
    about: [...document.querySelectorAll("#about p")].map((p) => p.textContent) }));
  check(summary && words(described.summary) === `${words(summary)}.`,
        `the page's summary is "${described.summary}", not the project's "${summary}."`);
  check(about.length >= 1 && JSON.stringify(described.about.map(words)) === JSON.stringify(about),
        `the page describes the program as ${JSON.stringify(described.about)}, not as RUNSLICE_ABOUT does`);
  early = await frames_at_least(page, 10);
  const reads = await page.evaluate(() => window.readBacks);
  check(reads === 0, `the program read the canvas back ${reads} times in its first ${early} frames`);
  await wrong_pixels(page, `frame_${early}`);
  for (const v of await accessibility_violations(page)) failures.push(`axe: ${v}`);

  // A burst of pointer motion over the canvas, clicks and keys.
  const box = await page.locator("#canvas").boundingBox();
  for (let i = 0; i < 400; i++)
    await page.mouse.move(box.x + (i * 7) % 640, box.y + (i * 3) % 400);
  await page.mouse.click(box.x + 100, box.y + 100);
  for (const key of ["a", "Escape", "q", "Space", "Enter", "Control+c"])
    await page.keyboard.press(key);

  later = await frames_at_least(page, early + 100);
  await wrong_pixels(page, `frame_${later}`);
  rate = await check_rate(page);
  const title = await page.title();
  check(title === "BRESENHAM RUN-SLICED", `after the events the title is "${title}"`);

  // The slice explanation, rendered from docs/run-slice.md into the site.
  await page.click("text=how the slices are chosen");
  await page.waitForLoadState();
  const doc = await page.title();
  check(doc === "How the run-slice drawer chooses its slices", `the slice explanation's title is "${doc}"`);
  const headings = await page.locator("h2").allTextContents();
  check(headings.includes("The end slices"), `the slice explanation's sections are ${JSON.stringify(headings)}`);
  check(errors.length === 0, `the page logged: ${errors.join(" | ")}`);
} catch (e) {
  failures.push(String(e));
} finally {
  await close();
}
// Opened from disk: the same exact frames, and nothing logged.
const disk = await open_page(site, { from_disk: true });
try {
  check(await disk.page.title() === "BRESENHAM RUN-SLICED", `from disk the title is "${await disk.page.title()}"`);
  const first = await frames_at_least(disk.page, 2);
  await wrong_pixels(disk.page, `from_disk_frame_${first}`);
  const next = await frames_at_least(disk.page, first + 20);
  await wrong_pixels(disk.page, `from_disk_frame_${next}`);
  check(disk.errors.length === 0, `from disk the page logged: ${disk.errors.join(" | ")}`);
} catch (e) {
  failures.push(`from disk: ${e}`);
} finally {
  await disk.close();
}

// Crisp at whole and fractional ratios, and on phones, where it scales down.
const screens = [[1.25, 800], [1.5, 800], [1.9, 800], [2, 800], [2.5, 800], [2, 320], [1.5, 375], [3, 375]];
for (const [ratio, width] of screens) {
  const name = `ratio_${ratio}_width_${width}`;
  const shown = await open_page(site, { scale: ratio, viewport: { width, height: 700 } });
  try {
    await frames_at_least(shown.page, 2);
    await check_crisp(shown.page, ratio, name);
    check(shown.errors.length === 0, `${name}: the page logged: ${shown.errors.join(" | ")}`);
  } catch (e) {
    failures.push(`${name}: ${e}`);
  } finally {
    await shown.close();
  }
}
// axe-core with every rule, best practices included, on a laptop and a phone.
for (const width of [1280, 320]) {
  const shown = await open_page(site, { viewport: { width, height: 700 } });
  try {
    await frames_at_least(shown.page, 2);
    for (const v of await every_rule_violations(shown.page)) failures.push(`axe at ${width} px: ${v}`);
  } catch (e) {
    failures.push(`axe at ${width} px: ${e}`);
  } finally {
    await shown.close();
  }
}
for (const touch of [false, true]) {
  try {
    await keeps_the_page(touch);
  } catch (e) {
    failures.push(`the page's own keys and scrolling${touch ? " (touch)" : ""}: ${e}`);
  }
}
for (const [name, result, said] of [["SDL_Init", -1, "Unable to init SDL: "],
                                    ["SDL_SetVideoMode", 0, "Unable to set video: "]]) {
  try {
    await setup_failure(name, result, said);
  } catch (e) {
    failures.push(`${name} failing: ${e}`);
  }
}
if (failures.length === 0)
  console.log(`PASS (web): frames ${early} and ${later} exact, after 400 motions, a click and 6 keys; ` +
              `${rate} frames a second; no read-backs; crisp at ${screens.length} ratios and widths; exact from disk; ` +
              "keys, the wheel and a swipe the page's own; " +
              "both set-up failures shown; axe, and axe with every rule at 1280 and 320 px");
if (failures.length) {
  for (const f of failures) console.log(`FAIL (web): ${f}`);
  process.exit(1);
}
