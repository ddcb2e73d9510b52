// The slice explanation, run-slice.html, in headless Chromium: its tables
// are tables and its formulas MathML, with no Markdown or TeX left as text;
// every figure loads, and is the figure the repository shows; every link to
// the explorer opens its line, with no refusal, showing the slices the link
// states; it fits a 320 px phone; and axe-core finds nothing.
//
// usage: node doc_test.mjs SITE-DIR
import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { accessibility_violations, open_page } from "./browser.mjs";

const [site] = process.argv.slice(2);
if (!site) {
  console.error("usage: node doc_test.mjs SITE-DIR");
  process.exit(2);
}
const figures = fileURLToPath(new URL("../../docs/figures/", import.meta.url));
const failures = [];
const check = (ok, what) => { if (!ok) failures.push(what); };
let links = [];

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

  // Every link to the explorer states the slices it shows.
  links = await page.locator('main a[href^="slices.html#"]').evaluateAll((all) =>
    all.map((a) => [a.getAttribute("href"), a.textContent.replace(/\s+/g, " ").trim()]));
  check(links.length >= 5, `${links.length} links to the explorer, not one a worked example`);
  for (const v of await accessibility_violations(page)) failures.push(`axe: ${v}`);
  for (const [href, said] of links) {
    const stated = /slices ([\d, ]+)$/.exec(said);
    check(stated, `the link to ${href} says "${said}", not which slices it shows`);
    await page.goto(`${address}${href}`);
    await page.waitForFunction(() => window.explorerReady === true);
    const message = await page.locator("#message").textContent();
    check(message === "", `${href} is refused: "${message}"`);
    const shown = (await page.locator("#slice-lengths").textContent()).trim();
    if (stated)
      check(shown === stated[1].split(/[,\s]+/).join(" "), `${href} shows slices "${shown}", the link says "${stated[1]}"`);
  }

  // On a phone: no sideways scrolling; what is wide scrolls in its own box.
  await page.setViewportSize({ width: 320, height: 640 });
  await page.goto(`${address}run-slice.html`, { waitUntil: "load" });
  const [width, inner] = await page.evaluate(() => [document.documentElement.scrollWidth, window.innerWidth]);
  check(width <= inner, `at 320 px the page is ${width} px wide`);
  for (const v of await accessibility_violations(page)) failures.push(`axe at 320 px: ${v}`);
  check(errors.length === 0, `the page logged: ${errors.join(" | ")}`);
} catch (e) {
  failures.push(String(e.stack ?? e));
} finally {
  await close();
}
for (const f of failures) console.log(`FAIL (explanation): ${f}`);
if (failures.length) process.exit(1);
console.log(`PASS (explanation): tables and MathML, figures as the repository's, ${links.length} explorer links ` +
            "showing the slices they state, 320 px, axe");
