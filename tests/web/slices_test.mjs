// The slice explorer in headless Chromium, against the exact nearest-pixel
// reference (nearest.mjs) for endpoints anywhere in int's range:
// for a table of lines, the cells shown and each slice's shade, the slices'
// numbers and lengths, the table's accumulator and reasons, the ties, and
// what the grid's text and the step text say; the summary of a table of
// lines, and the reason of each slice the grid's edge cuts, word for word;
// stepping through the slices, its edges, Play on the page's own clock,
// Enter and Space on a row, a line with nothing to step through, and what a
// screen reader hears, the step once and in a live region; a report whose
// cells and runs disagree; the endpoints dragged (by their tags where they
// share a cell, and from off their centre) and moved by keys up to the
// view's edge, and shown at the edge when off it, with a note saying so;
// addresses good and bad; Back after a move; the page while the WebAssembly
// starts, or when it is missing; at 320, 375, 768 and 1280 px (cells,
// nothing hidden sideways, each card's labels, handles that leave the line
// visible, axe-core with every rule); from 320 to 800 px, every 4 px, the
// table turned into cards at 36 rem and narrower, and nothing cut or
// spilling; every 16 px from 320 to 1280, no formula parted by a line
// break; at 320, 375 and 1280 px the view
// placed from the line (the lines a reader opens whole, with their handles,
// and the same numbers; a longer one said to go on), no touch area over a
// button, slice numbers clear of the rings, a bad address's message short,
// announced and gone after a move; its colours' contrast; and nothing
// logged as an error or a warning.
//
// usage: node slices_test.mjs SITE-DIR
import { readFileSync } from "node:fs";
import { accessibility_violations, contrast, every_rule_violations, open_page } from "../../harness/browser.mjs";
import { nearest_line } from "./nearest.mjs";

const [site] = process.argv.slice(2);
if (!site) {
  console.error("usage: node slices_test.mjs SITE-DIR");
  process.exit(2);
}
let W = 0, H = 0;  // the grid's size, as the explorer reports it
// The view's cells beyond the grid on every side, where the view holds the
// whole grid (a laptop's width): read from the page, which places the view.
let margin = 0;
// The view as the page placed it: its first column and row, and its size in cells.
const view_of = (page) => page.evaluate(() => JSON.parse(document.getElementById("grid").dataset.view));
const failures = [];
const check = (ok, what) => { if (!ok) failures.push(what); };

// The line (x0, y0)-(x1, y1) on the grid, as nearest.mjs draws it: its
// visible slices, in drawing order, each its pixels [x, y], with for each
// slice drawn between the first and the last the accumulator's value that
// decided it, from the closed form
//     E(0) = r - 2m (+ m when q is odd),  E(k) = E(0) + 2b, less 2m when
//     that is above 0, where rk = am + b;
// the decision before slice k is E(k - 1) + 2r.
function reference(x0, y0, x1, y1) {
  const { M, m, straight, slices: drawn } = nearest_line(x0, y0, x1, y1, W, H);
  const slices = drawn.map(({ v, pixels }) => ({ v, pixels: pixels.map(({ x, y }) => [x, y]), decision: null }));
  const ties = drawn.flatMap(({ pixels }) => pixels.filter((p) => p.tie).map(({ x, y }) => [x, y]));
  if (!straight) {
    const q = M / m, r = M % m, e0 = r - 2n * m + (q % 2n === 1n ? m : 0n);
    const E = (k) => {
      if (k === 0n) return e0;
      const e = e0 + 2n * ((r * k) % m);
      return e > 0n ? e - 2n * m : e;
    };
    slices.forEach((s, i) => {
      if (i > 0 && i < slices.length - 1) s.decision = E(s.v - 1n) + 2n * r;
    });
    return { slices, ties, straight, q, r, m, last: m };
  }
  return { slices, ties, straight, last: m };
}
const lengths_of = (ref) => ref.slices.map((s) => s.pixels.length).join(" ");
// Numbers as the page writes them, with a true minus sign.
const num = (n) => String(n).replace("-", "−");
// The page's words with its no-break spaces (which keep a formula on one
// line) read as spaces: the words are checked here, the line breaks by
// formulas_kept_whole.
const spaced = (text) => text?.replace(/\u00a0/g, " ");

// The page's palette, from its style sheet.
async function palette(page) {
  return page.evaluate(() => Object.fromEntries(
    ["grid", "outside", "edge", "light", "dark", "core", "casing", "fault", "focus"].map((n) =>
      [n, getComputedStyle(document.documentElement).getPropertyValue(`--${n}`).trim()])));
}

