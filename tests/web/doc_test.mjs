// The slice explanation, run-slice.html, in headless Chromium: its tables
// are tables, with the widths their cells need, and its formulas MathML,
// with no Markdown or TeX left as text and no word of a subscript set as
// italic letters, set in the page's own math font, whose licence it links,
// which holds every character the page's formulas show and carries the
// page's name for it, not the font's it was cut from, and whose floor and
// ceiling brackets stretch round their fractions.
// Without JavaScript every figure is a <figure> with its <figcaption>, shows
// the file the repository holds, and draws exactly the nearest pixels of its
// line, each slice's label its length and its row numbered as the slice, the
// clipped line's arrow at the pixel the walk enters; every number a caption
// states, and the accumulator table, agree with a nearest-pixel reference
// (nearest.mjs), and the table runs as the explorer's Next slice does.
// With JavaScript each figure is live, the explorer's module loaded once:
// after each move in a table of moves (arrow keys and drags, a drag keeping
// the endpoint where it was grabbed, the view's edge stopping a key), the
// figure draws the reference's pixels for the new line, its caption's
// numbers and link follow it, its handles sit on the endpoints and say
// where they are, the move is announced, and Back brings the text's line and
// caption back. Every link to the explorer opens its line, with no refusal,
// showing the slices the link states; from 320 to 800 px, live or not,
// nothing is wider than the page or hidden in a box that scrolls and no line
// parts a formula from the punctuation or bracket beside it; figure labels
// are 12 CSS px or more at 320 and 375 px; axe-core finds nothing with every
// rule at 320 and 1280 px live and without JavaScript, and after a move;
// and built with RUNSLICE_SOURCE_URL set, the source files it names link
// there.
//
// usage: node doc_test.mjs SITE-DIR
//        RUNSLICE_CASE=NAME node doc_test.mjs SITE-DIR   (one move of the
//        live figures' table, by its name, with the page's other checks)
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { every_rule_violations, open_page } from "../../harness/browser.mjs";
import { nearest_line } from "./nearest.mjs";

const [site] = process.argv.slice(2);
if (!site) {
  console.error("usage: node doc_test.mjs SITE-DIR");
  process.exit(2);
}
const source = fileURLToPath(new URL("../../", import.meta.url));
const figures = join(source, "docs/figures");
const failures = [];
const check = (ok, what) => { if (!ok) failures.push(what); };
let links = [], stated = 0, brackets = 0, moved = 0;

// The nearest-pixel reference (nearest.mjs) for any line, drawn from its
// upper endpoint (a horizontal line from its first): step u along the major
// axis has its pixel in slice v(u); slice v starts at step S(v). E(k) is the
// accumulator after slice k: for k = 0 the drawer's start (r - 2m, or r - m
// for q odd), else how far, in 1/2m of a step, slice k + 1 starts after the
// ideal line crosses the middle between slices k and k + 1 (for r = 0 it
// never moves from its start).
function reference(line) {
  const near = nearest_line(...line), M = Number(near.M), m = Number(near.m);
  const q = m > 0 ? Math.floor(M / m) : NaN, r = m > 0 ? M % m : NaN;
  const pixels = numbers_of(near.slices).flatMap((s) => s.pixels);
  const v = (u) => pixels[u].v;
  const S = (k) => (k <= 0 ? 0 : k > m ? M + 1 : Math.ceil(((2 * k - 1) * M) / (2 * m)));
  const E = (k) => (k === 0 || r === 0 ? r - (q % 2 ? m : 2 * m) : (2 * k + 1) * M - 2 * m * S(k + 1));
  const [x0, y0, x1, y1] = line[3] < line[1] ? [line[2], line[3], line[0], line[1]] : line;
  return { line, M, m, q, r, v, S, E, pixels, x_major: near.wide, xstep: x1 < x0 ? -1 : 1, upper: [x0, y0] };
}

// nearest.mjs's slices in plain numbers, each { v, pixels }, a pixel
// { u, v, x, y, tie }.
const numbers_of = (slices) => slices.map(({ v, pixels }) =>
  ({ v: Number(v), pixels: pixels.map(({ u, x, y, tie }) => ({ u: Number(u), v: Number(v), x, y, tie })) }));

// The slices a grid of width x height shows, in drawing order: [slice, pixels].
const visible_slices = (ref, width, height) => numbers_of(nearest_line(...ref.line, width, height).slices);

