// The slice explanation, run-slice.html, in headless Chromium: its tables
// are tables and its formulas MathML, with no Markdown or TeX left as text
// and no word of a subscript set as italic letters,
// set in the page's own math font, whose licence it links, and whose floor
// and ceiling brackets stretch round their fractions; every figure loads,
// is the figure the repository shows, and draws exactly the nearest pixels
// of its line, each slice's label its length and its row numbered as the
// slice, the clipped line's arrow at the pixel the walk enters;
// every number a caption states, and the accumulator table, agree with the
// nearest-pixel reference (nearest.mjs), and the table runs as the
// explorer's Next slice does; every link to the explorer opens its line,
// with no refusal, showing the slices the link states; at 320 and 375 px
// nothing is wider than the page or hidden in a box that scrolls, no line
// parts a formula from the punctuation or bracket beside it, and figure
// labels are 12 CSS px or more; axe-core finds nothing with every
// rule at 320 and 1280 px; and built with RUNSLICE_SOURCE_URL set, the
// source files it names link there.
//
// usage: node doc_test.mjs SITE-DIR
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
let links = [], stated = 0, brackets = 0;

// The nearest-pixel reference (nearest.mjs) for a line wider than tall,
// drawn from its upper endpoint (x0, y0) down to the right: step u's pixel
// is in row v(u); slice v starts at step S(v).
function reference([x0, y0, x1, y1]) {
  const M = x1 - x0, m = y1 - y0;
  if (!(M > m && m > 0)) throw new Error(`the reference draws lines down and to the right, not ${[x0, y0, x1, y1]}`);
  const q = Math.floor(M / m), r = M % m;
  const pixels = plain(nearest_line(x0, y0, x1, y1).slices).flatMap((s) => s.pixels);
  const v = (u) => pixels[u].v;
  const S = (k) => (k <= 0 ? 0 : k > m ? M + 1 : Math.ceil(((2 * k - 1) * M) / (2 * m)));
  // The accumulator after slice k: how far, in 1/2m of a step, slice k + 1
  // starts after the ideal line crosses the middle between rows k and k + 1.
  const A = (k) => (2 * k + 1) * M - 2 * m * S(k + 1);
  return { line: [x0, y0, x1, y1], M, m, q, r, v, S, A };
}

// nearest.mjs's slices in plain numbers, each { v, pixels }, a pixel
// { u, v, x, y }.
const plain = (slices) => slices.map(({ v, pixels }) =>
  ({ v: Number(v), pixels: pixels.map(({ u, x, y }) => ({ u: Number(u), v: Number(v), x, y })) }));

// The slices a grid of width x height shows, in drawing order: [slice, pixels].
const visible_slices = (ref, width, height) => plain(nearest_line(...ref.line, width, height).slices);