// The grid's cells as the page shows them: for each cell of the grid the
// shade it is painted in, 0 (light), 1 (dark), 2 (a fault) or none, read at
// four points inside it, clear of the grid lines (the ideal line over a
// cell covers at most two of them).
async function shown_cells(page) {
  return page.evaluate(([W, H]) => {
    const canvas = document.getElementById("grid");
    const [vx, vy, cols, rows] = JSON.parse(canvas.dataset.view);
    const style = getComputedStyle(document.documentElement);
    const rgb = (name) => {
      const hex = style.getPropertyValue(`--${name}`).trim();
      return [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
    };
    const shades = ["light", "dark", "fault"].map(rgb);
    // Read through a copy, so that the page's own canvas is never read back
    // (Chromium warns when one is, again and again).
    const copy = document.createElement("canvas");
    copy.width = canvas.width;
    copy.height = canvas.height;
    const reader = copy.getContext("2d", { willReadFrequently: true });
    reader.drawImage(canvas, 0, 0);
    const data = reader.getImageData(0, 0, canvas.width, canvas.height).data;
    const cell = canvas.width / cols;
    const inset = Math.round(cell * 0.3);
    const lit = [];
    for (let y = Math.max(0, vy); y < Math.min(H, vy + rows); y++)
      for (let x = Math.max(0, vx); x < Math.min(W, vx + cols); x++) {
        const corners = [[inset, inset], [cell - 1 - inset, inset], [inset, cell - 1 - inset], [cell - 1 - inset, cell - 1 - inset]];
        for (const [dx, dy] of corners) {
          const i = 4 * (((y - vy) * cell + dy) * canvas.width + (x - vx) * cell + dx);
          const shade = shades.findIndex(([r, g, b]) => data[i] === r && data[i + 1] === g && data[i + 2] === b);
          if (shade >= 0) { lit.push([x, y, shade]); break; }
        }
      }
    return lit;
  }, [W, H]);
}

// The grid as text, the page's cells against the reference's: a digit for
// the right cell in the shade shown, + a cell only the page shows (or in the
// wrong shade), o one only the reference has.
function picture(shown, expected) {
  const a = new Map(shown.map(([x, y, s]) => [y * W + x, s])), b = new Map(expected.map(([x, y, s]) => [y * W + x, s]));
  let text = "";
  for (let y = 0; y < H; y++) {
    text += "\n    ";
    for (let x = 0; x < W; x++) {
      const k = y * W + x;
      text += a.has(k) && a.get(k) === b.get(k) ? String(a.get(k)) : a.has(k) ? "+" : b.has(k) ? "o" : ".";
    }
  }
  return text;
}

// Shows the line of `hash` and waits for the page to have drawn it.
async function show(page, hash) {
  if (await page.evaluate((hash) => location.hash === hash || (hash === "" && location.hash === ""), `#${hash}`)) return;
  const before = await page.evaluate(() => window.explorerDraws);
  await page.evaluate((hash) => { location.hash = hash; }, hash);
  await page.waitForFunction((before) => window.explorerDraws > before, before, { timeout: 10000 })
    .catch(() => { throw new Error(`the page did not draw the line of "#${hash}"`); });
}

async function expect_line(page, name, line) {
  const ref = reference(...line);
  const what = `${name} ${line}`;
  // Slices alternate shades in drawing order; a straight line is one slice.
  const expected = ref.slices.flatMap((s, i) => s.pixels.map(([x, y]) => [x, y, i % 2]));
  const shown = await shown_cells(page);
  const key = (cells) => JSON.stringify(cells.map((c) => c.join(",")).sort());
  check(key(shown) === key(expected), `${what}: the cells shown are not the reference's:${picture(shown, expected)}`);
  const lengths = (await page.locator("#slice-lengths").textContent()).trim();
  check(lengths === lengths_of(ref), `${what}: the slice lengths read "${lengths}", not "${lengths_of(ref)}"`);
  check(await page.locator("#fault").textContent() === "", `${what}: the page reports a disagreement`);

  const rows = (await page.locator("#slices tbody tr").evaluateAll((rows) =>
    rows.map((r) => [...r.cells].map((c) => c.textContent)))).map((r) => r.map(spaced));
  check(rows.length === ref.slices.length, `${what}: the table has ${rows.length} rows, not ${ref.slices.length}`);
  ref.slices.forEach((s, i) => {
    const row = rows[i];
    if (!row) return;
    check(row[0] === String(s.v), `${what}: row ${i} is numbered ${row[0]}, not slice ${s.v}`);
    check(row[1] === String(s.pixels.length), `${what}: row ${i} says ${row[1]} pixels, not ${s.pixels.length}`);
    if (s.decision === null) {
      check(row[2] === "–", `${what}: row ${i}, an end or cut slice, shows an accumulator "${row[2]}"`);
      // An end slice's reason gives the formula its length follows: the
      // first is q/2 when r = 0 and q is even, else ⌊q/2⌋ + 1, as the last is.
      const pixels = `${s.pixels.length} pixel${s.pixels.length === 1 ? "" : "s"}`;
      const end = ref.straight ? null : row[3].startsWith("the first end slice") ?
        (ref.r === 0n && ref.q % 2n === 0n ? `q/2 = ${pixels}, one fewer` : `⌊q/2⌋ + 1 = ${pixels}`) :
        row[3].startsWith("the last end slice") ? `⌊q/2⌋ + 1 = ${pixels}` : null;
      check(end === null || (row[3].includes(`: ${end}`) && BigInt(s.pixels.length) ===
                             (ref.q / 2n) + (row[3].includes("q/2 =") ? 0n : 1n)),
            `${what}: row ${i} says "${row[3]}" of its ${pixels}`);
      return;
    }
    const d = s.decision, after = d > 0n ? d - 2n * ref.m : d;
    const accumulator = `${num(d - 2n * ref.r)} → ${num(d)} → ${num(after)}`;
    check(row[2] === accumulator, `${what}: row ${i}'s accumulator reads "${row[2]}", not "${accumulator}"`);
    const reason = d > 0n ? `${num(d)} is above 0: q + 1 = ${ref.q + 1n} pixels`
                          : `${num(d)} is not above 0: q = ${ref.q} pixel${ref.q === 1n ? "" : "s"}`;
    check(row[3].startsWith(reason), `${what}: row ${i} says "${row[3]}", not "${reason}"`);
  });
  // What a screen reader hears from the grid, and the step text, count the
  // same slices as the table and the lengths.
  const [label, step] = (await page.evaluate(() =>
    [document.getElementById("grid").getAttribute("aria-label"), document.getElementById("step").textContent])).map(spaced);
  const n = ref.slices.length, pixels = ref.slices.reduce((k, s) => k + s.pixels.length, 0);
  const first = n ? ref.slices[0].v : 0n, final = n ? ref.slices[n - 1].v : 0n;
  const span = n === 1 ? `slice ${first}` : `slices ${first} to ${final}`;
  const list = n === 1 ? `${pixels} pixel${pixels === 1 ? "" : "s"}` : `${ref.slices.map((s) => s.pixels.length).join(", ")} pixels`;
  const heard = n === 0 ? "no pixel of it on the grid." :
    `${pixels} pixel${pixels === 1 ? "" : "s"} on the grid in ${n} slice${n === 1 ? "" : "s"} (${span}), of ${list}.`;
  // The grid named by its size, which is the drawer's, then the line.
  const point = (x, y) => `(${num(x)}, ${num(y)})`;
  const said = `The grid, ${W} by ${H} pixels, with the line from ${point(line[0], line[1])} to ` +
               `${point(line[2], line[3])}: ${heard}`;
  check(label === said, `${what}: the grid's text is\n      "${label}"\n    not\n      "${said}"`);
  const words = n === 0 ? "The line misses the grid: it has no slice to step through." : n === 1 ? `Its one slice on the grid, slice ${first}, is shown.` :
    (BigInt(n) === ref.last + 1n ? `All ${n} slices shown, numbered 0 to ${ref.last} from the upper endpoint.` :
     `${n} of the line's ${ref.last + 1n} slices on the grid (slices ${first} to ${final}).`) +
    ` Next slice shows slice ${first} alone.`;
  check(step === words, `${what}: the step text reads "${step}", not "${words}"`);
  check(await page.locator("#no-slices").isVisible() === (n === 0),
        `${what}: the note that the line misses the grid is ${n === 0 ? "missing" : "shown"}`);
  // The ties are the page's own check: as many as the reference's, each named.
  const table = rows.map((r) => r[3]).join(" ");
  const ties = (table.match(/tie at /g) ?? []).length;
  check(ties === ref.ties.length, `${what}: ${ties} ties noted, where the reference has ${ref.ties.length}`);
  for (const [x, y] of ref.ties)
    check(table.includes(`tie at (${x}, ${y})`), `${what}: the tie at (${x}, ${y}) is not noted`);
  return ref;
}

const lines = [
  ["wide_right_down", [5, 3, 30, 12]], ["wide_right_down_reversed", [30, 12, 5, 3]],
  ["wide_right_up", [5, 12, 30, 3]], ["wide_left_down", [30, 3, 5, 12]],
  ["tall_right_down", [8, 2, 14, 22]], ["tall_left_down", [14, 2, 8, 22]],
  ["tall_right_up", [8, 22, 14, 2]], ["tall_left_up", [14, 22, 8, 2]],
  ["the_worked_example", [0, 0, 17, 5]], ["longest_of_the_grid", [0, 0, 39, 24]],
  ["a_decision_of_exactly_0", [0, 0, 10, 3]], ["q_1_slices_of_1_and_2", [0, 0, 24, 13]],
  ["horizontal", [2, 7, 37, 7]], ["horizontal_leftward", [37, 9, 2, 9]], ["vertical", [20, 1, 20, 23]],
  ["diagonal", [3, 3, 20, 20]], ["antidiagonal", [25, 2, 5, 22]], ["single_point", [7, 7, 7, 7]],
  ["tie_in_the_first_slice", [0, 0, 4, 2]], ["tie_in_a_tall_line", [0, 0, 2, 4]], ["ties_in_whole_slices", [1, 1, 13, 9]],
  ["clipped_left", [-6, 5, 12, 14]], ["clipped_right", [30, 3, 47, 20]], ["clipped_top", [10, -5, 18, 10]],
  ["clipped_bottom", [25, 15, 33, 30]], ["clipped_bottom_q_odd", [3, 4, 36, 30]], ["far_through_the_grid", [-100000, -7, 100000, 40]],
  ["int_extremes_flat", [-2147483648, 0, 2147483647, 24]], ["int_extremes_steep", [5, -2147483648, 30, 2147483647]],
  ["entirely_off_the_grid", [-10, -10, -5, -3]], ["last_on_the_grid_whole", [40, 2, 3, 30]],
  ["last_slice_cut", [0, 0, 3, 27]], ["one_cut_slice", [37, 3, 60, 4]], ["entering_the_last_slice", [-20, 0, 5, 1]],
];

// Why a slice that takes no decision has its length, word for word, where
// the grid's edge cuts the line: [line, the slice's number, its reason].
const reasons = [
  [[40, 2, 3, 30], 22, "slice 22, whole, the last on the grid: the line leaves the grid after it"],
  [[0, 0, 3, 27], 3, "the part of slice 3 on the grid, up to the grid's edge: 2 of its 5 pixels"],
  [[37, 3, 60, 4], 0, "the part of slice 0 on the grid, from the upper endpoint to the grid's edge: 3 of its 12 pixels"],
  [[-1, 0, 30, 2], 0, "the part of slice 0 on the grid, from the grid's edge, u = 1 step from the upper endpoint: " +
                      "7 of its 8 pixels"],
  [[-6, 5, 12, 14], 3, "the part of slice 3 on the grid, from the grid's edge, u = 6 steps from the upper endpoint: " +
                       "1 of its 2 pixels"],
  [[-5, 5, 13, 14], 3, "slice 3, whole, the first on the grid: the drawer enters the line at its first pixel, u = 5 " +
                       "steps from the upper endpoint"],
  [[-20, 0, 5, 1], 1, "the part of slice 1 on the grid, from the grid's edge, u = 20 steps from the upper endpoint: " +
                      "6 of its 13 pixels"],
  [[3, 4, 36, 19], 15, "the last end slice, at the lower endpoint: ⌊q/2⌋ + 1 = 2 pixels"],
];

// What the page says of a line, word for word, checked by hand.
const summaries = [
  [[3, 4, 36, 19],
   "Δx = 33, Δy = 15: wider than tall, so each slice is a row's run of pixels. M = 33 is the longer side " +
   "and m = 15 the shorter: the line has m + 1 = 16 slices, numbered 0 to 15 from the upper endpoint, A " +
   "(3, 4), where the drawer starts. One division: M / m = 33 / 15 = 2 remainder 3, so q = 2 and r = 3. " +
   "Every whole slice (1 to 14) has q = 2 or q + 1 = 3 pixels. The accumulator starts at E(0) = −27 (r − " +
   "2m, as q is even), gains 2r = 6 before each whole slice, and when it is then above 0 the slice gets " +
   "q + 1 pixels and the accumulator loses 2m = 30. End slices 0 and 15: 2 pixels each (⌊q/2⌋ + 1 = 2).",
   "Decisions: 14 here, one for each whole slice; per-pixel Bresenham would take one for each step after the first pixel, 33 for these 34 pixels."],
  [[0, 0, 3, 1],
   "Δx = 3, Δy = 1: wider than tall, so each slice is a row's run of pixels. M = 3 is the longer side " +
   "and m = 1 the shorter: the line has m + 1 = 2 slices, numbered 0 to 1 from the upper endpoint, A (0, " +
   "0), where the drawer starts. One division: M / m = 3 / 1 = 3 remainder 0, so q = 3 and r = 0. With m " +
   "= 1 the line is its two end slices, 0 and 1, and no whole slice. The accumulator starts at E(0) = −1 " +
   "(r − m, as q is odd), which no whole slice uses. End slices 0 and 1: 2 pixels each (⌊q/2⌋ + 1 = 2).",
   "Decisions: 0 here, one for each whole slice; per-pixel Bresenham would take one for each step after the first pixel, 3 for these 4 pixels."],
  [[0, 0, 5, 1],
   "Δx = 5, Δy = 1: wider than tall, so each slice is a row's run of pixels. M = 5 is the longer side " +
   "and m = 1 the shorter: the line has m + 1 = 2 slices, numbered 0 to 1 from the upper endpoint, A (0, " +
   "0), where the drawer starts. One division: M / m = 5 / 1 = 5 remainder 0, so q = 5 and r = 0. With m " +
   "= 1 the line is its two end slices, 0 and 1, and no whole slice. The accumulator starts at E(0) = −1 " +
   "(r − m, as q is odd), which no whole slice uses. End slices 0 and 1: 3 pixels each (⌊q/2⌋ + 1 = 3).",
   null],
  [[0, 0, 4, 2],
   "Δx = 4, Δy = 2: wider than tall, so each slice is a row's run of pixels. M = 4 is the longer side " +
   "and m = 2 the shorter: the line has m + 1 = 3 slices, numbered 0 to 2 from the upper endpoint, A (0, " +
   "0), where the drawer starts. One division: M / m = 4 / 2 = 2 remainder 0, so q = 2 and r = 0. Every " +
   "whole slice (slice 1) has q = 2 pixels, as r = 0. The accumulator starts at E(0) = −4 (r − 2m, as q " +
   "is even) and, with r = 0, never changes, so no slice gets a pixel more. End slices 0 and 2: 1 and 2 " +
   "pixels (q/2 = 1 and q/2 + 1 = 2: with r = 0 and q even, the pixel that could end either goes to the " +
   "last).",
   null],
  [[0, 0, 10, 3],
   "Δx = 10, Δy = 3: wider than tall, so each slice is a row's run of pixels. M = 10 is the longer side " +
   "and m = 3 the shorter: the line has m + 1 = 4 slices, numbered 0 to 3 from the upper endpoint, A (0, " +
   "0), where the drawer starts. One division: M / m = 10 / 3 = 3 remainder 1, so q = 3 and r = 1. Every " +
   "whole slice (1 to 2) has q = 3 or q + 1 = 4 pixels. The accumulator starts at E(0) = −2 (r − m, as q " +
   "is odd), gains 2r = 2 before each whole slice, and when it is then above 0 the slice gets q + 1 " +
   "pixels and the accumulator loses 2m = 6. End slices 0 and 3: 2 pixels each (⌊q/2⌋ + 1 = 2).",
   null],
  [[2, 20, 8, 2],
   "Δx = 6, Δy = 18: taller than wide, so each slice is a column's run of pixels. M = 18 is the longer " +
   "side and m = 6 the shorter: the line has m + 1 = 7 slices, numbered 0 to 6 from the upper endpoint, " +
   "B (8, 2), where the drawer starts. One division: M / m = 18 / 6 = 3 remainder 0, so q = 3 and r = 0. " +
   "Every whole slice (1 to 5) has q = 3 pixels, as r = 0. The accumulator starts at E(0) = −6 (r − m, " +
   "as q is odd) and, with r = 0, never changes, so no slice gets a pixel more. End slices 0 and 6: 2 " +
   "pixels each (⌊q/2⌋ + 1 = 2).",
   null],
  [[-6, 5, 12, 14],
   "Δx = 18, Δy = 9: wider than tall, so each slice is a row's run of pixels. M = 18 is the longer side " +
   "and m = 9 the shorter: the line has m + 1 = 10 slices, numbered 0 to 9 from the upper endpoint, A " +
   "(−6, 5), where the drawer starts. One division: M / m = 18 / 9 = 2 remainder 0, so q = 2 and r = 0. " +
   "Every whole slice (1 to 8) has q = 2 pixels, as r = 0. The accumulator starts at E(0) = −18 (r − 2m, " +
   "as q is even) and, with r = 0, never changes, so no slice gets a pixel more. Part of the line is off " +
   "the grid: the drawer enters it at step u = 6 (u counts the steps along the longer side from the upper " +
   "endpoint), in slice 3, with the accumulator at −18, and draws 1 pixel of that slice, 5 whole slices, " +
   "then 2 pixels of slice 9.",
   "Decisions: 5 here, one for each whole slice; per-pixel Bresenham would take one for each step after the first pixel, 12 for these 13 pixels."],
  [[3, 3, 20, 20],
   "Diagonal: Δx = Δy = 17, one pixel a row, so the line has m + 1 = 18 slices (0 to 17) of 1 pixel " +
   "each. The drawer starts at the upper endpoint, A (3, 3), and writes them as one run of 18 pixels, " +
   "with no division.",
   ""],
  [[2, 7, 37, 7],
   "Horizontal: Δx = 35, Δy = 0, so m = 0 and the line is one slice, slice 0: one run of 36 pixels, with " +
   "no division, from its first endpoint, A (2, 7).",
   ""],
  [[20, 23, 20, 1],
   "Vertical: Δx = 0, Δy = 22, so m = 0 and the line is one slice, slice 0: one run of 23 pixels, with " +
   "no division, from the upper endpoint, B (20, 1).",
   ""],
  [[7, 7, 7, 7],
   "A single pixel: one store, no division; its one slice is slice 0.",
   ""],
  [[-100, 7, 100, 7],
   "Horizontal: Δx = 200, Δy = 0, so m = 0 and the line is one slice, slice 0, from its first endpoint, A " +
   "(−100, 7). Part of it is off the grid: the drawer writes the 40 pixels on the grid as one run, with no " +
   "division, from step u = 100 along the line to the grid's edge (u counts the steps from A).",
   ""],
  // Straight lines partly off the grid: the part on it, from where it is drawn.
  [[-5, 3, 5, 3],
   "Horizontal: Δx = 10, Δy = 0, so m = 0 and the line is one slice, slice 0, from its first endpoint, A " +
   "(−5, 3). Part of it is off the grid: the drawer writes the 6 pixels on the grid as one run, with no " +
   "division, from step u = 5 along the line (u counts the steps from A).",
   ""],
  [[20, 30, 20, 23],
   "Vertical: Δx = 0, Δy = 7, so m = 0 and the line is one slice, slice 0, from the upper endpoint, B (20, " +
   "23). Part of it is off the grid: the drawer writes the 2 pixels on the grid as one run, with no " +
   "division, from that endpoint to the grid's edge.",
   ""],
  [[26, 24, 25, 25],
   "Diagonal: Δx = Δy = 1, one pixel a row, so the line has m + 1 = 2 slices (0 to 1) of 1 pixel each. It " +
   "starts at the upper endpoint, A (26, 24). Part of it is off the grid: the drawer writes the 1 pixel on " +
   "the grid as one run, with no division, from that endpoint to the grid's edge. Slice 0 is on the grid.",
   ""],
  [[-3, -3, 30, 30],
   "Diagonal: Δx = Δy = 33, one pixel a row, so the line has m + 1 = 34 slices (0 to 33) of 1 pixel each. " +
   "It starts at the upper endpoint, A (−3, −3). Part of it is off the grid: the drawer writes the 25 " +
   "pixels on the grid as one run, with no division, from step u = 3 along the line to the grid's edge (u " +
   "counts the steps from the upper endpoint). " +
   "Slices 3 to 27 are on the grid.",
   ""],
  // A sloped line cut by the grid: no accumulator named where no whole slice is drawn.
  [[-20, 0, 5, 1],
   "Δx = 25, Δy = 1: wider than tall, so each slice is a row's run of pixels. M = 25 is the longer side " +
   "and m = 1 the shorter: the line has m + 1 = 2 slices, numbered 0 to 1 from the upper endpoint, A " +
   "(−20, 0), where the drawer starts. One division: M / m = 25 / 1 = 25 remainder 0, so q = 25 and r = " +
   "0. With m = 1 the line is its two end slices, 0 and 1, and no whole slice. The accumulator starts at " +
   "E(0) = −1 (r − m, as q is odd), which no whole slice uses. Part of the line is off the grid: the " +
   "drawer enters it at step u = 20 (u counts the steps along the longer side from the upper endpoint), " +
   "in slice 1 and draws 6 pixels of that slice only.",
   null],
  [[-10, -10, -5, -3],
   "The line misses the grid: the drawer writes nothing and divides nothing.",
   ""],
  [[5, 2, 9, 22],
   "Δx = 4, Δy = 20: taller than wide, so each slice is a column's run of pixels. M = 20 is the longer " +
   "side and m = 4 the shorter: the line has m + 1 = 5 slices, numbered 0 to 4 from the upper endpoint, " +
   "A (5, 2), where the drawer starts. One division: M / m = 20 / 4 = 5 remainder 0, so q = 5 and r = 0. " +
   "Every whole slice (1 to 3) has q = 5 pixels, as r = 0. The accumulator starts at E(0) = −4 (r − m, " +
   "as q is odd) and, with r = 0, never changes, so no slice gets a pixel more. End slices 0 and 4: 3 " +
   "pixels each (⌊q/2⌋ + 1 = 3).",
   null],
  [[10, 3, 0, 0],
   "Δx = 10, Δy = 3: wider than tall, so each slice is a row's run of pixels. M = 10 is the longer side " +
   "and m = 3 the shorter: the line has m + 1 = 4 slices, numbered 0 to 3 from the upper endpoint, B (0, " +
   "0), where the drawer starts. One division: M / m = 10 / 3 = 3 remainder 1, so q = 3 and r = 1. Every " +
   "whole slice (1 to 2) has q = 3 or q + 1 = 4 pixels. The accumulator starts at E(0) = −2 (r − m, as q " +
   "is odd), gains 2r = 2 before each whole slice, and when it is then above 0 the slice gets q + 1 " +
   "pixels and the accumulator loses 2m = 6. End slices 0 and 3: 2 pixels each (⌊q/2⌋ + 1 = 2).",
   null],
  [[3, 4, 36, 30],
   "Δx = 33, Δy = 26: wider than tall, so each slice is a row's run of pixels. M = 33 is the longer side " +
   "and m = 26 the shorter: the line has m + 1 = 27 slices, numbered 0 to 26 from the upper endpoint, A " +
   "(3, 4), where the drawer starts. One division: M / m = 33 / 26 = 1 remainder 7, so q = 1 and r = 7. " +
   "Every whole slice (1 to 25) has q = 1 or q + 1 = 2 pixels. The accumulator starts at E(0) = −19 (r − " +
   "m, as q is odd), gains 2r = 14 before each whole slice, and when it is then above 0 the slice gets q " +
   "+ 1 pixels and the accumulator loses 2m = 52. The lower end of the line is off the grid: the drawer " +
   "starts at the upper endpoint, with the accumulator at −19, and draws 1 pixel of slice 0, 19 whole " +
   "slices, then 2 pixels of slice 20, up to the grid's edge.",
   "Decisions: 19 here, one for each whole slice; per-pixel Bresenham would take one for each step after the first pixel, 26 for these 27 pixels."],
];

const addresses = [  // [address, names a line]
  ["1,2,x", false], ["%zz", false], ["%E0%A4%A", false], ["1,2,3,4,5", false], ["1,2,3", false],
  ["2147483648,0,1,1", false], ["0,-2147483649,1,1", false], ["1.5,2,3,4", false], ["", true],
  ["-2147483648,2147483647,0,0", true], ["%2D3,4,36,19", true],
];

const hash = (page) => page.evaluate(() => location.hash);
const lengths_now = async (page) => (await page.locator("#slice-lengths").textContent()).trim();

// What a screen reader finds on the page, as Chromium's accessibility tree
// holds it: each text it would read, with the live setting of the region it
// lies in ("off" outside any), so that a text changed there is announced.
async function heard_texts(page) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send("Accessibility.getFullAXTree");
  await cdp.detach();
  const by_id = new Map(nodes.map((n) => [n.nodeId, n]));
  const live = (n) => {
    for (let at = n; at; at = by_id.get(at.parentId)) {
      const value = at.properties?.find((p) => p.name === "live")?.value.value;
      if (value) return value;
    }
    return "off";
  };
  return nodes.filter((n) => !n.ignored && n.role?.value === "StaticText" && n.name?.value)
    .map((n) => ({ text: spaced(n.name.value), live: live(n) }));
}
// The texts of the tree that hold `words`, and whether any is announced.
async function where_heard(page, words) {
  const found = (await heard_texts(page)).filter((t) => t.text.includes(words));
  return { count: found.length, announced: found.some((t) => t.live === "polite" || t.live === "assertive") };
}

