// The web page in a real headless Chromium: its title is the caption, every
// one of the canvas's 256 000 pixels is its fan's colour on an early frame
// and 100 frames later (frames are cleared, not piled up), pointer bursts
// and keys change nothing while the loop goes on, and nothing is logged as
// an error. On a wrong picture the canvas is written beside the expected
// image in OUTPUT-DIR.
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

const { page, errors, close } = await open_page(site);
try {
  check(await page.title() === "BRESENHAM RUN-SLICED", `the title is "${await page.title()}"`);
  const early = await frames_at_least(page, 2);
  await wrong_pixels(page, `frame_${early}`);

  // A burst of pointer motion over the canvas, clicks and keys.
  const box = await page.locator("#canvas").boundingBox();
  for (let i = 0; i < 400; i++)
    await page.mouse.move(box.x + (i * 7) % 640, box.y + (i * 3) % 400);
  await page.mouse.click(box.x + 100, box.y + 100);
  for (const key of ["a", "Escape", "q", "Space", "Enter", "Control+c"])
    await page.keyboard.press(key);

  const later = await frames_at_least(page, early + 100);
  await wrong_pixels(page, `frame_${later}`);
  check(errors.length === 0, `the page logged: ${errors.join(" | ")}`);
  const title = await page.title();
  check(title === "BRESENHAM RUN-SLICED", `after the events the title is "${title}"`);
  if (failures.length === 0)
    console.log(`PASS (web): frames ${early} and ${later} exact, after 400 motions, a click and 6 keys`);
} catch (e) {
  failures.push(String(e));
} finally {
  await close();
}
if (failures.length) {
  for (const f of failures) console.log(`FAIL (web): ${f}`);
  process.exit(1);
}
