// The slice explorer in headless Chromium: for a table of lines, the cells
// it shows and its visible slices' lengths against an exact reference
// written here, with BigInt arithmetic for endpoints anywhere in int's range;
// the endpoints moved by dragging and by the arrow keys; a bad address; and
// nothing logged as an error or a warning.
//
// usage: node slices_test.mjs SITE-DIR
import { open_page } from "./browser.mjs";

const [site] = process.argv.slice(2);
if (!site) {
  console.error("usage: node slices_test.mjs SITE-DIR");
  process.exit(2);
}
const W = 40, H = 25, margin = 4, cell = 14;
const shades = [[0x2b, 0x62, 0xc4], [0x8d, 0xb4, 0xee]];
const failures = [];
const check = (ok, what) => { if (!ok) failures.push(what); };

// The pixels of (x0, y0)-(x1, y1) on the grid, in drawing order: at each
// step along the longer axis the nearest pixel, ties to the side of the
// lower endpoint; drawn from the upper endpoint (a horizontal line from its
// first). Returned with the visible slices' lengths (runs that share the
// shorter axis's coordinate) and the tie pixels.
function reference(x0, y0, x1, y1) {
  if (y1 < y0) [x0, y0, x1, y1] = [x1, y1, x0, y0];
  const [X0, Y0, X1, Y1] = [x0, y0, x1, y1].map(BigInt);
  const sx = X1 < X0 ? -1n : 1n, adx = (X1 - X0) * sx, dy = Y1 - Y0;
  const wide = adx >= dy, major = wide ? adx : dy, minor = wide ? dy : adx;
  const size = BigInt(wide ? W : H), first = wide ? X0 : Y0, step = wide ? sx : 1n;
  const pixels = [], ties = [];
  for (let c = step > 0n ? 0n : size - 1n; c >= 0n && c < size; c += step) {
    const u = (c - first) * step;
    if (u < 0n || u > major) continue;
    let v = 0n, tie = false;
    if (major > 0n) {
      v = (u * minor) / major;
      const rest = u * minor - v * major;
      if (2n * rest >= major) v++;
      tie = 2n * rest === major && minor > 0n && minor < major;
    }
    const x = wide ? c : X0 + sx * v, y = wide ? Y0 + v : c;
    if (x >= 0n && x < BigInt(W) && y >= 0n && y < BigInt(H)) {
      pixels.push([Number(x), Number(y)]);
      if (tie) ties.push([Number(x), Number(y)]);
    }
  }
  const lengths = [];
  pixels.forEach((p, i) => {
    if (i > 0 && p[wide ? 1 : 0] === pixels[i - 1][wide ? 1 : 0]) lengths[lengths.length - 1]++;
    else lengths.push(1);
  });
  return { pixels, lengths: lengths.join(" "), ties };
}

// Which cells the page shows lit: a cell is lit when one of four points
// inside it, clear of the grid lines, is a slice's shade (the ideal line
// drawn over a cell can cover at most two of them).
async function shown_cells(page) {
  return page.evaluate(([W, H, margin, cell, shades]) => {
    const canvas = document.getElementById("grid");
    const ratio = canvas.width / canvas.getBoundingClientRect().width;
    // Read through a copy made for reading, so that the page's own canvas
    // is never read back (Chromium warns when one is, again and again).
    const copy = document.createElement("canvas");
    copy.width = canvas.width;
    copy.height = canvas.height;
    const reader = copy.getContext("2d", { willReadFrequently: true });
    reader.drawImage(canvas, 0, 0);
    const data = reader.getImageData(0, 0, canvas.width, canvas.height).data;
    const lit = [];
    for (let y = 0; y < H; y++)
      for (let x = 0; x < W; x++) {
        const corners = [[3, 3], [cell - 4, 3], [3, cell - 4], [cell - 4, cell - 4]];
        const hit = corners.some(([dx, dy]) => {
          const px = Math.floor(((x + margin) * cell + dx) * ratio), py = Math.floor(((y + margin) * cell + dy) * ratio);
          const i = 4 * (py * canvas.width + px);
          return shades.some(([r, g, b]) => data[i] === r && data[i + 1] === g && data[i + 2] === b);
        });
        if (hit) lit.push([x, y]);
      }
    return lit;
  }, [W, H, margin, cell, shades]);
}

// The grid as text, the page's cells against the reference's: # both,
// + only the page, o only the reference.
function picture(shown, expected) {
  const key = ([x, y]) => y * W + x;
  const a = new Set(shown.map(key)), b = new Set(expected.map(key));
  let text = "";
  for (let y = 0; y < H; y++) {
    text += "\n    ";
    for (let x = 0; x < W; x++) {
      const k = y * W + x;
      text += a.has(k) && b.has(k) ? "#" : a.has(k) ? "+" : b.has(k) ? "o" : ".";
    }
  }
  return text;
}

