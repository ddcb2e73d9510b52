// The slice explanation's figures, drawn by the drawer itself: each line
// through the explorer's WebAssembly (explorer.cpp), its written cells shaded
// slice by slice, as SVG.
//
// usage: node web/figures.mjs SLICES.JS OUT-DIR
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { resolve } from "node:path";

const [script, out] = process.argv.slice(2);
if (!script || !out) {
  console.error("usage: node web/figures.mjs SLICES.JS OUT-DIR");
  process.exit(2);
}

// The explorer's palette, read from its one home (palette.css, beside this
// file): two shades 3.9:1 apart, each at least 3.5:1 on white.
const palette = Object.fromEntries([...readFileSync(new URL("palette.css", import.meta.url), "utf8")
  .matchAll(/--([a-z]+): (#[0-9a-f]{6});/g)].map(([, name, hex]) => [name, hex]));
const { light, dark, edge, outside, text } = palette;
if (![light, dark, edge, outside, text].every(Boolean)) throw new Error("palette.css lacks a colour the figures use");
const cell = 24;  // SVG units a cell
// The narrowest column a figure is shown in (a 320 px phone less the page's
// margins), in CSS pixels, and the least size of a label there: a figure
// wider than the column is scaled down, so its labels are drawn larger.
const column = 288, least = 12;

// Each figure: the line, the cells it shows ([left, top, width, height] in
// grid pixels, which may reach past the grid's edge), a label for each
// visible slice, and what else it marks.
const figures = [
  { name: "slices", line: [0, 0, 17, 5], view: [0, 0, 18, 6],
    labels: ["end 2", "q+1", "q", "q", "q+1", "end 2"] },
  { name: "even-end", line: [0, 0, 4, 2], view: [0, 0, 7, 3], labels: ["q/2", "q", "⌊q/2⌋+1"] },
  { name: "tie", line: [0, 0, 10, 3], view: [0, 0, 11, 4], labels: ["end 2", "q", "q+1", "end 2"],
    tie: [5, 2], other: [5, 1] },
  { name: "clipped", line: [-6, 5, 12, 14], view: [-3, 4, 16, 11], labels: ["rest 1", "q", "q", "q", "q", "q", "end 2"],
    entry: true },
];

const explorer = createRequire(import.meta.url)(resolve(script));
await new Promise((done) => { explorer.onRuntimeInitialized = done; });
const explore = explorer.cwrap("explore", "string", ["number", "number", "number", "number"]);
mkdirSync(out, { recursive: true });

for (const f of figures) {
  const r = JSON.parse(explore(...f.line));
  const [vx, vy, vw, vh] = f.view;
  // A cell's width on the left holds each slice's number, v, by its row.
  const margin = cell, w = margin + vw * cell;
  // (1 % over: a label scaled to exactly the least may measure a hair under.)
  const size = Math.ceil(1.01 * least * Math.max(1, w / column)), top = size + 6;
  const at = (x, y) => [margin + (x - vx) * cell, top + (y - vy) * cell];
  const parts = [];
  for (let y = vy; y < vy + vh; y++)
    for (let x = vx; x < vx + vw; x++) {
      const on = x >= 0 && x < r.width && y >= 0 && y < r.height;
      const [px, py] = at(x, y);
      parts.push(`<rect x="${px}" y="${py}" width="${cell}" height="${cell}" fill="${on ? "#fff" : outside}" ` +
                 `stroke="#ccc" stroke-width="1"/>`);
    }
  // The cells the drawer wrote, by the run that wrote them.
  const owner = new Map();
  r.runs.forEach(([x, y, sx, sy, n], i) => { for (let k = 0; k < n; k++) owner.set(`${x + k * sx},${y + k * sy}`, i); });
  [...r.cells].forEach((c, k) => {
    if (c !== "1") return;
    const x = k % r.width, y = Math.floor(k / r.width), i = owner.get(`${x},${y}`);
    if (i === undefined) throw new Error(`${f.name}: (${x}, ${y}) written outside every run`);
    const [px, py] = at(x, y);
    parts.push(`<rect class="pixel" x="${px}" y="${py}" width="${cell}" height="${cell}" ` +
               `fill="${i % 2 ? dark : light}"/>`);
  });
  // The grid's edge where the view reaches past it.
  const [ex, ey] = at(0, 0);
  parts.push(`<rect class="grid" x="${ex}" y="${ey}" width="${r.width * cell}" height="${r.height * cell}" fill="none" ` +
             `stroke="${edge}" stroke-width="2" clip-path="url(#view)"/>`);
  if (f.tie) {
    const [tx, ty] = at(...f.tie), [ox, oy] = at(...f.other);
    parts.push(`<rect x="${ox + 2}" y="${oy + 2}" width="${cell - 4}" height="${cell - 4}" fill="none" stroke="#000" ` +
               `stroke-width="2" stroke-dasharray="4 3"/>`);
    parts.push(`<rect x="${tx + 2}" y="${ty + 2}" width="${cell - 4}" height="${cell - 4}" fill="none" stroke="#fff" ` +
               `stroke-width="3"/>`);
  }
  // The ideal line, centre to centre, cut to the view.
  const [ax, ay] = at(f.line[0] + 0.5, f.line[1] + 0.5), [bx, by] = at(f.line[2] + 0.5, f.line[3] + 0.5);
  const clip = `<clipPath id="view"><rect x="${margin}" y="${top}" width="${vw * cell}" height="${vh * cell}"/>` +
               "</clipPath>";
  parts.push(`<g clip-path="url(#view)" stroke-linecap="round">` +
             `<line x1="${ax}" y1="${ay}" x2="${bx}" y2="${by}" stroke="#fff" stroke-width="5"/>` +
             `<line x1="${ax}" y1="${ay}" x2="${bx}" y2="${by}" stroke="#000" stroke-width="2"/></g>`);
  // A label over each visible slice, in the row above it, which the slice
  // before it does not reach, kept inside the view (its width guessed
  // generously), with a white halo where it overlaps a shaded cell.
  r.runs.forEach(([x, y, sx, , n], i) => {
    const label = f.labels[i] ?? "", half = (0.62 * size * label.length) / 2;
    const [px, py] = at(x + (sx * (n - 1)) / 2 + 0.5, y);
    const lx = Math.min(Math.max(px, margin + half + 2), w - half - 2);
    parts.push(`<text class="label" x="${lx}" y="${py - 5}" text-anchor="middle" font-size="${size}" fill="${text}" ` +
               `stroke="#fff" stroke-width="4" stroke-linejoin="round" paint-order="stroke">${label}</text>`);
  });
  // Where the walk enters: a note from the view's left edge, four rows
  // below the line's first pixel drawn, clear of the line, and an arrow
  // from it up to that pixel.
  if (f.entry) {
    const [x, y] = r.runs[0], [px, py] = at(x, y), [, ny] = at(x, y + 4);
    const mid = px + cell / 2, tip = py + cell + 1;
    parts.push(`<text class="entry" x="${margin + 4}" y="${ny + size}" font-size="${size}" ` +
               `fill="${text}">the walk enters: u = ${r.entry.step}</text>`);
    parts.push(`<path class="entry-arrow" d="M${mid} ${ny} V${tip} M${mid - 6} ${tip + 9} L${mid} ${tip} ` +
               `L${mid + 6} ${tip + 9}" fill="none" stroke="${text}" stroke-width="2"/>`);
  }
  // The slices' numbers, v = 0 to m from the upper endpoint, as the
  // explanation and the explorer number them, each by its row, under a
  // heading v.
  const upper = Math.min(f.line[1], f.line[3]), m = Math.abs(f.line[3] - f.line[1]);
  const number = (y, v, style = "") => parts.push(`<text class="slice-number" x="${margin - 6}" ` +
    `y="${y}" text-anchor="end" font-size="${size}" fill="${text}"${style}>${v}</text>`);
  number(top - 6, "v", ' font-style="italic"');
  for (let v = 0; v <= m; v++) {
    const row = upper + v;
    if (row >= vy && row < vy + vh) number(at(0, row)[1] + cell / 2 + 0.35 * size, v);
  }
  const h = top + vh * cell;
  // Small figures are shown larger, up to 1.5 times, on a wide screen; a phone
  // scales every figure to its column.
  const shown = Math.min(1.5, Math.max(1, 360 / w));
  writeFileSync(`${out}/${f.name}.svg`,
    `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${w} ${h}" width="${w * shown}" height="${h * shown}" ` +
    `font-family="system-ui, sans-serif">${clip}${parts.join("")}</svg>\n`);
}
console.log(`drew ${figures.length} figures in ${out}`);