// The page while its WebAssembly has not started: a sentence, no grid.
async function while_starting() {
  const { page, errors, address, close } = await open_page(site, { go: false });
  try {
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await page.route("**/slices.js", async (route) => { await held; await route.continue(); });
    await page.goto(`${address}slices.html`, { waitUntil: "commit" });
    await page.locator("#loading").waitFor();
    const text = await page.locator("#loading").textContent();
    check(text === "Starting the drawer…", `while the drawer starts the page says "${text}"`);
    check(!(await page.locator("#view").isVisible()), "while the drawer starts the grid and its handles show");
    release();
    await page.waitForFunction(() => window.explorerReady === true);
    check(await page.locator("#loading").count() === 0, "the starting sentence stays once the drawer is ready");
    check(errors.length === 0, `while starting the page logged: ${errors.join(" | ")}`);
  } finally {
    await close();
  }
}

// The drawer's script missing: the page says so instead of starting for ever.
async function without_the_drawer() {
  const { page, address, close } = await open_page(site, { go: false });
  try {
    await page.route("**/slices.js", (route) => route.fulfill({ status: 404, body: "" }));
    await page.goto(`${address}slices.html`);
    await page.waitForFunction(() => /could not be loaded/.test(document.getElementById("loading").textContent), null,
                               { timeout: 10000 }).catch(() => {});
    const text = await page.locator("#loading").textContent();
    check(/could not be loaded/.test(text), `without slices.js the page says "${text}"`);
  } finally {
    await close();
  }
}