// A statement "a = b = …" of a caption, every side evaluated with the
// line's values: true when all sides are equal; a name the reference does
// not know throws.
function holds(statement, values) {
  const sides = statement.split("=").map((side) => {
    const tokens = side.match(/first|ulo|vlo|[AS]\(|\d+(?:\.\d+)?|./g) ?? [];
    let js = "", value = false;
    for (const t of tokens) {
      const operand = /^(\d|first|ulo|vlo|[Mmqr]$|[AS]\(|\(|⌊|⌈)/.test(t);
      if (value && operand) js += "*";  // 2m: a product
      if (/^\d/.test(t)) js += t;
      else if (t in values) js += `(${values[t]})`;
      else if (t === "A(" || t === "S(") js += t;
      else if ("+/()".includes(t)) js += t;
      else if (t === "−" || t === "-") js += "-";
      else if (t === "⌊" || t === "⌈") js += t === "⌊" ? "Math.floor(" : "Math.ceil(";
      else if (t === "⌋" || t === "⌉") js += ")";
      else throw new Error(`"${statement}": "${t}" is not a value the test knows`);
      value = /^(\d|first|ulo|vlo|[Mmqr]$|\)|⌋|⌉)/.test(t);
    }
    return Function("A", "S", `return ${js};`)(values.Afn, values.Sfn);
  });
  return sides.every((x) => Math.abs(x - sides[0]) < 1e-9);
}

// The figure's drawing checked against the reference: its shaded cells
// exactly the line's pixels on the grid, each slice's label its length,
// its row numbered as the slice, and where the walk enters, the arrow's
// tip at that pixel.
function check_figure(name, svg, line) {
  const ref = reference(line);
  const grid = /<rect class="grid" x="(-?[\d.]+)" y="(-?[\d.]+)" width="([\d.]+)" height="([\d.]+)"/.exec(svg);
  const drawn = [...svg.matchAll(/<rect class="pixel" x="([\d.]+)" y="([\d.]+)" width="([\d.]+)"/g)]
    .map((p) => p.slice(1).map(Number));
  if (!grid || drawn.length === 0) { failures.push(`${name}: no grid or no pixels found`); return; }
  const cell = drawn[0][2], [gx, gy, gw, gh] = grid.slice(1).map(Number);
  const slices = visible_slices(ref, gw / cell, gh / cell);
  const at = ({ x, y }) => [gx + x * cell, gy + y * cell];
  const wanted = slices.flatMap((s) => s.pixels.map((p) => at(p).join(","))).sort();
  const shown = drawn.map(([x, y]) => `${x},${y}`).sort();
  check(wanted.join(" ") === shown.join(" "), `${name}: the shaded cells are not the line's nearest pixels ` +
        `(${shown.length} shaded, ${wanted.length} wanted)`);
  const labels = [...svg.matchAll(/<text class="label"[^>]*>([^<]*)<\/text>/g)].map((l) => l[1]);
  const { q } = ref;
  const meaning = (label) => {
    const end = /^(?:end|rest) (\d+)$/.exec(label);
    if (end) return Number(end[1]);
    return { "q": q, "q+1": q + 1, "q/2": q / 2, "⌊q/2⌋+1": Math.floor(q / 2) + 1 }[label];
  };
  check(labels.length === slices.length, `${name}: ${labels.length} labels for ${slices.length} slices`);
  labels.forEach((label, i) => {
    const n = slices[i]?.pixels.length;
    check(meaning(label) === n, `${name}: slice ${slices[i]?.v} is labelled "${label}" but has ${n} pixels`);
  });
  // Each visible slice's number by its row, as the text numbers slices.
  const numbers = [...svg.matchAll(/<text class="slice-number"[^>]* y="([\d.]+)"[^>]*>(\d+)<\/text>/g)]
    .map(([, y, n]) => [Math.floor((Number(y) - gy) / cell), Number(n)]);
  for (const { v, pixels: [p] } of slices) {
    const shown = numbers.filter(([row]) => row === p.y).map(([, n]) => n);
    check(shown.length === 1 && shown[0] === v, `${name}: slice ${v}'s row is numbered ${shown.join(", ") || "not at all"}`);
  }
  const entry = /<text class="entry"[^>]*>[^<]*u = (\d+)<\/text>/.exec(svg);
  const arrow = /<path class="entry-arrow" d="M([\d.]+) [\d.]+ V([\d.]+)/.exec(svg);
  const first = slices[0].pixels[0];
  const clipped = first.u > 0;
  check(Boolean(entry && arrow) === clipped, `${name}: ${clipped ? "no" : "a"} mark of where the walk enters`);
  if (entry && arrow) {
    const [cx, cy] = at(first), [ax, tip] = [Number(arrow[1]), Number(arrow[2])];
    check(Number(entry[1]) === first.u, `${name}: the walk enters at u = ${first.u}, the figure says ${entry[1]}`);
    check(ax > cx && ax < cx + cell && tip >= cy && tip <= cy + cell + 2,
          `${name}: the arrow's tip (${ax}, ${tip}) is not at the entered pixel (${first.x}, ${first.y}), ` +
          `the cell from (${cx}, ${cy})`);
  }
  return { ref, slices };
}

// The page's math font loaded, and each floor or ceiling bracket beside a
// fraction at least nearly as tall as the fraction: [bracket, fraction]
// heights in CSS px.
async function check_brackets(page, where) {
  const { font, pairs } = await page.evaluate(async () => {
    await document.fonts.ready;
    const font = [...document.fonts].some((f) => f.family.replace(/"/g, "") === "RunSlice Math" &&
                                                 f.status === "loaded");
    const pairs = [];
    for (const mo of document.querySelectorAll("mo")) {
      const bracket = mo.textContent.trim();
      if (bracket.length !== 1 || !"⌊⌋⌈⌉".includes(bracket)) continue;
      const fraction = [...mo.parentElement.children].find((c) => c.localName === "mfrac");
      if (fraction) pairs.push([bracket, mo.getBoundingClientRect().height, fraction.getBoundingClientRect().height]);
    }
    return { font, pairs };
  });
  check(font, `${where}: the math font RunSlice Math (math.woff2) is not loaded`);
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

const { page, errors, address, close } = await open_page(site, { go: false });
try {
  await page.goto(`${address}run-slice.html`, { waitUntil: "load" });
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

  // A subscript that is a word (u_lo) is set upright, not as a product of
  // italic letters.
  const italic_words = await page.locator("main msub").evaluateAll((all) => all
    .filter((s) => { const sub = s.children[1]; return sub?.localName === "mrow" && sub.children.length > 1 &&
                     [...sub.children].every((c) => c.localName === "mi" && c.textContent.length === 1); })
    .map((s) => s.textContent));
  check(italic_words.length === 0, `subscripts set as products of italic letters: ${italic_words.slice(0, 3).join(", ")}`);

  // The figures: loaded, and the same files as docs/figures/ beside the Markdown.
  const images = await page.locator("main img").evaluateAll((all) => all.map((i) => ({
    src: i.getAttribute("src"), loaded: i.complete && i.naturalWidth > 0, alt: i.alt })));
  check(images.length >= 4, `${images.length} figures, not 4`);
  for (const image of images) {
    check(image.loaded, `the figure ${image.src} did not load`);
    check(image.alt.length > 20, `the figure ${image.src} has no text alternative`);
    let repository = "";
    try {
      repository = readFileSync(`${figures}/${image.src.replace(/^figures\//, "")}`, "utf8");
    } catch {
      repository = "(none)";
    }
    const built = await (await page.request.get(`${address}${image.src}`)).text();
    check(built === repository, `${image.src} is not docs/${image.src}: run scripts/pictures.sh`);
  }

  // The math font's licence, beside the page and linked from it.
  const licence = await page.locator('main a[href$="licence.txt"]').getAttribute("href").catch(() => null);
  const licence_text = licence ? await (await page.request.get(`${address}${licence}`)).text() : "";
  check(/GUST Font License/.test(licence_text) && /Latin Modern math/i.test(licence_text),
        `the page links no licence of its math font (${licence})`);

  // What each figure draws, and each number its caption states, against
  // the reference for the line the caption links (a statement belongs to
  // the link after it).
  const captions = await page.locator("main img").evaluateAll((all, shown) => {
    const text = Function(`return ${shown}`)();
    return all.map((img) => {
      const lines = [];
      let pending = [];
      for (const e of img.closest("p").nextElementSibling.querySelectorAll('math, a[href^="slices.html#"]')) {
        if (e.localName === "a") {
          lines.push({ line: e.getAttribute("href").split("#")[1].split(",").map(Number), statements: pending });
          pending = [];
        } else if (text(e).includes("=")) pending.push(text(e).replace(/ /g, ""));
      }
      return { src: img.getAttribute("src"), lines };
    });
  }, shown_text.toString());
  for (const { src, lines } of captions) {
    check(lines.length > 0, `the caption of ${src} links no line`);
    lines.forEach(({ line, statements }, i) => {
      const ref = reference(line);
      let first_step = 0;
      if (i === 0) {
        const drawn = check_figure(src, readFileSync(join(site, src), "utf8"), line);
        if (drawn) first_step = drawn.slices[0].pixels[0].u;
      }
      const values = { M: ref.M, m: ref.m, q: ref.q, r: ref.r, first: ref.S(1), ulo: first_step,
                       vlo: ref.v(first_step), Afn: ref.A, Sfn: ref.S };
      for (const statement of statements) {
        try {
          check(holds(statement, values), `the caption of ${src} says ${statement}, not so on the line ${line}`);
          stated++;
        } catch (e) {
          failures.push(`the caption of ${src}: ${e.message}`);
        }
      }
    });
  }
  check(stated >= 20, `only ${stated} numbers found in the figures' captions`);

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
      const before = ref.A(v - 1), gained = before + 2 * ref.r, after = ref.A(v);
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

  // On a laptop and on phones: the brackets, and axe with every rule; on
  // phones nothing wider than the page's column or hidden in a box that
  // scrolls sideways, and no figure label under 12 CSS px.
  for (const width of [1280, 375, 320]) {
    await page.setViewportSize({ width, height: 700 });
    await page.goto(`${address}run-slice.html`, { waitUntil: "load" });
    brackets = await check_brackets(page, `at ${width} px`);
    if (width !== 375)
      for (const v of await every_rule_violations(page)) failures.push(`axe at ${width} px: ${v}`);
    if (width > 400) continue;
    const fit = await page.evaluate(() => {
      const column = document.querySelector("main").getBoundingClientRect(), outside = [], hidden = [];
      const name = (e) => `<${e.localName}> "${e.textContent.replace(/\s+/g, " ").trim().slice(0, 40)}"`;
      for (const e of document.querySelectorAll("main *")) {
        const box = e.getBoundingClientRect();
        if (box.width > 0 && (box.left < column.left - 1 || box.right > column.right + 1) &&
            !outside.some((o) => o.contains(e)))
          outside.push(e);
        if (getComputedStyle(e).overflowX !== "visible" && e.scrollWidth > e.clientWidth + 1) hidden.push(e);
      }
      return { page: document.documentElement.scrollWidth, outside: outside.map(name), hidden: hidden.map(name) };
    });
    check(fit.page <= width, `at ${width} px the page is ${fit.page} px wide`);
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
      const tex = m.querySelector("annotation")?.textContent;
      const cut = [];
      if (next?.nodeType === Node.TEXT_NODE && /^[,.;:)]/.test(next.data) && char(next, 0).left < box.right - 1)
        cut.push(`"${tex}${next.data[0]}"`);
      if (before?.nodeType === Node.TEXT_NODE && before.data.endsWith("(") &&
          char(before, before.data.length - 1).right > box.left + 1)
        cut.push(`"(${tex}"`);
      return cut;
    }));
    check(orphans.length === 0, `at ${width} px ${orphans.length} lines part a formula from its punctuation: ` +
          orphans.slice(0, 3).join(", "));
    check(fit.outside.length === 0, `at ${width} px ${fit.outside.length} elements reach past the page's column: ` +
          fit.outside.slice(0, 3).join(", "));
    check(fit.hidden.length === 0, `at ${width} px ${fit.hidden.length} boxes hide part of their content: ` +
          fit.hidden.slice(0, 3).join(", "));
    const labels = await page.locator("main img").evaluateAll((all) => Promise.all(all.map(async (img) => {
      const svg = new DOMParser().parseFromString(await (await fetch(img.src)).text(), "image/svg+xml");
      const scale = img.getBoundingClientRect().width / Number(svg.documentElement.getAttribute("viewBox").split(" ")[2]);
      const sizes = [...svg.querySelectorAll("text")].map((t) => Number(t.getAttribute("font-size")) * scale);
      return [img.getAttribute("src"), Math.min(...sizes)];
    })));
    for (const [src, smallest] of labels)
      check(smallest >= 12, `at ${width} px ${src}'s smallest label is ${smallest.toFixed(1)} CSS px`);
  }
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
            `figures as the repository's and the reference's, ${stated} numbers in their captions and the ` +
            `accumulator table as the reference and Next slice have them; ${links.length} explorer links showing ` +
            `the slices they state; nothing cut at 320 and 375 px; axe with every rule; ${named.length} source ` +
            "files linked under RUNSLICE_SOURCE_URL");
