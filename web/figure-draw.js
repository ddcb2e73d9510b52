// The explanation's figures as SVG, one drawing for the build (figures.mjs
// writes each figure's file) and for the page (live-figures.js redraws a
// figure as a reader moves its line): the explorer's report of a line
// (explorer.cpp), its written cells shaded slice by slice, each slice's
// length beside it and its number v by its row or column.
"use strict";
(function (root) {
  const cell = 24;  // SVG units a cell
  // The narrowest column a figure is shown in (a 320 px phone less the page's
  // margins and the live figure's band for its handles, 12 px a side), in
  // CSS pixels, and the least size of a label there: a figure wider than the
  // column is scaled down, so its labels are drawn larger.
  const column = 264, least = 12;

  // Each figure: its file's name, the line the text gives it, the cells it
  // shows ([left, top, width, height] in grid pixels, which may reach past
  // the grid's edge; a reader moves the endpoints within them), and what
  // else it marks: ties, or where the walk enters a clipped line.
  const figures = [
    { name: "slices", line: [0, 0, 17, 5], view: [0, 0, 18, 6] },
    { name: "even-end", line: [0, 0, 4, 2], view: [0, 0, 7, 3] },
    { name: "tie", line: [0, 0, 10, 3], view: [0, 0, 11, 4], ties: true },
    { name: "clipped", line: [-6, 5, 12, 14], view: [-6, 4, 19, 11], entry: true },
  ];

  // The line's shape from its endpoints, as the drawer takes it: from the
  // upper endpoint (a horizontal line from its first); x_major when it has a
  // slice a row; m its shorter side, so that its slices are v = 0 to m.
  function shape([x0, y0, x1, y1]) {
    const upper = y1 < y0 ? [x1, y1] : [x0, y0], lower = y1 < y0 ? [x0, y0] : [x1, y1];
    const dx = Math.abs(x1 - x0), dy = Math.abs(y1 - y0), x_major = dx >= dy;
    return { upper, lower, dx, dy, x_major, M: Math.max(dx, dy), m: x_major ? dy : dx,
             xstep: lower[0] < upper[0] ? -1 : 1 };
  }

  // The report's runs as slices, each with its pixels and its number v: a
  // diagonal's one run is m + 1 slices of one pixel, like any line's.
  function slices_of(report, line) {
    const s = shape(line), out = [];
    for (const [x, y, sx, sy, n] of report.runs) {
      const pixels = Array.from({ length: n }, (_, k) => [x + k * sx, y + k * sy]);
      if (sx !== 0 && sy !== 0) pixels.forEach((p) => out.push({ pixels: [p] }));
      else out.push({ pixels });
    }
    for (const slice of out) {
      const [x, y] = slice.pixels[0];
      slice.v = s.x_major ? Math.abs(y - s.upper[1]) : Math.abs(x - s.upper[0]);
    }
    return out;
  }

  // The figure's frame: the label size, the bands round the cells, and where
  // a grid pixel lies, in SVG units.
  function frame(f) {
    const [vx, vy, vw, vh] = f.view;
    // A cell's width on the left holds the numbers of slices along rows, a
    // band on top those of slices down columns, and the lengths over row 0.
    const margin = cell, w = margin + vw * cell;
    // (1 % over: a label scaled to exactly the least may measure a hair under.)
    const size = Math.ceil(1.01 * least * Math.max(1, w / column)), top = size + 6;
    const bottom = f.entry ? size + 10 : 0, h = top + vh * cell + bottom;
    const at = (x, y) => [margin + (x - vx) * cell, top + (y - vy) * cell];
    return { vx, vy, vw, vh, margin, w, h, size, top, at, cell };
  }

  // The SVG of figure f for the line with the explorer's report; palette:
  // palette.css's colours by name.
  function draw(f, line, report, palette) {
    const { grid, outside, rule, edge, light, dark, core, casing, text } = palette;
    const { vx, vy, vw, vh, margin, w, h, size, top, at } = frame(f);
    const s = shape(line), slices = slices_of(report, line);
    const parts = [];
    for (let y = vy; y < vy + vh; y++)
      for (let x = vx; x < vx + vw; x++) {
        const on = x >= 0 && x < report.width && y >= 0 && y < report.height;
        const [px, py] = at(x, y);
        parts.push(`<rect x="${px}" y="${py}" width="${cell}" height="${cell}" fill="${on ? grid : outside}" ` +
                   `stroke="${rule}" stroke-width="1"/>`);
      }
    // The cells the drawer wrote, by the slice that wrote them.
    const owner = new Map();
    slices.forEach((slice, i) => slice.pixels.forEach(([x, y]) => owner.set(`${x},${y}`, i)));
    [...report.cells].forEach((c, k) => {
      if (c !== "1") return;
      const x = k % report.width, y = Math.floor(k / report.width), i = owner.get(`${x},${y}`);
      if (i === undefined) throw new Error(`${f.name}: (${x}, ${y}) written outside every run`);
      if (x < vx || x >= vx + vw || y < vy || y >= vy + vh) return;
      const [px, py] = at(x, y);
      parts.push(`<rect class="pixel" x="${px}" y="${py}" width="${cell}" height="${cell}" ` +
                 `fill="${i % 2 ? dark : light}"/>`);
    });
    // The grid's edge where the view reaches past it.
    const [ex, ey] = at(0, 0);
    const clip = `<clipPath id="view-${f.name}"><rect x="${margin}" y="${top}" width="${vw * cell}" ` +
                 `height="${vh * cell}"/></clipPath>`;
    parts.push(`<rect class="grid" x="${ex}" y="${ey}" width="${report.width * cell}" ` +
               `height="${report.height * cell}" fill="none" stroke="${edge}" stroke-width="2" ` +
               `clip-path="url(#view-${f.name})"/>`);
    // A tie pixel outlined, and dashed the pixel it was not given: one row up
    // along a row, one column back down a column, away from the lower endpoint.
    if (f.ties)
      for (const [tx, ty] of report.ties) {
        const [ox, oy] = s.x_major ? [tx, ty - 1] : [tx - s.xstep, ty];
        const [ax, ay] = at(tx, ty), [bx, by] = at(ox, oy);
        parts.push(`<rect class="not-tie" x="${bx + 2}" y="${by + 2}" width="${cell - 4}" height="${cell - 4}" ` +
                   `fill="none" stroke="${core}" stroke-width="2" stroke-dasharray="4 3"/>`);
        parts.push(`<rect class="tie" x="${ax + 2}" y="${ay + 2}" width="${cell - 4}" height="${cell - 4}" ` +
                   `fill="none" stroke="${casing}" stroke-width="3"/>`);
      }
    // The ideal line, centre to centre, cut to the view.
    const [ax, ay] = at(line[0] + 0.5, line[1] + 0.5), [bx, by] = at(line[2] + 0.5, line[3] + 0.5);
    parts.push(`<g clip-path="url(#view-${f.name})" stroke-linecap="round">` +
               `<line x1="${ax}" y1="${ay}" x2="${bx}" y2="${by}" stroke="${casing}" stroke-width="5"/>` +
               `<line x1="${ax}" y1="${ay}" x2="${bx}" y2="${by}" stroke="${core}" stroke-width="2"/></g>`);
    const label = (cls, x, y, words, anchor = "middle", style = "") =>
      parts.push(`<text class="${cls}" x="${x}" y="${y}" text-anchor="${anchor}" font-size="${size}" fill="${text}" ` +
                 `stroke="${casing}" stroke-width="4" stroke-linejoin="round" paint-order="stroke"${style}>` +
                 `${words}</text>`);
    const inside = (x, y) => x >= vx && x < vx + vw && y >= vy && y < vy + vh;
    // Each slice's length beside it, on the side of the slice before it, which
    // does not reach there: over a slice along a row, beside the middle of
    // one down a column (the far side when that is out of the view).
    slices.forEach((slice, i) => {
      const n = slice.pixels.length, words = String(n), half = (0.62 * size * words.length) / 2;
      const [x, y] = slice.pixels[0], [lx, ly] = slice.pixels[n - 1];
      if (s.x_major) {
        const [px, py] = at((x + lx) / 2 + 0.5, y);
        label("label", Math.min(Math.max(px, margin + half + 2), w - half - 2), py - 5, words);
      } else {
        const back = inside(x - s.xstep, y) ? -s.xstep : s.xstep;
        const [px, py] = at(x + back + 0.5, (y + ly) / 2 + 0.5);
        label("label", px, py + 0.35 * size, words);
      }
    });
    // Where the walk enters a line it clips part-way along: a note under the
    // view and, for
    // slices along rows, an arrow up the entered pixel's column, which holds
    // no other pixel of the line.
    if (f.entry && report.entry && report.entry.step > 0 && slices.length) {
      const [x, y] = slices[0].pixels[0], [px, py] = at(x, y);
      const note = top + vh * cell + size + 4;
      parts.push(`<text class="entry" x="${margin + 4}" y="${note}" font-size="${size}" ` +
                 `fill="${text}">the walk enters: u = ${report.entry.step}</text>`);
      if (s.x_major) {
        const mid = px + cell / 2, tip = py + cell + 1, from = note - size - 2;
        parts.push(`<path class="entry-arrow" d="M${mid} ${from} V${tip} M${mid - 6} ${tip + 9} L${mid} ${tip} ` +
                   `L${mid + 6} ${tip + 9}" fill="none" stroke="${text}" stroke-width="2"/>`);
      } else {
        parts.push(`<rect class="entry-mark" x="${px + 1}" y="${py + 1}" width="${cell - 2}" height="${cell - 2}" ` +
                   `fill="none" stroke="${text}" stroke-width="2"/>`);
      }
    }
    // The slices' numbers, v = 0 to m from the upper endpoint, as the text and
    // the explorer number them: by each row on the left, or by each column on
    // top, under or beside a heading v.
    label("slice-number", margin - 6, top - 6, "v", "end", ' font-style="italic"');
    for (let v = 0; v <= s.m; v++) {
      if (s.x_major) {
        const row = s.upper[1] + v;
        if (row >= vy && row < vy + vh)
          label("slice-number", margin - 6, at(0, row)[1] + cell / 2 + 0.35 * size, v, "end");
      } else {
        const col = s.upper[0] + v * s.xstep;
        if (col >= vx && col < vx + vw) label("slice-number", at(col, 0)[0] + cell / 2, top - 6, v);
      }
    }
    // Small figures are shown larger, up to 1.5 times, on a wide screen; a
    // phone scales every figure to its column.
    const shown = Math.min(1.5, Math.max(1, 360 / w));
    return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${w} ${h}" width="${w * shown}" ` +
           `height="${h * shown}" font-family="system-ui, sans-serif">${clip}${parts.join("")}</svg>\n`;
  }

  const api = { figures, shape, slices_of, frame, draw };
  if (typeof module === "object" && module.exports) module.exports = api;
  else root.figureDraw = api;
})(typeof globalThis === "object" ? globalThis : this);