// How much of the line near each handle the handles hide: the view shot with
// and without them, and for each of the line's pixels whose cell centre is
// within 24 CSS px of a handle's centre, the share of the cell's device
// pixels that differ. A cell more than a third changed is covered.
async function covered(page, line) {
  await page.mouse.move(0, 0);
  const view = page.locator("#view");
  const shots = [];
  for (const hide of [false, true]) {
    await page.evaluate((hide) => document.querySelectorAll(".handle").forEach((h) => {
      h.style.visibility = hide ? "hidden" : ""; }), hide);
    shots.push((await view.screenshot({ scale: "device" })).toString("base64"));
  }
  await page.evaluate(() => document.querySelectorAll(".handle").forEach((h) => { h.style.visibility = ""; }));
  const pixels = reference(...line).slices.flatMap((s) => s.pixels);
  return page.evaluate(async ([shots, pixels, line]) => {
    const read = async (b64) => {
      const img = new Image();
      img.src = `data:image/png;base64,${b64}`;
      await img.decode();
      const c = document.createElement("canvas");
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext("2d", { willReadFrequently: true });
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, c.width, c.height);
    };
    const [a, b] = [await read(shots[0]), await read(shots[1])];
    const canvas = document.getElementById("grid"), box = canvas.getBoundingClientRect();
    const [vx, vy, cols] = JSON.parse(canvas.dataset.view);
    const cell = box.width / cols, scale = a.width / box.width;
    return [0, 1].map((i) => {
      const h = document.getElementById(`end${i}`).getBoundingClientRect();
      const hx = h.left + h.width / 2 - box.left, hy = h.top + h.height / 2 - box.top;
      let near = 0, hidden = 0, own = false;
      for (const [x, y] of pixels) {
        const cx = (x - vx + 0.5) * cell, cy = (y - vy + 0.5) * cell;
        if (Math.hypot(cx - hx, cy - hy) > 24) continue;
        near++;
        let changed = 0, all = 0;
        for (let py = Math.round((cy - cell / 2) * scale); py < Math.round((cy + cell / 2) * scale); py++)
          for (let px = Math.round((cx - cell / 2) * scale); px < Math.round((cx + cell / 2) * scale); px++) {
            const k = 4 * (py * a.width + px);
            all++;
            if (Math.abs(a.data[k] - b.data[k]) + Math.abs(a.data[k + 1] - b.data[k + 1]) +
                Math.abs(a.data[k + 2] - b.data[k + 2]) > 48) changed++;
          }
        if (changed * 3 > all) {
          hidden++;
          if (x === line[2 * i] && y === line[2 * i + 1]) own = true;
        }
      }
      return { near, hidden, own, cell };
    });
  }, [shots, pixels, line]);
}

// On a screen of `width` CSS px: no sideways scrolling and nothing hidden in
// a box that scrolls sideways, a crisp grid that fits with cells of at least
// 8 CSS px, handles that leave the line near them visible, and axe-core
// with every rule at 320 and 1280. On a phone, touch targets of 44 CSS px,
// and a swipe on the grid (off the handles) scrolls.
async function on_a_screen(width, height, scale) {
  const what = `at ${width} x ${height}, ratio ${scale}`, touch = width < 1000;
  const { page, errors, address, close } = await open_page(site, { scale, viewport: { width, height }, touch,
                                                                    go: false });
  try {
    await page.goto(`${address}slices.html#5,3,47,20`);  // B off the grid, where a fixed grid runs off a phone
    await page.waitForFunction(() => window.explorerReady === true);
    const fit = await page.evaluate(() => {
      const canvas = document.getElementById("grid"), box = canvas.getBoundingClientRect();
      const cols = JSON.parse(canvas.dataset.view)[2];
      return { scroll: document.documentElement.scrollWidth, inner: window.innerWidth, left: box.left, right: box.right,
               device: canvas.width, css: box.width, ratio: window.devicePixelRatio, whole: canvas.width % cols === 0,
               cell: box.width / cols };
    });
    // A phone's browser widens its layout to the page's width (innerWidth with
    // it): the screen's own width is the measure.
    check(fit.scroll <= width && fit.inner === width, `${what}: the page is ${fit.scroll} px wide, wider than the screen`);
    check(fit.left >= 0 && fit.right <= width, `${what}: the grid spans ${fit.left}-${fit.right} px`);
    check(fit.whole && Math.abs(fit.css * fit.ratio - fit.device) < 0.01,
          `${what}: the grid is ${fit.device} device pixels on ${fit.css} CSS px, not a whole number a cell, 1:1`);
    check(fit.cell >= 8, `${what}: a cell is ${fit.cell} CSS px`);
    // Nothing cut off in a box that scrolls sideways, on a line with a table.
    await show(page, "0,0,17,5");
    const boxes = await page.evaluate(() => [...document.querySelectorAll("body *")].filter((e) =>
      !["visible", "clip"].includes(getComputedStyle(e).overflowX) && e.clientWidth > 1 && e.scrollWidth > e.clientWidth + 1)
      .map((e) => `${e.tagName.toLowerCase()}${e.id ? `#${e.id}` : ""}${e.className ? `.${e.className}` : ""}`));
    check(boxes.length === 0, `${what}: content hidden sideways in ${boxes.join(", ")}`);
    // A card names each value by its column's header, whole: the header
    // row is hidden there, and "accumulator" alone does not say which of
    // its three numbers is which.
    const unnamed = await page.evaluate(() => {
      const heads = [...document.querySelectorAll("#slices thead th")].map((th) => th.textContent);
      return [...document.querySelectorAll("#slices tbody td")].filter((td) => td.dataset.label !== heads[td.cellIndex])
        .map((td) => `"${td.dataset.label}" for "${heads[td.cellIndex]}"`);
    });
    check(unnamed.length === 0, `${what}: the table's cells are labelled ${[...new Set(unnamed)].join(", ")}`);
    const wide = await page.evaluate(() => document.documentElement.scrollWidth);
    check(wide <= width, `${what}: with the table the page is ${wide} px wide`);
    // The handles leave the line visible: the endpoint's own cell, and two
    // thirds of the line's pixels near each handle.
    for (const line of [[0, 0, 5, 1], [0, 0, 4, 2], [5, 3, 17, 8], [4, 12, 9, 2]]) {
      await show(page, line.join(","));
      (await covered(page, line)).forEach(({ near, hidden, own }, i) =>
        check(!own && hidden * 3 <= near, `${what}, ${line}: handle ${"AB"[i]} hides ${hidden} of the ` +
              `${near} pixels near it${own ? ", its endpoint's own among them" : ""}`));
    }
    if (width === 320 || width === 1280) {
      for (const v of await every_rule_violations(page)) failures.push(`${what}, axe: ${v}`);
      await page.keyboard.press("n");
      for (const v of await every_rule_violations(page)) failures.push(`${what}, axe, one slice shown: ${v}`);
    }
    if (!touch) return;
    await show(page, "5,3,47,20");
    await page.locator("#view").evaluate((v) => v.scrollIntoView({ block: "start" }));
    const top = await page.evaluate(() => window.scrollY);
    for (const id of ["end0", "end1", "previous", "next", "play"]) {
      const box = await page.locator(`#${id}`).boundingBox();
      check(box.width >= 44 && box.height >= 44, `${what}: #${id} is a ${box.width} x ${box.height} touch target`);
    }
    // A swipe up from a point: touches sent as the screen sends them.
    const cdp = await page.context().newCDPSession(page);
    const swipe = async (x, y) => {
      await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y }] });
      for (let i = 1; i <= 10; i++)
        await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x, y: y - 15 * i }] });
      await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    };
    // B sits on the view's right edge: the swipe starts on its ring's half inside the view.
    const b = await page.locator("#end1").boundingBox();
    await swipe(Math.round(b.x + b.width / 2 - 6), Math.round(b.y + b.height / 2));
    await page.waitForFunction(() => location.hash !== "#5,3,47,20", null, { timeout: 5000 }).catch(() => {});
    const moved = await hash(page);
    check(moved !== "#5,3,47,20", `${what}: a swipe from endpoint B does not move it`);
    check(await page.evaluate(() => window.scrollY) === top, `${what}: a swipe from endpoint B scrolls the page`);
    const grid = await page.locator("#grid").boundingBox();
    await swipe(Math.round(grid.x + grid.width * 0.7), Math.round(grid.y + grid.height * 0.8));
    await page.waitForFunction((top) => window.scrollY > top, top, { timeout: 5000 }).catch(() => {});
    check(await page.evaluate(() => window.scrollY) > top, `${what}: a swipe on the grid does not scroll the page`);
    check(await hash(page) === moved, `${what}: a swipe on the grid moved an endpoint: ${await hash(page)}`);
  } finally {
    check(errors.length === 0, `${what}: the page logged: ${errors.join(" | ")}`);
    await close();
  }
}

