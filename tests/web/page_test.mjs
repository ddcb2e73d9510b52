// The web page in a real headless Chromium: its title is the caption, every
// one of the canvas's 256 000 pixels is its fan's colour on an early frame
// and 100 frames later (frames are cleared, not piled up), pointer bursts
// and keys change nothing while the loop goes on, the frame-rate figure
// agrees with the frames counted, at two device pixels to a CSS pixel each
// canvas pixel is an exact 2 x 2 block on screen, the page opened from disk
// shows the same exact frames, and nothing is logged as an error or a
// warning. On a wrong picture the canvas (or the screenshot)
// is written beside the expected image in OUTPUT-DIR.
//
// usage: node page_test.mjs SITE-DIR OUTPUT-DIR
import { mkdirSync, writeFileSync } from "node:fs";
import { open_page, frames_at_least } from "./browser.mjs";

const [site, output] = process.argv.slice(2);
if (!site || !output) {
  console.error("usage: node page_test.mjs SITE-DIR OUTPUT-DIR");
  process.exit(2);
}
const failures = [];
const check = (ok, what) => { if (!ok) failures.push(what); };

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
  await page.waitForTimeout(1200);  // the first figure is for a whole second
  const [f0, t0] = await page.evaluate(() => [window.framesShown, performance.now()]);
  await page.waitForTimeout(2000);
  const [f1, t1] = await page.evaluate(() => [window.framesShown, performance.now()]);
  const shown = await figure();
  const counted = (f1 - f0) * 1000 / (t1 - t0);
  check(f1 > f0, `no frames shown in two seconds (${f0} before, ${f1} after)`);
  check(shown >= counted / 2 && shown <= counted * 2,
        `the page says ${shown} frames a second where ${counted.toFixed(1)} were counted`);
  return shown;
}

// A screenshot round the canvas at 2 device pixels to a CSS pixel. The
// canvas may sit at a fraction of a CSS pixel, which the browser snaps to
// the device's pixels, so its place is found in the shot: what is not the
// page's white must be exactly 1280 x 800, each canvas pixel a 2 x 2 block of
// its quadrant's colour, with nothing smoothed across the quadrants' edges.
async function check_crisp(page) {
  const box = await page.locator("#canvas").boundingBox();
  const clip = { x: box.x - 4, y: box.y - 4, width: box.width + 8, height: box.height + 8 };
  const png = (await page.screenshot({ clip })).toString("base64");
  const result = await page.evaluate(async ([png, expected]) => {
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
    let wrong = 0;
    const first = [];
    for (let y = top; y <= bottom; y++)
      for (let x = left; x <= right; x++) {
        const [r, gr, b] = expected[(y - top >= 400 ? 2 : 0) + (x - left >= 640 ? 1 : 0)];
        const i = 4 * (y * c.width + x);
        if (data[i] !== r || data[i + 1] !== gr || data[i + 2] !== b) {
          wrong++;
          if (first.length < 5) first.push(`(${x - left},${y - top}) is ${Array.from(data.slice(i, i + 3))}`);
        }
      }
    return { size: `${right - left + 1}x${bottom - top + 1}`, wrong, first };
  }, [png, expected]);
  check(result.size === "1280x800", `at device pixel ratio 2 the canvas shows as ${result.size}`);
  if (result.wrong) {
    mkdirSync(output, { recursive: true });
    writeFileSync(`${output}/web.ratio_2.actual.png`, Buffer.from(png, "base64"));
    failures.push(`at device pixel ratio 2, ${result.wrong} screen pixels are not their canvas pixel's colour, ` +
                  `first ${result.first.join("; ")}; ${output}/web.ratio_2.actual.png`);
  }
}

let early = 0, later = 0, rate = 0;
const { page, errors, close } = await open_page(site);
try {
  check(await page.title() === "BRESENHAM RUN-SLICED", `the title is "${await page.title()}"`);
  early = await frames_at_least(page, 2);
  await wrong_pixels(page, `frame_${early}`);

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

const sharp = await open_page(site, { scale: 2 });
try {
  await frames_at_least(sharp.page, 2);
  await check_crisp(sharp.page);
  check(sharp.errors.length === 0, `at device pixel ratio 2 the page logged: ${sharp.errors.join(" | ")}`);
} catch (e) {
  failures.push(String(e));
} finally {
  await sharp.close();
}
if (failures.length === 0)
  console.log(`PASS (web): frames ${early} and ${later} exact, after 400 motions, a click and 6 keys; ` +
              `${rate} frames a second; crisp at device pixel ratio 2; exact from disk`);
if (failures.length) {
  for (const f of failures) console.log(`FAIL (web): ${f}`);
  process.exit(1);
}
