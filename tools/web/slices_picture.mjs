// The slice explorer's picture for the README: the page showing its
// default line, (3,4)-(36,19), cut to the grid and the numbers.
//
// usage: node slices_picture.mjs SITE-DIR OUT.png
import { open_page } from "../../harness/browser.mjs";

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error("usage: node slices_picture.mjs SITE-DIR OUT.png");
  process.exit(2);
}
const { page, address, close } = await open_page(site);
try {
  await page.goto(`${address}slices.html#3,4,36,19`);
  await page.waitForFunction(() => window.explorerReady === true);
  const top = await page.locator("#view").boundingBox(), bottom = await page.locator("#slices").boundingBox();
  const width = await page.evaluate(() => document.getElementById("summary").getBoundingClientRect().width);
  await page.screenshot({ path: out, fullPage: true, clip: { x: top.x - 8, y: top.y - 8, width: width + 16,
                                                             height: bottom.y + bottom.height - top.y + 16 } });
} finally {
  await close();
}