// The lines a reader opens the explorer on: the default line (the README's
// picture), and each of the explanation's links whose endpoints lie on the
// grid, read from the built page.
function opened_lines() {
  const doc = readFileSync(`${site}/run-slice.html`, "utf8");
  const linked = [...doc.matchAll(/slices\.html#(-?\d+),(-?\d+),(-?\d+),(-?\d+)"/g)].map((m) => m.slice(1).map(Number));
  const on_grid = linked.filter(([x0, y0, x1, y1]) => [x0, x1].every((x) => x >= 0 && x < W) &&
                                                    [y0, y1].every((y) => y >= 0 && y < H));
  return [["the_default_line", "", [3, 4, 36, 19]], ...on_grid.map((l) => [`linked_${l.join("_")}`, l.join(","), l])];
}

// On a phone and a laptop, placed from the line: every opened line whole in
// the view, its numbers the reference's as on any screen, both endpoints'
// rings and tags in the window, hiding none of its pixels; a line longer
// than the view holds says so; no endpoint's touch area over a button;
// slice numbers clear of the rings and tags; and a bad address's message
// short, announced, and gone once the line is moved.
async function placed_from_the_line(width, height, scale) {
  const what = `at ${width} x ${height}, ratio ${scale}`;
  const { page, errors, address, close } = await open_page(site, { scale, viewport: { width, height }, go: false,
                                                                    touch: width < 1000 });
  try {
    await page.goto(`${address}slices.html`);
    await page.waitForFunction(() => window.explorerReady === true);
    const lines = opened_lines();
    check(lines.length >= 4, `${what}: only ${lines.length - 1} of the explanation's links lie on the grid`);
    for (const [name, hash, line] of lines) {
      if (hash) await show(page, hash);
      await expect_line(page, `${what}, ${name}`, line);
      const [vx, vy, cols, rows] = await view_of(page);
      const outside = reference(...line).slices.flatMap((s) => s.pixels)
        .filter(([x, y]) => x < vx || x >= vx + cols || y < vy || y >= vy + rows);
      check(outside.length === 0, `${what}, ${name}: the view [${vx}, ${vy}, ${cols}, ${rows}] leaves out ` +
            `${outside.map((p) => `(${p})`).join(" ")}`);
      const marks = await page.evaluate(() => [...document.querySelectorAll(".handle")].map((h) => ({
        off: h.classList.contains("off"),
        boxes: [".ring", ".tag"].map((part) => { const b = h.querySelector(part).getBoundingClientRect();
                                                 return [b.left, b.right]; }) })));
      marks.forEach(({ off, boxes }, i) => {
        check(!off, `${what}, ${name}: endpoint ${"AB"[i]} is off the view`);
        check(boxes.every(([l, r]) => l >= 0 && r <= width),
              `${what}, ${name}: endpoint ${"AB"[i]}'s ring or tag spans ${JSON.stringify(boxes)}, past the window`);
      });
      (await covered(page, line)).forEach(({ near, hidden }, i) =>
        check(hidden === 0, `${what}, ${name}: handle ${"AB"[i]} hides ${hidden} of the ${near} pixels near it`));
    }
    // Longer than a phone's view holds: said under the grid and to a screen reader.
    await show(page, "0,0,39,24");
    const [vx, , cols] = await view_of(page);
    const note = await page.locator("#outside").textContent(), label = await page.locator("#grid").getAttribute("aria-label");
    if (cols < W) {
      check(note.startsWith(`The view holds columns ${num(vx)} to ${num(vx + cols - 1)} (the grid is columns 0 ` +
                            `to ${W - 1} and rows 0 to ${H - 1}): the line is longer than this screen can show, and goes on ` +
                            "past the view's edge."),
            `${what}: of a line longer than the view the note under the grid reads "${note}"`);
      check(label.includes(`; the view holds columns ${num(vx)} to ${num(vx + cols - 1)}, with `),
            `${what}: of a line longer than the view the grid's text is "${label}"`);
    } else {
      check(note === "", `${what}: with the whole grid in view the note under it reads "${note}"`);
    }

    // The arrow keys take an endpoint on past the view's edge, the view
    // following it, to the band's edge: on a phone the line then goes on
    // past the other endpoint's ring.
    await show(page, "3,4,36,19");
    await page.locator("#end1").focus();
    for (let i = 0; i < 12; i++) await page.keyboard.press("ArrowRight");
    const far = `#3,4,${W + margin - 1},19`;
    await page.waitForFunction((far) => location.hash === far, far, { timeout: 5000 }).catch(() => {});
    check(await hash(page) === far, `${what}: 12 ArrowRight from (36, 19) take B to ${await hash(page)}, not ${far}`);
    const [fx, , fcols] = await view_of(page);
    check(fx + fcols - 1 === W + margin - 1, `${what}: at the band's edge the view ends at column ${fx + fcols - 1}`);

    // An endpoint in the band's last row: its touch area, cut at the view's
    // clip, over no button. Every point of each button is the button's own.
    for (const hash of ["0,28,20,13", "20,28,20,13", "15,26,15,13", "3,28,36,28", "39,28,0,0"]) {
      await show(page, hash);
      await page.locator("#steps").evaluate((e) => e.scrollIntoView({ block: "center" }));
      const taken = await page.evaluate(() => [...document.querySelectorAll("#steps button")].flatMap((button) => {
        const b = button.getBoundingClientRect(), wrong = [];
        for (let y = Math.ceil(b.top); y < b.bottom; y += 2)
          for (let x = Math.ceil(b.left); x < b.right; x += 3) {
            const hit = document.elementFromPoint(x, y);
            // The buttons' group shows through their rounded corners and the gaps.
            if (hit && hit.closest("button") !== button && hit.id !== "steps") wrong.push(`${button.id} at (${x}, ${y}) is ${hit.closest("button")?.id ?? hit.tagName}`);
          }
        return wrong.slice(0, 3);
      }));
      check(taken.length === 0, `${what}, #${hash}: ${taken.join("; ")}`);
    }

    // Slice numbers, where the cells are large enough to show them: none
    // under an endpoint's ring or tag.
    for (const hash of ["3,4,36,30", "1,20,38,0", "40,2,3,30", "3,4,36,19", "0,0,17,5"]) {
      await show(page, hash);
      const found = await page.evaluate(() => {
        const canvas = document.getElementById("grid"), c = canvas.getBoundingClientRect();
        const labels = JSON.parse(canvas.dataset.labels);
        const marks = [...document.querySelectorAll(".handle .ring, .handle .tag")].map((e) => e.getBoundingClientRect());
        const under = labels.filter(([, x, y, size]) => marks.some((m) =>
          c.left + x < m.right && c.left + x + size > m.left && c.top + y < m.bottom && c.top + y + size > m.top));
        return { count: labels.length, under: under.map(([v]) => v), cell: c.width / JSON.parse(canvas.dataset.view)[2] };
      });
      check(found.under.length === 0, `${what}, #${hash}: slice numbers ${found.under.join(", ")} lie under a ring or tag`);
      check(found.cell < 13.5 || found.count > 0, `${what}, #${hash}: no slice number shows on cells of ${found.cell} px`);
    }

    // A bad address: a short excerpt of it, announced; gone once the line
    // moves. Its live region is there before it: one that appears with its
    // message is not announced.
    const cdp = await page.context().newCDPSession(page);
    const { nodes } = await cdp.send("Accessibility.getFullAXTree");
    await cdp.detach();
    check(nodes.some((n) => !n.ignored && n.role?.value === "status"),
          `${what}: with no message, its live region is not in the accessibility tree`);
    for (const bad of ["1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19", "9".repeat(10000), "a,b,c,d"]) {
      await show(page, bad);
      const message = await page.locator("#message").textContent();
      const wide = await page.evaluate(() => document.documentElement.scrollWidth);
      const quoted = /"#([^"]*)"/.exec(message)?.[1] ?? "";
      check(message.includes("does not name a line") && [...quoted].length <= 24 && bad.startsWith(quoted.replace(/…$/, "")),
            `${what}: for an address of ${bad.length} characters the page says "${message.slice(0, 120)}"`);
      check(wide <= width, `${what}: with an address of ${bad.length} characters the page is ${wide} px wide`);
      const { count, announced } = await where_heard(page, "does not name a line");
      check(count === 1 && announced, `${what}: the message is in the tree ${count} times, ${announced ? "" : "not "}announced`);
    }
    await page.locator("#end1").focus();
    await page.keyboard.press("ArrowLeft");
    await page.waitForFunction(() => location.hash === "#3,4,35,19", null, { timeout: 5000 }).catch(() => {});
    const stale = await page.locator("#message").textContent();
    check(stale === "", `${what}: after the line is moved the message still reads "${stale}"`);
  } finally {
    check(errors.length === 0, `${what}: the page logged: ${errors.join(" | ")}`);
    await close();
  }
}

// Play, on the page's own clock: a slice every 0.8 s from slice 0, and at
// the last slice it stops there; Play again starts from slice 0.
async function playing() {
  const { page, errors, address, close } = await open_page(site, { go: false });
  try {
    await page.clock.install();
    await page.goto(`${address}slices.html#0,0,17,5`);
    await page.waitForFunction(() => window.explorerReady === true);
    await page.clock.pauseAt(Date.now() + 60000);
    const state = () => page.evaluate(() => [document.getElementById("step").textContent.match(/^Slice (\d+) of/)?.[1],
      // Playing, the button is named for what it does next: Pause.
      String(document.getElementById("play").textContent === "Pause")]);
    await page.click("#play");
    check(JSON.stringify(await state()) === '["0","true"]', `Play shows ${await state()}, not slice 0, playing`);
    await page.clock.runFor(799);
    check((await state())[0] === "0", `0.799 s after Play the step is slice ${(await state())[0]}`);
    await page.clock.runFor(1);
    check((await state())[0] === "1", `0.8 s after Play the step is slice ${(await state())[0]}`);
    const heard = await page.locator("#announce").textContent();
    check(heard === "Slice 1 of 5: 4 pixels, in row 1, columns 2 to 5.", `playing, a screen reader hears "${heard}"`);
    await page.clock.runFor(4 * 800);
    check(JSON.stringify(await state()) === '["5","true"]', `4 steps on, Play shows ${await state()}`);
    await page.clock.runFor(800);
    check(JSON.stringify(await state()) === '["5","false"]', `at the last slice Play shows ${await state()}, not stopped`);
    await page.clock.runFor(1600);
    check((await state())[0] === "5", `stopped, the step moves on to slice ${(await state())[0]}`);
    await page.click("#play");
    check(JSON.stringify(await state()) === '["0","true"]', `Play from the last slice shows ${await state()}`);
    check(errors.length === 0, `playing, the page logged: ${errors.join(" | ")}`);
  } finally {
    await close();
  }
}

