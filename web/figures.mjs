// The slice explanation's figures, drawn by the drawer itself: each line
// through the explorer's WebAssembly (explorer.cpp), drawn as SVG by
// figure-draw.js, which the page also uses to redraw a figure live.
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
const require = createRequire(import.meta.url);
const { figures, draw } = require("./figure-draw.js");

// The colours, read from their one home, palette.css beside this file, as
// the page reads them: one "--name: #rrggbb;" a line.
const palette = Object.fromEntries([...readFileSync(new URL("palette.css", import.meta.url), "utf8")
  .matchAll(/--([a-z-]+): (#[0-9a-f]{6});/g)].map(([, name, hex]) => [name, hex]));

const explorer = require(resolve(script));
await new Promise((done) => { explorer.onRuntimeInitialized = done; });
const explore = explorer.cwrap("explore", "string", ["number", "number", "number", "number"]);
mkdirSync(out, { recursive: true });
for (const f of figures)
  writeFileSync(`${out}/${f.name}.svg`, draw(f, f.line, JSON.parse(explore(...f.line)), palette));
console.log(`drew ${figures.length} figures in ${out}`);