// A statement "a = b = …" of a caption, every side evaluated with the
// line's values: true when all sides are equal; a name the reference does
// not know throws.
function holds(statement, values) {
  const sides = statement.split("=").map((side) => {
    const tokens = side.match(/first|ulo|vlo|[ES]\(|\d+(?:\.\d+)?|./g) ?? [];
    let js = "", value = false;
    for (const t of tokens) {
      const operand = /^(\d|first|ulo|vlo|[Mmqr]$|[ES]\(|\(|⌊|⌈)/.test(t);
      if (value && operand) js += "*";  // 2m: a product
      if (/^\d/.test(t)) js += t;
      else if (t in values) js += `(${values[t]})`;
      else if (t === "E(" || t === "S(") js += t;
      else if ("+/()".includes(t)) js += t;
      else if (t === "−" || t === "-") js += "-";
      else if (t === "⌊" || t === "⌈") js += t === "⌊" ? "Math.floor(" : "Math.ceil(";
      else if (t === "⌋" || t === "⌉") js += ")";
      else throw new Error(`"${statement}": "${t}" is not a value the test knows`);
      value = /^(\d|first|ulo|vlo|[Mmqr]$|\)|⌋|⌉)/.test(t);
    }
    return Function("E", "S", `return ${js};`)(values.Efn, values.Sfn);
  });
  return sides.every((x) => Math.abs(x - sides[0]) < 1e-9);
}

// A figure's drawing checked against the reference: its shaded cells exactly
// the line's pixels on the grid and in the view, each slice's label its
// length, each slice numbered by its row (by its column, on top, for a line
// taller than wide), where the walk enters part-way the arrow's tip or the
// mark at that pixel, and with `ties` each tie pixel outlined and the pixel
// it was not given dashed.
function check_figure(name, svg, line, { ties = false } = {}) {
  const ref = reference(line);
  const grid = /<rect class="grid" x="(-?[\d.]+)" y="(-?[\d.]+)" width="([\d.]+)" height="([\d.]+)"/.exec(svg);
  const drawn = [...svg.matchAll(/<rect class="pixel" x="([\d.]+)" y="([\d.]+)" width="([\d.]+)"/g)]
    .map((p) => p.slice(1).map(Number));
  if (!grid || drawn.length === 0) { failures.push(`${name}: no grid or no pixels found`); return null; }
  const cell = drawn[0][2], [gx, gy, gw, gh] = grid.slice(1).map(Number);
  const slices = visible_slices(ref, gw / cell, gh / cell);
  const at = ({ x, y }) => [gx + x * cell, gy + y * cell];
  const wanted = slices.flatMap((s) => s.pixels.map((p) => at(p).join(","))).sort();
  const shown = drawn.map(([x, y]) => `${x},${y}`).sort();
  check(wanted.join(" ") === shown.join(" "), `${name}: the shaded cells are not the line's nearest pixels ` +
        `(${shown.length} shaded, ${wanted.length} wanted)`);
  const labels = [...svg.matchAll(/<text class="label"[^>]*>([^<]*)<\/text>/g)].map((l) => l[1]);
  check(labels.length === slices.length, `${name}: ${labels.length} labels for ${slices.length} slices`);
  labels.forEach((label, i) => {
    const n = slices[i]?.pixels.length;
    check(label === String(n), `${name}: slice ${slices[i]?.v} is labelled "${label}" but has ${n} pixels`);
  });
  // Each visible slice's number by its row, or its column, as the text
  // numbers slices.
  const numbers = [...svg.matchAll(/<text class="slice-number" x="([\d.]+)" y="([\d.]+)"[^>]*>(\d+)<\/text>/g)]
    .map(([, x, y, n]) => [ref.x_major ? Math.floor((Number(y) - gy) / cell) : Math.floor((Number(x) - gx) / cell),
                           Number(n)]);
  for (const { v, pixels: [p] } of slices) {
    const shown = numbers.filter(([at]) => at === (ref.x_major ? p.y : p.x)).map(([, n]) => n);
    check(shown.length === 1 && shown[0] === v,
          `${name}: slice ${v}'s ${ref.x_major ? "row" : "column"} is numbered ${shown.join(", ") || "not at all"}`);
  }
  const entry = /<text class="entry"[^>]*>[^<]*u = (\d+)<\/text>/.exec(svg);
  const arrow = /<path class="entry-arrow" d="M([\d.]+) [\d.]+ V([\d.]+)/.exec(svg);
  const mark = /<rect class="entry-mark" x="([\d.]+)" y="([\d.]+)"/.exec(svg);
  const first = slices[0].pixels[0];
  const clipped = first.u > 0;
  check(Boolean(entry && (arrow || mark)) === clipped, `${name}: ${clipped ? "no" : "a"} mark of where the walk enters`);
  if (entry && (arrow || mark)) {
    const [cx, cy] = at(first);
    check(Number(entry[1]) === first.u, `${name}: the walk enters at u = ${first.u}, the figure says ${entry[1]}`);
    if (arrow) {
      const [ax, tip] = [Number(arrow[1]), Number(arrow[2])];
      check(ax > cx && ax < cx + cell && tip >= cy && tip <= cy + cell + 2,
            `${name}: the arrow's tip (${ax}, ${tip}) is not at the entered pixel (${first.x}, ${first.y}), ` +
            `the cell from (${cx}, ${cy})`);
    } else {
      const [mx, my] = [Number(mark[1]), Number(mark[2])];
      check(mx > cx && mx < cx + cell && my > cy && my < cy + cell,
            `${name}: the entry's mark is not at the entered pixel (${first.x}, ${first.y})`);
    }
  }
  if (ties) {
    const box = (cls) => [...svg.matchAll(new RegExp(`<rect class="${cls}" x="([\\d.]+)" y="([\\d.]+)"`, "g"))]
      .map(([, x, y]) => `${Math.floor((Number(x) - gx) / cell)},${Math.floor((Number(y) - gy) / cell)}`).sort();
    const tied = slices.flatMap((s) => s.pixels).filter((p) => p.tie);
    const not = tied.map((p) => (ref.x_major ? [p.x, p.y - 1] : [p.x - ref.xstep, p.y]).join(",")).sort();
    check(box("tie").join(" ") === tied.map((p) => `${p.x},${p.y}`).sort().join(" "),
          `${name}: ties outlined at ${box("tie").join(" ") || "none"}, the line's are ` +
          `${tied.map((p) => `${p.x},${p.y}`).join(" ") || "none"}`);
    check(box("not-tie").join(" ") === not.join(" "), `${name}: pixels not given a tie dashed at ` +
          `${box("not-tie").join(" ") || "none"}, not ${not.join(" ") || "none"}`);
  }
  return { ref, slices };
}

// The numbers a caption states, against the reference for the line its
// link names: `statements` are its formulas with "=", in order, each
// belonging to the link after it; `first_step` where the figure's drawing
// enters the line.
function check_statements(where, line, statements, first_step) {
  const ref = reference(line);
  const values = { M: ref.M, m: ref.m, q: ref.q, r: ref.r, first: ref.S(1), ulo: first_step,
                   vlo: ref.v(first_step), Efn: ref.E, Sfn: ref.S };
  for (const statement of statements) {
    try {
      check(holds(statement, values), `${where} says ${statement}, not so on the line ${line}`);
      stated++;
    } catch (e) {
      failures.push(`${where}: ${e.message}`);
    }
  }
}

// The page's math font loaded, and each floor or ceiling bracket beside a
// fraction at least nearly as tall as the fraction: [bracket, fraction]
// heights in CSS px.
async function check_brackets(page, where) {
  const { font, pairs } = await page.evaluate(async (family) => {
    await document.fonts.ready;
    const font = [...document.fonts].some((f) => f.family.replace(/"/g, "") === family && f.status === "loaded");
    const pairs = [];
    for (const mo of document.querySelectorAll("mo")) {
      const bracket = mo.textContent.trim();
      if (bracket.length !== 1 || !"⌊⌋⌈⌉".includes(bracket)) continue;
      const fraction = [...mo.parentElement.children].find((c) => c.localName === "mfrac");
      if (fraction) pairs.push([bracket, mo.getBoundingClientRect().height, fraction.getBoundingClientRect().height]);
    }
    return { font, pairs };
  }, family);
  check(font, `${where}: the math font ${family} (math.woff2) is not loaded`);
  check(pairs.length >= 10, `${where}: ${pairs.length} brackets round fractions found`);
  for (const [bracket, height, fraction] of pairs)
    check(height >= 0.9 * fraction, `${where}: a ${bracket} is ${height.toFixed(1)} px tall round a fraction ` +
          `${fraction.toFixed(1)} px tall`);
  return pairs.length;
}

// The text of an element with its formulas' TeX annotations left out.
const shown_text = (e) => {
  const c = e.cloneNode(true);
  c.querySelectorAll("annotation").forEach((a) => a.remove());
  return c.textContent.replace(/\s+/g, " ").trim();
};

// The family the page's @font-face names, the math font's one name.
let family = "";
// The characters the page's formulas show, as the font is asked for them: a
// one-letter <mi> in its mathematical italic, as browsers draw it.
const shown_characters = new Set();
async function collect_characters(page) {
  for (const c of await page.evaluate(() => [...document.querySelectorAll("main math")].flatMap((m) => {
    const out = [];
    for (const e of m.querySelectorAll("mi, mn, mo, mtext")) {
      const t = e.textContent.trim();
      const italic = e.localName === "mi" && [...t].length === 1 && !e.getAttribute("mathvariant");
      for (const c of t) {
        const at = c.codePointAt(0);
        const up = at >= 65 && at <= 90, low = at >= 97 && at <= 122;
        out.push(!italic || !(up || low) ? at : up ? 0x1d434 + at - 65 : at === 104 ? 0x210e : 0x1d44e + at - 97);
      }
    }
    return out;
  }))) shown_characters.add(c);
}

// A figure's caption: its formulas stating "=", and the link after them.
const caption_of = (figure, shown) => {
  const text = Function(`return ${shown}`)();
  const lines = [];
  let pending = [];
  for (const e of figure.querySelector("figcaption").querySelectorAll('math, a[href^="slices.html#"]')) {
    if (e.localName === "a") {
      lines.push({ line: e.getAttribute("href").split("#")[1].split(",").map(Number), statements: pending,
                   said: e.textContent.replace(/\s+/g, " ").trim() });
      pending = [];
    } else if (text(e).includes("=")) pending.push(text(e).replace(/ /g, ""));
  }
  return { text: text(figure.querySelector("figcaption")), lines };
};

// Nothing wider than the page's column or hidden in a box that scrolls,
// and no line parting a formula from the punctuation after it or the
// bracket before it, at the page's present width.
async function check_fit(page, where) {
  const width = page.viewportSize().width;
  const fit = await page.evaluate(() => {
    const column = document.querySelector("main").getBoundingClientRect(), outside = [], hidden = [];
    const name = (e) => `<${e.localName}> "${e.textContent.replace(/\s+/g, " ").trim().slice(0, 40)}"`;
    // (A drawing's shapes may reach past it, cut to its view: the drawing
    // counts, not they.)
    for (const e of document.querySelectorAll("main *")) {
      const box = e.getBoundingClientRect();
      if (box.width > 0 && (box.left < column.left - 1 || box.right > column.right + 1) &&
          !outside.some((o) => o.contains(e)) && !e.closest(".visually-hidden") && !e.parentElement.closest("svg"))
        outside.push(e);
      if (getComputedStyle(e).overflowX !== "visible" && e.scrollWidth > e.clientWidth + 1 &&
          !e.classList.contains("visually-hidden"))
        hidden.push(e);
    }
    return { page: document.documentElement.scrollWidth, outside: outside.map(name), hidden: hidden.map(name) };
  });
  check(fit.page <= width, `${where}: the page is ${fit.page} px wide`);
  check(fit.outside.length === 0, `${where}: ${fit.outside.length} elements reach past the page's column: ` +
        fit.outside.slice(0, 3).join(", "));
  check(fit.hidden.length === 0, `${where}: ${fit.hidden.length} boxes hide part of their content: ` +
        fit.hidden.slice(0, 3).join(", "));
  // No line starts with the comma or stop after a formula, nor ends with
  // the bracket before one.
  const orphans = await page.evaluate(() => [...document.querySelectorAll("main math")].flatMap((m) => {
    // The text beside the formula, whatever inline spans hold them.
    const beside = (side) => {
      let node = m;
      while (!node[side] && node.parentElement.localName === "span") node = node.parentElement;
      return node[side];
    };
    const box = m.getBoundingClientRect(), next = beside("nextSibling"), before = beside("previousSibling");
    const char = (node, at) => {
      const range = document.createRange();
      range.setStart(node, at);
      range.setEnd(node, at + 1);
      return range.getBoundingClientRect();
    };
    const tex = m.querySelector("annotation")?.textContent ?? m.textContent;
    const cut = [];
    if (next?.nodeType === Node.TEXT_NODE && /^[,.;:)]/.test(next.data) && char(next, 0).left < box.right - 1)
      cut.push(`"${tex}${next.data[0]}"`);
    if (before?.nodeType === Node.TEXT_NODE && before.data.endsWith("(") &&
        char(before, before.data.length - 1).right > box.left + 1)
      cut.push(`"(${tex}"`);
    return cut;
  }));
  check(orphans.length === 0, `${where}: ${orphans.length} lines part a formula from its punctuation: ` +
        orphans.slice(0, 3).join(", "));
  // A table's columns as wide as its cells need: as the same table laid out
  // with no widths of its own.
  const tables = await page.evaluate(() => [...document.querySelectorAll("main table")].map((t, i) => {
    const free = t.cloneNode(true);
    free.querySelectorAll("colgroup").forEach((c) => c.remove());
    free.style.visibility = "hidden";
    t.after(free);
    const widths = (table) => [...table.rows[0].cells].map((c) => Math.round(c.getBoundingClientRect().width));
    const [given, wanted] = [widths(t), widths(free)];
    free.remove();
    return given.every((w, k) => Math.abs(w - wanted[k]) <= 1) ? null :
      `table ${i + 1}'s columns are ${given.join(", ")} px, its cells need ${wanted.join(", ")}`;
  }).filter(Boolean));
  check(tables.length === 0, `${where}: ${tables.join("; ")}`);
}

// The smallest label of each figure, in CSS px: an <img>'s file or a live
// figure's <svg>, scaled as it is shown.
async function check_labels(page, where) {
  const labels = await page.locator("main figure").evaluateAll((all) => Promise.all(all.map(async (figure) => {
    const img = figure.querySelector("img"), live = figure.querySelector("svg");
    const svg = img ? new DOMParser().parseFromString(await (await fetch(img.src)).text(), "image/svg+xml")
      .documentElement : live;
    const shown = (img ?? live).getBoundingClientRect().width;
    const scale = shown / Number(svg.getAttribute("viewBox").split(" ")[2]);
    const sizes = [...svg.querySelectorAll("text")].map((t) => Number(t.getAttribute("font-size")) * scale);
    return [figure.dataset.figure, Math.min(...sizes)];
  })));
  for (const [name, smallest] of labels)
    check(smallest >= 12, `${where}: the figure ${name}'s smallest label is ${smallest.toFixed(1)} CSS px`);
}

const { page, errors, address, close } = await open_page(site, { go: false });
// The explorer's module, fetched for the page: once, whatever it shows.
const modules = [];
page.on("request", (r) => { if (/\/slices\.js$/.test(r.url())) modules.push(r.url()); });
const plain = await page.context().browser().newPage({ javaScriptEnabled: false, viewport: { width: 1280, height: 700 } });
const plain_errors = [];
// The page as a browser without JavaScript shows it, for axe, which is a
// script: every script of the page's own refused.
const still = await page.context().browser().newPage({ viewport: { width: 1280, height: 700 } });
await still.route(/\/[^/]*\.js$/, (route) => route.abort());
plain.on("requestfailed", (r) => plain_errors.push(`request failed: ${r.url()}`));
const live_page = async () => {
  await page.goto(`${address}run-slice.html`, { waitUntil: "load" });
  await page.waitForFunction(() => window.figuresLive === true).catch(() => {
    throw new Error(`the figures never came alive: ${errors.join(" | ") || "no error logged"}`);
  });
};
try {
  await live_page();
  check(modules.length === 1, `the explanation fetched the explorer's module ${modules.length} times, not once`);
  family = await page.evaluate(() => [...document.styleSheets].flatMap((s) => [...s.cssRules])
    .find((r) => r instanceof CSSFontFaceRule)?.style.getPropertyValue("font-family").replace(/"/g, "").trim() ?? "");
  check(family !== "", "the page's style names no math font in an @font-face");
  const text = await page.locator("main").innerText();
  const rows = text.split("\n").filter((line) => /^\s*\|.*\|\s*$/.test(line));
  check(rows.length === 0, `Markdown table rows left as text: ${rows.slice(0, 3).join(" / ")}`);
  check(await page.locator("table").count() >= 2, `${await page.locator("table").count()} tables, not 2`);
  const tex = text.match(/\\[a-zA-Z]+|\$[^$\s][^$]*\$|\$\$/g) ?? [];
  check(tex.length === 0, `TeX left as text: ${tex.slice(0, 5).join(" ")}`);
  const maths = await page.locator("math").evaluateAll((all) => all.map((m) => ({
    display: getComputedStyle(m).display, width: m.getBoundingClientRect().width,
    mathml: m.namespaceURI === "http://www.w3.org/1998/Math/MathML" })));
  check(maths.length >= 40, `${maths.length} formulas as MathML, not 40 or more`);
  const unrendered = maths.filter((m) => !m.mathml || !/math/.test(m.display) || m.width <= 0);
  check(unrendered.length === 0, `${unrendered.length} formulas not rendered as MathML: ${JSON.stringify(unrendered[0])}`);
  await collect_characters(page);

  // A subscript that is a word (u_lo) is set upright, not as a product of
  // italic letters.
  const italic_words = await page.locator("main msub").evaluateAll((all) => all
    .filter((s) => { const sub = s.children[1]; return sub?.localName === "mrow" && sub.children.length > 1 &&
                     [...sub.children].every((c) => c.localName === "mi" && c.textContent.length === 1); })
    .map((s) => s.textContent));
  check(italic_words.length === 0, `subscripts set as products of italic letters: ${italic_words.slice(0, 3).join(", ")}`);

  // Without JavaScript, the figures: each a <figure> with its <figcaption>,
  // loaded, and the same files as docs/figures/ beside the Markdown.
  await plain.goto(`${address}run-slice.html`, { waitUntil: "load" });
  const images = await plain.locator("main img").evaluateAll((all) => all.map((i) => ({
    src: i.getAttribute("src"), loaded: i.complete && i.naturalWidth > 0, alt: i.alt,
    figure: i.parentElement.localName === "figure" && i.parentElement.querySelector(":scope > figcaption") !== null })));
  check(images.length >= 4, `${images.length} figures, not 4`);
  for (const image of images) {
    check(image.loaded, `the figure ${image.src} did not load`);
    check(image.figure, `the figure ${image.src} is not in a <figure> with its <figcaption>`);
    check(image.alt.length > 20, `the figure ${image.src} has no text alternative`);
    let repository = "";
    try {
      repository = readFileSync(`${figures}/${image.src.replace(/^figures\//, "")}`, "utf8");
    } catch {
      repository = "(none)";
    }
    const built = await (await plain.request.get(`${address}${image.src}`)).text();
    check(built === repository, `${image.src} is not docs/${image.src}: run scripts/pictures.sh`);
  }
  check(await plain.locator("main figure button").count() === 0, "without JavaScript a figure shows a button");
  // Every colour a figure paints is one of palette.css's, the colours' one
  // home, whose contrasts the explorer's test checks.
  const palette = new Set([...(await (await plain.request.get(`${address}palette.css`)).text())
    .matchAll(/--[a-z-]+:\s*(#[0-9a-f]{6});/g)].map((m) => m[1]));
  for (const image of images) {
    const svg = readFileSync(join(site, image.src), "utf8");
    const foreign = [...new Set([...svg.matchAll(/(?:fill|stroke)="(#[^"]*)"/g)].map((m) => m[1]))]
      .filter((c) => !palette.has(c));
    check(palette.size > 5 && foreign.length === 0, `${image.src} paints ${foreign.join(", ")}, not in palette.css`);
  }

  // The math font's licence, beside the page and linked from it.
  const licence = await page.locator('main a[href$="licence.txt"]').getAttribute("href").catch(() => null);
  const licence_text = licence ? await (await page.request.get(`${address}${licence}`)).text() : "";
  check(/GUST Font License/.test(licence_text) && /Latin Modern math/i.test(licence_text),
        `the page links no licence of its math font (${licence})`);

  // What each figure draws without JavaScript, and each number its caption
  // states, against the reference for the line the caption links.
  const captions = await plain.locator("main figure").evaluateAll((all, [shown, caption]) => {
    const of = Function(`return ${caption}`)();
    return all.map((f) => ({ src: f.querySelector("img").getAttribute("src"), name: f.dataset.figure,
                             ...of(f, shown) }));
  }, [shown_text.toString(), caption_of.toString()]);
  const original = new Map(captions.map((c) => [c.name, c]));
  for (const { src, name, lines } of captions) {
    check(lines.length > 0, `the caption of ${src} links no line`);
    lines.forEach(({ line, statements }, i) => {
      let first_step = 0;
      if (i === 0) {
        const drawn = check_figure(src, readFileSync(join(site, src), "utf8"), line, { ties: name === "tie" });
        if (drawn) first_step = drawn.slices[0].pixels[0].u;
      }
      check_statements(`the caption of ${src}`, line, statements, first_step);
    });
  }
  check(stated >= 20, `only ${stated} numbers found in the figures' captions`);

  // The live figures, a move a row: the figure, the width it is moved at,
  // its endpoint, the keys pressed on it or the cell it is dragged to, and
  // the line that leaves (the explorer's grid, 40 by 25, the surface). A drag
  // grabs the handle off its centre, in the next cell where the handle
  // reaches so far (on a phone), and lets go as far off the target cell's
  // centre.
  const moves = [
    { name: "slices-keys-shorter", figure: "slices", width: 1280, end: "B", keys: ["ArrowLeft", "ArrowLeft"],
      line: [0, 0, 15, 5] },
    { name: "slices-key-at-the-edge", figure: "slices", width: 1280, end: "B", keys: ["ArrowDown"],
      line: [0, 0, 17, 5] },
    { name: "slices-drag-taller", figure: "slices", width: 320, end: "B", drag: [2, 5], line: [0, 0, 2, 5] },
    { name: "slices-drag-diagonal", figure: "slices", width: 320, end: "A", drag: [12, 0], line: [12, 0, 17, 5] },
    { name: "slices-drag-vertical", figure: "slices", width: 375, end: "A", drag: [17, 0], line: [17, 0, 17, 5] },
    { name: "even-end-odd-remainder", figure: "even-end", width: 1280, end: "B", keys: ["ArrowRight"],
      line: [0, 0, 5, 2] },
    { name: "even-end-horizontal", figure: "even-end", width: 1280, end: "B", keys: ["ArrowUp", "ArrowUp"],
      line: [0, 0, 4, 0] },
    { name: "even-end-drag-q-odd", figure: "even-end", width: 320, end: "B", drag: [6, 2], line: [0, 0, 6, 2] },
    { name: "tie-first-slice", figure: "tie", width: 1280, end: "A", keys: ["ArrowDown", "ArrowDown"],
      line: [0, 2, 10, 3] },
    { name: "tie-none", figure: "tie", width: 320, end: "B", drag: [9, 3], line: [0, 0, 9, 3] },
    { name: "tie-taller-none", figure: "tie", width: 320, end: "B", drag: [1, 3], line: [0, 0, 1, 3] },
    { name: "clipped-keys", figure: "clipped", width: 1280, end: "A", keys: ["ArrowRight", "ArrowRight"],
      line: [-4, 5, 12, 14] },
    { name: "clipped-on-the-grid", figure: "clipped", width: 320, end: "A", drag: [1, 4], line: [1, 4, 12, 14] },
    { name: "clipped-taller", figure: "clipped", width: 320, end: "B", drag: [1, 14], line: [-6, 5, 1, 14] },
    { name: "clipped-upwards", figure: "clipped", width: 1280, end: "B", drag: [12, 4], line: [-6, 5, 12, 4] },
    { name: "clipped-misses", figure: "clipped", width: 375, end: "B", drag: [-1, 14], line: [-6, 5, -1, 14] },
  ];
  const only = process.env.RUNSLICE_CASE;
  for (const row of moves.filter((r) => !only || r.name === only)) {
    const where = `the live figure ${row.figure}, ${row.name}`;
    await page.setViewportSize({ width: row.width, height: 700 });
    await live_page();
    const figure = page.locator(`main figure[data-figure="${row.figure}"]`);
    const handle = figure.getByRole("button", { name: new RegExp(`^Endpoint ${row.end}\\b`) });
    if (row.keys) {
      await handle.focus();
      for (const key of row.keys) await page.keyboard.press(key);
    } else {
      // The target cell's centre on the screen, from the drawing's own grid.
      await figure.locator("svg").scrollIntoViewIfNeeded();
      const target = await figure.evaluate((f, [x, y]) => {
        const svg = f.querySelector("svg"), box = svg.getBoundingClientRect();
        const scale = box.width / Number(svg.getAttribute("viewBox").split(" ")[2]);
        const grid = svg.querySelector("rect.grid"), cell = Number(grid.getAttribute("width")) / 40;
        return [box.left + (Number(grid.getAttribute("x")) + (x + 0.5) * cell) * scale,
                box.top + (Number(grid.getAttribute("y")) + (y + 0.5) * cell) * scale, cell * scale];
      }, row.drag);
      const from = await handle.boundingBox(), grab = Math.min(0.7 * target[2], from.width / 2 - 2);
      await page.mouse.move(from.x + from.width / 2 + grab, from.y + from.height / 2 + grab);
      await page.mouse.down();
      await page.mouse.move(target[0] + grab, target[1] + grab, { steps: 8 });
      await page.mouse.up();
    }
    const said = (row.line.join(",") === original.get(row.figure).lines[0].line.join(",")) ? null :
      await page.waitForFunction(() => document.getElementById("figure-said").textContent, null, { timeout: 5000 })
        .then((h) => h.jsonValue()).catch(() => "");
    const shown = await figure.evaluate((f, [shown, caption]) => ({
      svg: f.querySelector("svg")?.outerHTML ?? "", label: f.querySelector("svg")?.getAttribute("aria-label"),
      handles: [...f.querySelectorAll("button.handle")].map((b) => {
        const r = b.getBoundingClientRect();
        return { name: b.getAttribute("aria-label"), at: [r.left + r.width / 2, r.top + r.height / 2] };
      }),
      cells: (() => {
        const svg = f.querySelector("svg"), box = svg.getBoundingClientRect();
        const scale = box.width / Number(svg.getAttribute("viewBox").split(" ")[2]);
        const grid = svg.querySelector("rect.grid"), cell = Number(grid.getAttribute("width")) / 40;
        return { left: box.left + Number(grid.getAttribute("x")) * scale, top: box.top + Number(grid.getAttribute("y")) * scale,
                 size: cell * scale };
      })(),
      ...Function(`return ${caption}`)()(f, shown) }), [shown_text.toString(), caption_of.toString()]);
    const [x0, y0, x1, y1] = row.line, ref = reference(row.line);
    const point = (x, y) => `(${x}, ${y})`.replace(/-/g, "−");
    const names = shown.handles.map((h) => h.name);
    check(names.join(" | ") === `Endpoint A, ${point(x0, y0)} | Endpoint B, ${point(x1, y1)}`,
          `${where}: the handles say ${names.join(" | ")}, not the line ${row.line}`);
    shown.handles.forEach(({ at: [hx, hy] }, i) => {
      const [cx, cy] = [shown.cells.left + row.line[2 * i] * shown.cells.size, shown.cells.top + row.line[2 * i + 1] * shown.cells.size];
      check(hx >= cx && hx <= cx + shown.cells.size && hy >= cy && hy <= cy + shown.cells.size,
            `${where}: endpoint ${"AB"[i]}'s handle is not on its cell`);
    });
    const visible = visible_slices(ref, 40, 25), lengths = visible.map((v) => v.pixels.length).join(", ");
    if (visible.length) {
      const drawn = check_figure(where, shown.svg, row.line, { ties: row.figure === "tie" });
      const [link] = shown.lines;
      check(shown.lines.length === 1 && link.line.join(",") === row.line.join(","),
            `${where}: the caption links ${shown.lines.map((l) => l.line).join(" and ")}, not ${row.line}`);
      if (link) {
        check(link.said.endsWith(`slice lengths ${lengths}`), `${where}: the caption's link says "${link.said}", ` +
              `the line's slices are ${lengths}`);
        if (drawn) check_statements(`${where}: the caption`, row.line, link.statements, drawn.slices[0].pixels[0].u);
      }
      if (said !== null)
        check(shown.label.includes(`of ${lengths} pixels`), `${where}: the drawing is described as "${shown.label}"`);
    } else {
      check(!/class="pixel"/.test(shown.svg), `${where}: the line misses the grid, yet the figure shades a cell`);
      check(/misses the grid/.test(shown.text), `${where}: the caption does not say the line misses the grid`);
    }
    if (said !== null)
      check(said === `Line ${point(x0, y0)} to ${point(x1, y1)}: ` + (visible.length ? `slice lengths ${lengths}.` :
            "it misses the grid."), `${where}: the move is announced as "${said}"`);
    else check(shown.text === original.get(row.figure).text, `${where}: the caption is not the text's own`);
    await collect_characters(page);
    moved++;
  }

  // Back brings the text's line back: its drawing, its caption, and the
  // focus on endpoint A.
  if (!only) {
    await page.setViewportSize({ width: 1280, height: 700 });
    await live_page();
    const figure = page.locator('main figure[data-figure="even-end"]');
    await figure.getByRole("button", { name: /^Endpoint B\b/ }).focus();
    await page.keyboard.press("ArrowLeft");
    for (const v of await every_rule_violations(page)) failures.push(`axe after a move at 1280 px: ${v}`);
    await figure.getByRole("button", { name: /^Back to the line/ }).click();
    const back = await figure.evaluate((f, [shown, caption]) => ({ ...Function(`return ${caption}`)()(f, shown),
      focused: document.activeElement.getAttribute("aria-label"), svg: f.querySelector("svg").outerHTML,
      button: f.querySelector(".back").hidden }), [shown_text.toString(), caption_of.toString()]);
    check(back.text === original.get("even-end").text, `Back: the caption reads "${back.text}"`);
    check(back.focused === "Endpoint A, (0, 0)" && back.button, `Back: the focus is on ${back.focused}, and the ` +
          `button is ${back.button ? "hidden" : "still shown"}`);
    check_figure("the live figure even-end after Back", back.svg, original.get("even-end").lines[0].line);
    for (const v of await every_rule_violations(page)) failures.push(`axe after a move and Back at 1280 px: ${v}`);
  }

  // The accumulator table: one row a slice, 0 to m, each slice's length,
  // the accumulator before, after its gain and after, and its decision, as
  // the reference has them.
  const table = await page.evaluate((shown) => {
    const text = Function(`return ${shown}`)();
    const t = [...document.querySelectorAll("main table")].find((t) => /before/.test(t.tHead?.textContent ?? ""));
    const link = t?.previousElementSibling?.querySelector('a[href^="slices.html#"]');
    return t && { href: link?.getAttribute("href"), rows: [...t.tBodies[0].rows].map((r) => [...r.cells].map(text)) };
  }, shown_text.toString());
  const minus = (n) => String(n).replace("-", "−");
  check(table?.href, "no accumulator table after a paragraph linking its line");
  if (table?.href) {
    const ref = reference(table.href.split("#")[1].split(",").map(Number));
    check(table.rows.length === ref.m + 1, `the accumulator table has ${table.rows.length} rows for ${ref.m + 1} slices`);
    table.rows.forEach(([slice, pixels, accumulator, why], v) => {
      const length = (v < ref.m ? ref.S(v + 1) : ref.M + 1) - ref.S(v);
      check(slice === String(v) && pixels === String(length),
            `the accumulator table's row ${v} says slice ${slice}, ${pixels} pixels; slice ${v} has ${length}`);
      if (v === 0 || v === ref.m) {
        check(accumulator === "–" && /end slice/.test(why), `the table's row ${v}, an end slice, reads ` +
              `"${accumulator}", "${why}"`);
        return;
      }
      const before = ref.E(v - 1), gained = before + 2 * ref.r, after = ref.E(v);
      const wanted = `${minus(before)} → ${minus(gained)} → ${minus(after)}`;
      check(accumulator === wanted, `the table's row ${v} reads "${accumulator}", not "${wanted}"`);
      check(why.startsWith(`${minus(gained)} is ${gained > 0 ? "" : "not "}above 0`),
            `the table's row ${v} says "${why}" of ${gained}`);
    });
    // As the explorer's Next slice runs: a row a press, from the first.
    await page.goto(`${address}${table.href}`);
    await page.waitForFunction(() => window.explorerReady === true);
    for (const [slice, , accumulator] of table.rows) {
      await page.getByRole("button", { name: "Next slice" }).click();
      // The marked slice's number: its row's first cell, or the first
      // number in whatever marks it.
      const [head, current] = await page.evaluate(() => {
        const e = document.querySelector("[aria-current]");
        const parts = e?.cells ? [...e.cells].map((c) => c.textContent) : [e?.textContent ?? ""];
        return [parts[0], parts.join(" | ").replace(/−/g, "-")];
      });
      const number = /\d+/.exec(head)?.[0];
      check(number === slice, `Next slice shows slice ${number} where the table's next row is slice ${slice}`);
      if (accumulator !== "–")
        check(current.includes(accumulator.replace(/−/g, "-")),
              `the explorer's slice ${slice} reads "${current}", the table "${accumulator}"`);
    }
  }

  // Every link to the explorer states the slices it shows.
  await page.goto(`${address}run-slice.html`, { waitUntil: "load" });
  links = await page.locator('main a[href^="slices.html#"]').evaluateAll((all) =>
    all.map((a) => [a.getAttribute("href"), a.textContent.replace(/\s+/g, " ").trim()]));
  check(links.length >= 5, `${links.length} links to the explorer, not one a worked example`);
  for (const [href, said] of links) {
    // Lengths, called so: "slices 2, 4" would read as slices numbered 2 and 4.
    const stated = /slice lengths ([\d, ]+)$/.exec(said);
    check(stated, `the link to ${href} says "${said}", not the lengths of the slices it shows`);
    await page.goto(`${address}${href}`);
    await page.waitForFunction(() => window.explorerReady === true);
    const message = await page.locator("#message").textContent();
    check(message === "", `${href} is refused: "${message}"`);
    const shown = (await page.locator("#slice-lengths").textContent()).trim();
    if (stated)
      check(shown === stated[1].split(/[,\s]+/).join(" "), `${href} shows slices "${shown}", the link says "${stated[1]}"`);
  }

  // On a laptop and on phones: the brackets, and axe with every rule, live
  // and without JavaScript; on phones no figure label under 12 CSS px.
  for (const width of [1280, 375, 320]) {
    await page.setViewportSize({ width, height: 700 });
    await live_page();
    brackets = await check_brackets(page, `at ${width} px`);
    await plain.setViewportSize({ width, height: 700 });
    await plain.goto(`${address}run-slice.html`, { waitUntil: "load" });
    if (width !== 375) {
      await still.setViewportSize({ width, height: 700 });
      await still.goto(`${address}run-slice.html`, { waitUntil: "load" });
      for (const v of await every_rule_violations(page)) failures.push(`axe at ${width} px: ${v}`);
      for (const v of await every_rule_violations(still)) failures.push(`axe at ${width} px without JavaScript: ${v}`);
    }
    if (width > 400) continue;
    await check_labels(page, `at ${width} px`);
    await check_labels(plain, `at ${width} px without JavaScript`);
  }
  // From a phone to a small laptop, every 4 px (the phone styles end at
  // 480 px), live and without JavaScript: nothing cut or parted.
  for (let width = 320; width <= 800; width += 4) {
    await page.setViewportSize({ width, height: 700 });
    await plain.setViewportSize({ width, height: 700 });
    await check_fit(page, `at ${width} px`);
    await check_fit(plain, `at ${width} px without JavaScript`);
  }
  check(plain_errors.length === 0, `without JavaScript: ${plain_errors.join(" | ")}`);
  // The math font: every character the page's formulas showed, live figures'
  // captions after their moves included, and the names the page gives it,
  // none of the font it was cut from.
  const font = JSON.parse(execFileSync("/usr/bin/python3", ["-c", `
import json, sys
from fontTools.ttLib import TTFont
face = TTFont(sys.argv[1])
print(json.dumps({"cmap": sorted(face.getBestCmap()), "names": [[n.nameID, n.toUnicode()] for n in face["name"].names]}))
`, join(site, "math.woff2")], { encoding: "utf8" }));
  const held = new Set(font.cmap), lacking = [...shown_characters].filter((c) => !held.has(c));
  check(shown_characters.size > 30 && lacking.length === 0, `the math font lacks ${lacking.length} of the ` +
        `${shown_characters.size} characters the formulas show: ${lacking.map((c) => `U+${c.toString(16)}`).join(" ")}`);
  const names_of = (id) => font.names.filter(([n]) => n === id).map(([, text]) => text);
  const wanted = { 1: family, 4: family, 6: `${family.replace(/\s+/g, "")}-Regular` };
  for (const [id, name] of Object.entries(wanted))
    check(names_of(Number(id)).length > 0 && names_of(Number(id)).every((n) => n === name),
          `the math font's name ${id} is ${JSON.stringify(names_of(Number(id)))}, not "${name}"`);
  const old = font.names.filter(([id, text]) => [1, 2, 4, 6, 16, 17].includes(id) && /latin\s*modern/i.test(text));
  check(old.length === 0, `the math font still carries the cut font's names: ${JSON.stringify(old)}`);
  check(errors.length === 0, `the page logged: ${errors.join(" | ")}`);
} catch (e) {
  failures.push(String(e.stack ?? e));
} finally {
  await close();
}
// Built as the site is, with RUNSLICE_SOURCE_URL set (in a folder of the
// test's own): each source file the page names, `dir/file`, links to the
// address under that URL, and the file is in the source tree; the site
// built without it links none of them.
const url = "https://example.org/runslice/blob/main";
const build = mkdtempSync(join(tmpdir(), "runslice-doc-"));
let named = [];
try {
  execFileSync("cmake", ["--preset", "web", "-B", build, `-DRUNSLICE_SOURCE_URL=${url}`], { cwd: source, stdio: "pipe" });
  execFileSync("cmake", ["--build", build, "--target", "run_slice_page"], { cwd: source, stdio: "pipe" });
  const plain = readFileSync(join(site, "run-slice.html"), "utf8").replace(/\s+/g, " ");
  const linked = readFileSync(join(build, "site/run-slice.html"), "utf8").replace(/\s+/g, " ");
  const folders = "app|bench|docs|raster|scripts|tests|tools|web";
  named = [...plain.matchAll(new RegExp(`<code>((?:${folders})/[^<]+)</code>`, "g"))].map((m) => m[1]);
  check(named.length >= 3, `the page names ${named.length} source files`);
  check(!/<a href="[^"]*"><code>/.test(plain), "built without RUNSLICE_SOURCE_URL, the page links a source file");
  for (const file of named) {
    check(existsSync(join(source, file)), `the page names ${file}, which is not in the source tree`);
    check(linked.includes(`<a href="${url}/${file}"><code>${file}</code></a>`),
          `built with RUNSLICE_SOURCE_URL, ${file} is not linked to ${url}/${file}`);
  }
  const under = [...linked.matchAll(/href="([^"]*)"/g)].map((m) => m[1]).filter((h) => h.startsWith(url));
  check(under.length === named.length, `${under.length} links under RUNSLICE_SOURCE_URL for ${named.length} source files`);
} catch (e) {
  failures.push(`the page built with RUNSLICE_SOURCE_URL: ${e.stderr ?? ""}${e.message}`);
} finally {
  rmSync(build, { recursive: true, force: true });
}

for (const f of failures) console.log(`FAIL (explanation): ${f}`);
if (failures.length) process.exit(1);
console.log(`PASS (explanation): tables and MathML in its own font, ${brackets} brackets as tall as their fractions; ` +
            `figures as the repository's and the reference's, live after ${moved} move${moved === 1 ? "" : "s"}, ${stated} numbers in their captions and the ` +
            `accumulator table as the reference and Next slice have them; ${links.length} explorer links showing ` +
            `the slices they state; nothing cut from 320 to 800 px, live or not; axe with every rule; ${named.length} source ` +
            "files linked under RUNSLICE_SOURCE_URL");