// A report whose cells and runs disagree (a run one pixel short): the note
// under the grid says so, and the cell is marked in the fault's colour.
async function a_faulty_report() {
  const { page, address, close } = await open_page(site, { go: false });
  try {
    await page.route("**/slices.js", async (route) => {
      const body = (await (await route.fetch()).text()) + `
        { const cwrap = Module.cwrap;
          Module.cwrap = (...a) => { const f = cwrap(...a);
            return (...b) => { const r = JSON.parse(f(...b)); if (r.runs.length) r.runs[0][4]--; return JSON.stringify(r); }; }; }`;
      await route.fulfill({ body, contentType: "text/javascript" });
    });
    await page.goto(`${address}slices.html#3,4,36,19`);
    await page.waitForFunction(() => window.explorerReady === true);
    const note = await page.locator("#fault").textContent();
    check(note === "1 cell where the drawer's memory and its runs disagree, marked in red: a fault of the trace.",
          `with a run one pixel short the page says "${note}"`);
    const red = (await shown_cells(page)).filter(([, , shade]) => shade === 2).map(([x, y]) => `${x},${y}`);
    check(red.join(" ") === "4,4", `with a run one pixel short the cells marked red are "${red.join(" ")}", not 4,4`);
  } finally {
    await close();
  }
}

// A window `width` CSS px wide, and the line drawn again for it (the view
// and its handles placed for the new width).
async function resize(page, width) {
  const [now, before] = await page.evaluate(() => [window.innerWidth, window.explorerDraws]);
  if (now === width) return;
  await page.setViewportSize({ width, height: 700 });
  await page.waitForFunction(([width, before]) => window.innerWidth === width && window.explorerDraws > before,
                             [width, before], { timeout: 5000 })
    .catch(() => { throw new Error(`at ${width} px the page did not draw the line again`); });
}

// From a phone to a small laptop, every 4 px: the table turns into cards
// at 36 rem (576 px) and narrower, no wider (a table's columns need about
// 32 rem for a line on the grid, the rest is room for longer numbers), and
// at every width nothing reaches past the page's column (what shows of a
// handle, past the screen), no box hides part of what it holds, and no value spills out of
// its cell or card. Lines with the table's widest numbers, a tie's long
// note, and both ends off the grid.
async function across_the_card_breakpoint() {
  const { page, errors, address, close } = await open_page(site, { go: false, viewport: { width: 320, height: 700 } });
  try {
    await page.goto(`${address}slices.html`);
    await page.waitForFunction(() => window.explorerReady === true);
    const rem = await page.evaluate(() => parseFloat(getComputedStyle(document.documentElement).fontSize));
    for (const line of ["3,4,36,30", "0,0,10,3", "-4,-4,43,28"]) {
      await show(page, line);
      for (let width = 320; width <= 800; width += 4) {
        const what = `${line} at ${width} px`;
        await resize(page, width);
        const fit = await page.evaluate(() => {
          const column = document.querySelector("main").getBoundingClientRect(), outside = [], hidden = [], spilt = [];
          const name = (e) => `<${e.localName}${e.id ? `#${e.id}` : ""}> "${e.textContent.replace(/\s+/g, " ").trim().slice(0, 30)}"`;
          const reach = (e) => e.closest("#view") ? [0, window.innerWidth] : [column.left, column.right];
          for (const e of document.querySelectorAll("main *")) {
            const box = e.getBoundingClientRect(), [left, right] = reach(e), style = getComputedStyle(e);
            // (A handle's invisible touch area may reach past a phone's edge:
            // its ring, tag and arrow, what shows of it, count.)
            if (box.width > 0 && (box.left < left - 1 || box.right > right + 1) && !outside.some((o) => o.contains(e)) &&
                !e.classList.contains("handle") && !e.closest(".visually-hidden") && !e.closest("thead"))
              outside.push(e);
            if (!["visible", "clip"].includes(style.overflowX) && e.scrollWidth > e.clientWidth + 1 &&
                !e.closest(".visually-hidden") && !e.closest("thead"))
              hidden.push(e);
          }
          for (const td of document.querySelectorAll("#slices td")) {
            const box = td.getBoundingClientRect(), card = td.parentElement.getBoundingClientRect();
            if (td.scrollWidth > td.clientWidth + 1 || box.left < card.left - 1 || box.right > card.right + 1) spilt.push(td);
          }
          return { page: document.documentElement.scrollWidth, form: getComputedStyle(document.getElementById("slices")).display,
                   outside: outside.map(name), hidden: hidden.map(name), spilt: spilt.map(name) };
        });
        const cards = width <= 36 * rem;
        check(fit.form === (cards ? "block" : "table"),
              `${what}: the slices are ${fit.form === "table" ? "a table" : "cards"}, not ${cards ? "cards" : "a table"}`);
        check(fit.page <= width, `${what}: the page is ${fit.page} px wide`);
        check(fit.outside.length === 0, `${what}: ${fit.outside.length} elements reach past the page's column: ` +
              fit.outside.slice(0, 3).join(", "));
        check(fit.hidden.length === 0, `${what}: ${fit.hidden.length} boxes hide part of what they hold: ` +
              fit.hidden.slice(0, 3).join(", "));
        check(fit.spilt.length === 0, `${what}: ${fit.spilt.length} values spill out of their ${cards ? "card" : "cell"}: ` +
              fit.spilt.slice(0, 3).join(", "));
      }
    }
    check(errors.length === 0, `across the card breakpoint the page logged: ${errors.join(" | ")}`);
  } finally {
    await close();
  }
}

// From a phone to a laptop, every 16 px: no line of the summary, the
// table's reasons or the step text ends or starts inside a formula such as
// "⌊q/2⌋ + 1 = 2": an operator stays on the line of both its operands.
async function formulas_kept_whole() {
  const { page, errors, address, close } = await open_page(site, { go: false, viewport: { width: 320, height: 700 } });
  try {
    await page.goto(`${address}slices.html`);
    await page.waitForFunction(() => window.explorerReady === true);
    for (const line of ["3,4,36,19", "0,0,10,3", "0,0,4,2", "-20,0,5,1"]) {
      await show(page, line);
      // Slice 1 alone: its step text gives the accumulator's gain and loss.
      await page.keyboard.press("n");
      await page.keyboard.press("n");
      for (let width = 320; width <= 1280; width += 16) {
        await resize(page, width);
        const parted = await page.evaluate(() => {
          const found = [];
          const top = (node, at) => {
            const range = document.createRange();
            range.setStart(node, at);
            range.setEnd(node, at + 1);
            return range.getClientRects()[0]?.top;
          };
          for (const e of [document.getElementById("summary"), document.getElementById("step"),
                           ...document.querySelectorAll("#slices td:last-child")])
            for (const node of e.childNodes) {
              if (node.nodeType !== Node.TEXT_NODE) continue;
              for (const m of node.data.matchAll(/\S[\s\u00a0][+=/−][\s\u00a0]\S/g)) {
                const tops = [0, 2, 4].map((k) => top(node, m.index + k));
                if (new Set(tops).size > 1) found.push(`"${node.data.slice(Math.max(0, m.index - 8), m.index + 13)}"`);
              }
            }
          return found;
        });
        check(parted.length === 0, `${line}, slice 1 shown, at ${width} px: a line break parts ${parted.slice(0, 3).join(", ")}`);
      }
      await resize(page, 320);
    }
    check(errors.length === 0, `with its formulas the page logged: ${errors.join(" | ")}`);
  } finally {
    await close();
  }
}