async function expect_line(page, name, line) {
  const ref = reference(...line);
  const shown = await shown_cells(page);
  const same = JSON.stringify([...shown].sort()) === JSON.stringify(ref.pixels.map((p) => p).sort());
  check(same, `${name} ${line}: the cells shown (+) are not the reference's (o):${picture(shown, ref.pixels)}`);
  const lengths = (await page.locator("#slice-lengths").textContent()).trim().split(/[\s,]+/).filter(Boolean).join(" ");
  check(lengths === ref.lengths, `${name} ${line}: the slice lengths read "${lengths}", not "${ref.lengths}"`);
  const table = await page.locator("#slices").textContent();
  for (const [x, y] of ref.ties)
    check(table.includes(`(${x}, ${y}) lay exactly halfway`), `${name} ${line}: the tie at (${x}, ${y}) is not explained`);
  return ref;
}

async function show(page, hash) {
  await page.evaluate((hash) => { location.hash = hash; }, hash);
  await page.waitForFunction((hash) => location.hash === hash || hash === "", `#${hash}`);
  await page.waitForTimeout(20);
}

const lines = [
  ["wide_right_down", [5, 3, 30, 12]], ["wide_right_down_reversed", [30, 12, 5, 3]],
  ["wide_right_up", [5, 12, 30, 3]], ["wide_left_down", [30, 3, 5, 12]],
  ["tall_right_down", [8, 2, 14, 22]], ["tall_left_down", [14, 2, 8, 22]],
  ["tall_right_up", [8, 22, 14, 2]], ["tall_left_up", [14, 22, 8, 2]],
  ["the_worked_example", [0, 0, 17, 5]], ["longest_of_the_grid", [0, 0, 39, 24]],
  ["horizontal", [2, 7, 37, 7]], ["horizontal_leftward", [37, 9, 2, 9]], ["vertical", [20, 1, 20, 23]],
  ["diagonal", [3, 3, 20, 20]], ["antidiagonal", [25, 2, 5, 22]], ["single_point", [7, 7, 7, 7]],
  ["tie_in_the_first_slice", [0, 0, 4, 2]], ["tie_in_a_tall_line", [0, 0, 2, 4]], ["ties_in_whole_slices", [1, 1, 13, 9]],
  ["clipped_left", [-6, 5, 12, 14]], ["clipped_right", [30, 3, 47, 20]], ["clipped_top", [10, -5, 18, 10]],
  ["clipped_bottom", [25, 15, 33, 30]], ["far_through_the_grid", [-100000, -7, 100000, 40]],
  ["int_extremes_flat", [-2147483648, 0, 2147483647, 24]], ["int_extremes_steep", [5, -2147483648, 30, 2147483647]],
  ["entirely_off_the_grid", [-10, -10, -5, -3]],
];

const { page, errors, address, close } = await open_page(site);
try {
  // Reached from the demo's page, then opened by its address.
  await page.click("text=one line's slices");
  await page.waitForFunction(() => window.explorerReady === true, null, { timeout: 30000 });
  check(new URL(page.url()).pathname === "/slices.html", `the demo's link opened ${page.url()}`);
  await page.goto(`${address}slices.html#3,4,36,19`);
  await page.waitForFunction(() => window.explorerReady === true, null, { timeout: 30000 });
  await expect_line(page, "opened_with_its_address", [3, 4, 36, 19]);
  for (const [name, line] of lines) {
    await show(page, line.join(","));
    await expect_line(page, name, line);
  }

  // Dragging the first endpoint to the cell (10, 20), then the second moved
  // three cells left and two up with the arrow keys.
  await show(page, "3,4,36,19");
  const box = await page.locator("#end0").boundingBox();
  const view = await page.locator("#grid").boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  const to = [view.x + (10 + margin + 0.5) * cell, view.y + (20 + margin + 0.5) * cell];
  await page.mouse.move(to[0], to[1], { steps: 8 });
  await page.mouse.up();
  check(await page.evaluate(() => location.hash) === "#10,20,36,19",
        `after the drag the address is ${await page.evaluate(() => location.hash)}`);
  await expect_line(page, "dragged", [10, 20, 36, 19]);
  await page.locator("#end1").focus();
  for (const key of ["ArrowLeft", "ArrowLeft", "ArrowLeft", "ArrowUp", "ArrowUp"]) await page.keyboard.press(key);
  check(await page.evaluate(() => location.hash) === "#10,20,33,17",
        `after the keys the address is ${await page.evaluate(() => location.hash)}`);
  await expect_line(page, "moved_with_the_keys", [10, 20, 33, 17]);

  // A bad address: the default line, and a word saying why.
  await show(page, "1,2,x");
  const message = await page.locator("#message").textContent();
  check(message.includes("does not name a line"), `for a bad address the page says "${message}"`);
  await expect_line(page, "bad_address_shows_the_default", [3, 4, 36, 19]);

  check(errors.length === 0, `the page logged: ${errors.join(" | ")}`);
} catch (e) {
  failures.push(String(e));
} finally {
  await close();
}
for (const f of failures) console.log(`FAIL (slices): ${f}`);
if (failures.length) process.exit(1);
console.log(`PASS (slices): ${lines.length + 4} lines exact against the reference, dragged, moved with the keys, a bad address`);