const { page, errors, address, close } = await open_page(site);
try {
  // Reached from the demo's page, then opened by its address.
  await page.click("text=one line's slices");
  await page.waitForFunction(() => window.explorerReady === true, null, { timeout: 30000 });
  check(new URL(page.url()).pathname === "/slices.html", `the demo's link opened ${page.url()}`);
  await page.goto(`${address}slices.html#3,4,36,19`);
  await page.waitForFunction(() => window.explorerReady === true, null, { timeout: 30000 });
  [W, H] = await page.evaluate(() => JSON.parse(window.Module.cwrap("explore", "string",
    ["number", "number", "number", "number"])(0, 0, 0, 0))).then((r) => [r.width, r.height]);
  // On a laptop's width the view is the whole grid with a band round it.
  const [vx, vy, vcols, vrows] = await view_of(page);
  margin = -vx;
  check(margin > 0 && vy === vx && vcols === W + 2 * margin && vrows === H + 2 * margin,
        `at 800 px the view is [${vx}, ${vy}, ${vcols}, ${vrows}], not the whole grid with a band round it`);
  await expect_line(page, "opened_with_its_address", [3, 4, 36, 19]);
  for (const [name, line] of lines) {
    await show(page, line.join(","));
    await expect_line(page, name, line);
  }
  for (const [line, summary, decisions] of summaries) {
    await show(page, line.join(","));
    const said = spaced(await page.locator("#summary").textContent());
    check(said === summary, `${line}: the summary reads\n      "${said}"\n    not\n      "${summary}"`);
    if (decisions !== null) {
      const counted = await page.locator("#decisions").textContent();
      check(counted === decisions, `${line}: the decisions read "${counted}", not "${decisions}"`);
    }
  }

  for (const [line, v, reason] of reasons) {
    await show(page, line.join(","));
    const rows = (await page.locator("#slices tbody tr").evaluateAll((rows) => rows.map((r) => [...r.cells].map((c) => c.textContent))))
      .map((r) => r.map(spaced));
    const row = rows.find((r) => r[0] === String(v));
    check(row?.[3].split("; tie at ")[0] === reason, `${line}: slice ${v}'s reason reads\n      "${row?.[3]}"\n    not\n      "${reason}"`);
  }

  // One slice at a time: the grid shows the slices up to it, its row is the
  // current one, the step's number is that row's, the words give its place
  // and its accumulator before and after, and a screen reader hears them.
  await show(page, "3,4,36,19");
  const ref = reference(3, 4, 36, 19);
  const upto = (n) => ref.slices.slice(0, n + 1).flatMap((s, i) => s.pixels.map(([x, y]) => [x, y, i % 2]));
  // `notice`: what the notice for a screen reader says beside the step text
  // (nothing, unless the press changed nothing).
  const at_step = async (n, words, notice = "") => {
    await page.waitForFunction((n) => document.querySelector("#slices tbody tr[aria-current]")?.sectionRowIndex === n, n,
                               { timeout: 5000 }).catch(() => check(false, `slice ${n}'s row is not marked current`));
    const shown = await shown_cells(page);
    const key = (c) => JSON.stringify(c.map((p) => p.join(",")).sort());
    check(key(shown) === key(upto(n)), `at slice ${n} the grid shows:${picture(shown, upto(n))}`);
    const [text, said, row, label] = (await page.evaluate(() => [document.getElementById("step").textContent,
      document.getElementById("announce").textContent,
      document.querySelector("#slices tbody tr[aria-current]")?.cells[0].textContent,
      document.getElementById("grid").getAttribute("aria-label")])).map(spaced);
    check(text === words, `at slice ${n} the step reads "${text}", not "${words}"`);
    check(text.startsWith(`Slice ${row} of `), `the step reads "${text}" while row ${row} is marked`);
    check(said === notice, `at slice ${n} the notice for a screen reader reads "${said}", not "${notice}"`);
    // The step is heard once, where it is shown, and announced there.
    const { count, announced } = await where_heard(page, words);
    check(count === 1 && announced, `at slice ${n} the step text is in the accessibility tree ${count} times, ` +
          `${announced ? "" : "never "}in a live region`);
    const lengths = ref.slices.slice(0, n + 1).map((s) => s.pixels.length);
    const shown_said = `shown: ${n + 1} slice${n ? "s" : ""} (${n ? `slices 0 to ${n}` : "slice 0"}), of ` +
                       `${n ? `${lengths.join(", ")} pixels` : `${lengths[0]} pixels`}.`;
    check(label.endsWith(shown_said), `at slice ${n} the grid's text is "${label}", not ending "${shown_said}"`);
  };
  await page.keyboard.press("n");
  await at_step(0, "Slice 0 of 15: 2 pixels, in row 4, columns 3 to 4. The first end slice, at the upper endpoint: " +
                   "⌊q/2⌋ + 1 = 2 pixels.");
  for (let i = 0; i < 5; i++) await page.click("#next");
  await at_step(5, "Slice 5 of 15: 3 pixels, in row 9, columns 13 to 15. The accumulator was −3 and gains 2r = 6 to 3: " +
                   "3 is above 0: q + 1 = 3 pixels, and it loses 2m = 30 to −27.");
  await page.keyboard.press("p");
  await at_step(4, "Slice 4 of 15: 2 pixels, in row 8, columns 11 to 12. The accumulator was −9 and gains 2r = 6 to −3: " +
                   "−3 is not above 0: q = 2 pixels; it stays −3.");
  // The edges: Previous from slice 0 stays there, and a screen reader hears
  // why; from "All slices" it goes to the last; Next at the last stays
  // there, and says so.
  for (let i = 0; i < 6; i++) await page.click("#previous");
  await at_step(0, "Slice 0 of 15: 2 pixels, in row 4, columns 3 to 4. The first end slice, at the upper endpoint: " +
                   "⌊q/2⌋ + 1 = 2 pixels.", "No slice before slice 0: it is the first on the grid.");
  await page.click("#all");
  await page.waitForFunction(() => !document.querySelector("#slices tbody tr[aria-current]"));
  check(await page.locator("#step").textContent() ===
        "All 16 slices shown, numbered 0 to 15 from the upper endpoint. Next slice shows slice 0 alone.",
        `with all slices the step reads "${await page.locator("#step").textContent()}"`);
  await page.click("#previous");
  const last = "Slice 15 of 15: 2 pixels, in row 19, columns 35 to 36. The last end slice, at the lower endpoint: " +
               "⌊q/2⌋ + 1 = 2 pixels.";
  await at_step(15, last);
  await page.click("#next");
  await at_step(15, last, "No slice after slice 15: it is the last on the grid.");
  // Enter or Space on a focused row shows its slice, as a click does.
  await page.locator("#slices tbody tr").nth(7).focus();
  await page.keyboard.press("Enter");
  await at_step(7, "Slice 7 of 15: 2 pixels, in row 11, columns 18 to 19. The accumulator was −21 and gains 2r = 6 to " +
                   "−15: −15 is not above 0: q = 2 pixels; it stays −15.");
  // A step from there frames the slice it shows, not the focused row's.
  await page.keyboard.press("n");
  const framed = await page.evaluate(() => document.getElementById("grid").dataset.framed);
  check(framed === "8", `Next from the focused row 7 frames slice ${framed}, not 8`);
  // Space on a row shows its slice and does not scroll the page: its key
  // event's default, the scroll, is cancelled, as the page sees once the
  // event has passed the row (a smooth scroll would not have moved yet).
  await page.locator("#slices tbody tr").nth(2).focus();
  const scrolled = await page.evaluate(() => {
    window.spaceSeen = null;
    addEventListener("keydown", (e) => { if (e.key === " ") window.spaceSeen = { prevented: e.defaultPrevented }; });
    return window.scrollY;
  });
  await page.keyboard.press(" ");
  await page.waitForFunction(() => window.spaceSeen !== null, null, { timeout: 5000 })
    .catch(() => check(false, "Space on a row never reached the page"));
  check(await page.evaluate(() => window.spaceSeen?.prevented) === true,
        "Space on a row is left to the browser, which scrolls the page");
  await at_step(2, "Slice 2 of 15: 2 pixels, in row 6, columns 7 to 8. The accumulator was −21 and gains 2r = 6 to −15: " +
                   "−15 is not above 0: q = 2 pixels; it stays −15.");
  check(await page.evaluate(() => window.scrollY) === scrolled, "Space on a row scrolls the page as well");
  await page.click("#all");
  await expect_line(page, "all_slices_again", [3, 4, 36, 19]);
  // Focusing a row frames its slice on the grid; pointing at a cell lights its row.
  await page.locator("#slices tbody tr").nth(3).focus();
  check(await page.evaluate(() => document.getElementById("grid").dataset.framed) === "3",
        "focusing row 3 does not frame slice 3");
  // The view's pixel of the centre of cell (x, y), the grid scrolled into view.
  const centre = async (x, y) => {
    await page.locator("#grid").scrollIntoViewIfNeeded();
    const grid = await page.locator("#grid").boundingBox();
    const cell = grid.width / (W + 2 * margin);
    return [grid.x + (x + margin + 0.5) * cell, grid.y + (y + margin + 0.5) * cell];
  };
  await page.mouse.move(...await centre(...ref.slices[7].pixels[0]));
  await page.waitForFunction(() => document.querySelector("#slices tbody tr.lit")?.rowIndex === 8, null, { timeout: 5000 })
    .catch(() => check(false, "pointing at a cell of slice 7 does not light its row"));
  await page.mouse.move(1, 1);
  // A line that misses the grid: stepping says there is nothing to step
  // through, to the eye and to a screen reader, and Play does not start.
  await show(page, "-10,-10,-5,-3");
  const nothing = "The line misses the grid: it has no slice to step through.", notice = "No slice to step through.";
  for (const press of [() => page.keyboard.press("n"), () => page.click("#previous"), () => page.click("#play")]) {
    await page.evaluate(() => { document.getElementById("announce").textContent = ""; });
    await press();
    const [step, said, pressed] = (await page.evaluate(() => [document.getElementById("step").textContent,
      document.getElementById("announce").textContent, document.getElementById("play").textContent])).map(spaced);
    check(step === nothing && said === notice && pressed === "Play",
          `stepping a line off the grid shows "${step}", a screen reader hears "${said}", Play reads ${pressed}`);
  }

  // Dragging the first endpoint to the cell (10, 20), then past the view's
  // corner, where it stops at the view's edge; the arrow keys stop there too.
  await show(page, "3,4,36,19");
  const drag = async (id, to) => {
    const box = await page.locator(id).boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(to[0], to[1], { steps: 8 });
    await page.mouse.up();
  };
  await drag("#end0", await centre(10, 20));
  check(await hash(page) === "#10,20,36,19", `after the drag the address is ${await hash(page)}`);
  await expect_line(page, "dragged", [10, 20, 36, 19]);
  const announced = await page.locator("#announce").textContent();
  check(announced.startsWith("Line (10, 20) to (36, 19): "), `after the drag the page announces "${announced}"`);
  // A screen reader on a handle hears how to move it, as Chromium computes
  // the handle's description.
  const cdp = await page.context().newCDPSession(page);
  const { root } = await cdp.send("DOM.getDocument");
  for (const id of ["end0", "end1"]) {
    const { nodeId } = await cdp.send("DOM.querySelector", { nodeId: root.nodeId, selector: `#${id}` });
    const { nodes } = await cdp.send("Accessibility.getPartialAXTree", { nodeId, fetchRelatives: false });
    const told = nodes[0]?.description?.value ?? "";
    check(told.startsWith("The arrow keys move it one cell"), `#${id}'s description is "${told}"`);
  }
  // Where both endpoints share a cell, each tag drags its own endpoint, by
  // as many cells as the pointer moves.
  for (const [i, by, after] of [[0, [3, 2], "#10,9,7,7"], [1, [-4, -3], "#7,7,3,4"]]) {
    await show(page, "7,7,7,7");
    const [x0, y0] = await centre(0, 0), [x1] = await centre(1, 0), cell = x1 - x0;
    const tag = await page.locator(`#end${i} .tag`).boundingBox();
    const [tx, ty] = [tag.x + tag.width / 2, tag.y + tag.height / 2];
    await page.mouse.move(tx, ty);
    await page.mouse.down();
    await page.mouse.move(tx + by[0] * cell, ty + by[1] * cell, { steps: 8 });
    await page.mouse.up();
    check(await hash(page) === after, `dragging tag ${"AB"[i]} from (7, 7) by ${by} cells gives ${await hash(page)}`);
  }
  // A handle taken off its centre keeps the endpoint where it was: a
  // pointer moved less than the cell's rest leaves it, one cell more moves
  // it one cell.
  for (const [name, off] of [["below_right", [15, 15]], ["above_left", [-15, -15]], ["right", [19, 0]]]) {
    await show(page, "10,12,30,20");
    const handle = await page.locator("#end0").boundingBox();
    const [x0] = await centre(0, 0), [x1] = await centre(1, 0), cell = x1 - x0;
    const [px, py] = [handle.x + handle.width / 2 + off[0], handle.y + handle.height / 2 + off[1]];
    await page.mouse.move(px, py);
    await page.mouse.down();
    await page.mouse.move(px + 1, py + 1);
    const still = await page.locator("#end0").getAttribute("aria-label");
    await page.mouse.move(px + cell, py + 1);
    const moved = await page.locator("#end0").getAttribute("aria-label");
    // Held, the step text changes unannounced; let go, it is announced again.
    const held = await page.locator("#step").getAttribute("aria-live");
    await page.mouse.up();
    const step = spaced(await page.locator("#step").textContent()), heard = await where_heard(page, step);
    check(held === "off" && heard.count === 1 && heard.announced, `${name}: during a drag the step text is ` +
          `"${held}" as a live region; after it, heard ${heard.count} times, ${heard.announced ? "" : "not "}announced`);
    check(still.startsWith("Endpoint A, (10, 12)"), `${name}: taken ${off} px off its centre, A moves at once: "${still}"`);
    check(moved.startsWith("Endpoint A, (11, 12)"), `${name}: moved a cell right, A is "${moved}", not at (11, 12)`);
  }
  await show(page, "10,20,36,19");
  await drag("#end0", await centre(-margin - 5, -margin - 5));
  check(await hash(page) === `#${-margin},${-margin},36,19`, `dragged past the corner the address is ${await hash(page)}`);
  await page.locator("#end1").focus();
  for (const key of ["ArrowLeft", "ArrowLeft", "ArrowLeft", "ArrowUp", "ArrowUp"]) await page.keyboard.press(key);
  check(await hash(page) === `#${-margin},${-margin},33,17`, `after the keys the address is ${await hash(page)}`);
  await expect_line(page, "moved_with_the_keys", [-margin, -margin, 33, 17]);
  await show(page, "3,4,36,19");
  await page.locator("#end0").focus();
  for (let i = 0; i < 60; i++) await page.keyboard.press("ArrowLeft");
  check(await hash(page) === `#${-margin},4,36,19`, `60 ArrowLeft leave the address at ${await hash(page)}`);
  await show(page, "2147483647,4,36,19");
  await page.locator("#end0").focus();
  await page.keyboard.press("ArrowRight");
  check(await hash(page) === "#2147483647,4,36,19", `ArrowRight from x0 = 2147483647 gives ${await hash(page)}`);
  await page.keyboard.press("ArrowLeft");
  check(await hash(page) === `#${W + margin - 1},4,36,19`, `ArrowLeft from x0 = 2147483647 gives ${await hash(page)}`);

  // An endpoint off the view: its handle on the view's edge, where the line
  // leaves it, marked as off, its arrow pointing the endpoint's way; or,
  // when the line misses the view, at the nearest point of the edge. An
  // endpoint in the view's edge cells is on its cell, not off.
  for (const line of [[-100000, -7, 100000, 40], [3, 4, 36, 2000], [-300, 12, 20, 12],
                      [-margin, -margin, W + margin - 1, H + margin - 1], [-margin, H + margin - 1, 10, 10],
                      [-100, -60, -80, -50]]) {
    await show(page, line.join(","));
    const where = await page.evaluate(() => {
      const view = document.getElementById("grid").getBoundingClientRect();
      return [0, 1].map((i) => {
        const h = document.getElementById(`end${i}`), b = h.getBoundingClientRect();
        const a = h.querySelector(".arrow").getBoundingClientRect();
        return { off: h.classList.contains("off"), x: b.left + b.width / 2 - view.left, y: b.top + b.height / 2 - view.top,
                 w: view.width, h: view.height, label: h.getAttribute("aria-label"),
                 arrow: [a.left + a.width / 2 - b.left - b.width / 2, a.top + a.height / 2 - b.top - b.height / 2] };
      });
    });
    // The note under the grid names the endpoints off the view, and only them.
    const away = [0, 1].filter((i) => where[i].off).map((i) => "AB"[i]);
    const note = await page.locator("#outside").textContent();
    const named = away.length === 2 ? "Endpoints A and B are outside the view: " :
                  away.length === 1 ? `Endpoint ${away[0]} is outside the view: ` : "";
    check(named ? note.startsWith(named) && await page.locator("#outside").isVisible() : note === "",
          `${line}: with ${away.join(" and ") || "no endpoint"} off the view the note under the grid reads "${note}"`);
    const cellw = where[0].w / (W + 2 * margin);
    const [ax, ay, bx, by] = line.map((v) => (v + margin + 0.5) * cellw);
    where.forEach((p, i) => {
      const x = line[2 * i], y = line[2 * i + 1];
      const outside = x < -margin || x > W + margin - 1 || y < -margin || y > H + margin - 1;
      check(p.off === outside, `${line}: endpoint ${"AB"[i]} is${p.off ? "" : " not"} marked as off the view`);
      check(p.label.startsWith(`Endpoint ${"AB"[i]}, (${num(x)}, ${num(y)})`), `${line}: endpoint ${"AB"[i]} is named "${p.label}"`);
      const [ex, ey] = [[ax, ay], [bx, by]][i];
      if (!outside) {
        check(Math.hypot(p.x - ex, p.y - ey) < 1, `${line}: endpoint ${"AB"[i]}'s handle is at (${p.x}, ${p.y}), ` +
              `not on its cell (${ex}, ${ey})`);
        return;
      }
      const on_edge = Math.min(Math.abs(p.x), Math.abs(p.x - p.w), Math.abs(p.y), Math.abs(p.y - p.h)) < 1;
      const misses = line[2] < -margin && line[0] < -margin;  // the one line here that misses the view
      const nearest = [Math.min(Math.max(ex, 0), p.w), Math.min(Math.max(ey, 0), p.h)];
      const from_line = misses ? Math.hypot(p.x - nearest[0], p.y - nearest[1]) :
        Math.abs((bx - ax) * (ay - p.y) - (ax - p.x) * (by - ay)) / Math.hypot(bx - ax, by - ay);
      check(on_edge && from_line < 1, `${line}: endpoint ${"AB"[i]}'s handle is at (${p.x}, ${p.y}), ` +
            `${from_line.toFixed(1)} px from ${misses ? "the nearest point of the edge" : "the line"}, not where ` +
            `it leaves the view`);
      const towards = (p.arrow[0] * (ex - p.x) + p.arrow[1] * (ey - p.y)) /
                      (Math.hypot(...p.arrow) * Math.hypot(ex - p.x, ey - p.y));
      check(towards > 0.9, `${line}: endpoint ${"AB"[i]}'s arrow points ${p.arrow.map((v) => v.toFixed(1))}, ` +
            "not its endpoint's way");
    });
  }

  // Addresses: a line, or the default line and a sentence saying why.
  for (const [text, ok] of addresses) {
    await show(page, "1,1,2,2");
    await show(page, text);
    const message = await page.locator("#message").textContent();
    check(ok ? message === "" : message.includes("does not name a line"), `for "#${text}" the page says "${message}"`);
    const line = ok && text !== "" ? decodeURIComponent(text).split(",").map(Number) : [3, 4, 36, 19];
    check(await lengths_now(page) === lengths_of(reference(...line)), `for "#${text}" the page shows another line`);
  }

  // A finished move is one entry of the history: Back undoes it.
  await page.goto(`${address}slices.html#3,4,36,19`);
  await page.waitForFunction(() => window.explorerReady === true);
  await page.locator("#end1").focus();
  await page.keyboard.press("ArrowLeft");
  await page.keyboard.press("ArrowLeft");
  await drag("#end0", await centre(10, 20));
  check(await hash(page) === "#10,20,34,19", `before Back the address is ${await hash(page)}`);
  for (const back of ["#3,4,34,19", "#3,4,35,19", "#3,4,36,19"]) {
    await page.goBack();
    await page.waitForFunction((h) => location.hash === h, back, { timeout: 5000 }).catch(() => {});
    check(await hash(page) === back, `Back gives ${await hash(page)}, not ${back}`);
    check(await lengths_now(page) === lengths_of(reference(...back.slice(1).split(",").map(Number))),
          `after Back to ${back} the page shows another line`);
  }

  // Colours: every mark a reader must see at least 3:1 against what it lies on.
  const p = await palette(page);
  for (const [a, b, what] of [["light", "grid", "the light shade on the grid"], ["dark", "grid", "the dark shade on the grid"],
                              ["light", "dark", "one slice's shade against the next"],
                              ["core", "grid", "the ideal line on the grid"], ["core", "light", "the ideal line on the light shade"],
                              ["casing", "dark", "the ideal line's casing on the dark shade"],
                              ["edge", "grid", "the grid's edge on the grid"], ["edge", "outside", "the grid's edge outside it"],
                              ["fault", "grid", "a fault's mark on the grid"], ["focus", "grid", "the focus ring"]]) {
    const ratio = contrast(p[a], p[b]);
    check(ratio >= 3, `${what}: ${p[a]} on ${p[b]} is ${ratio.toFixed(2)}:1`);
  }
  for (const v of await accessibility_violations(page)) failures.push(`axe: ${v}`);
  await page.keyboard.press("n");
  for (const v of await accessibility_violations(page)) failures.push(`axe, one slice shown: ${v}`);
  check(errors.length === 0, `the page logged: ${errors.join(" | ")}`);
} catch (e) {
  failures.push(String(e.stack ?? e));
} finally {
  await close();
}
for (const job of [while_starting, without_the_drawer, playing, a_faulty_report, across_the_card_breakpoint, formulas_kept_whole,
                   () => on_a_screen(320, 640, 2),
                   () => on_a_screen(375, 667, 1.5), () => on_a_screen(768, 1024, 1), () => on_a_screen(1280, 800, 1),
                   () => placed_from_the_line(320, 640, 2), () => placed_from_the_line(375, 667, 1.5),
                   () => placed_from_the_line(1280, 800, 1)]) {
  try {
    await job();
  } catch (e) {
    failures.push(String(e.stack ?? e));
  }
}
for (const f of failures) console.log(`FAIL (slices): ${f}`);
if (failures.length) process.exit(1);
console.log(`PASS (slices): ${lines.length + 3} lines exact against the reference, ${summaries.length} summaries, ` +
            `stepping and playing, a faulty report, dragging and keys to the view's edge, off-view endpoints, ` +
            `${addresses.length} addresses, Back, starting, four widths (handles, reflow, axe), cards to a table from ` +
            `320 to 800 px with nothing cut, formulas whole at every line break, the view placed ` +
            `from the line at three (touch areas, numbers, messages), contrast, axe`);
