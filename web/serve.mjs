// Serves a folder on 127.0.0.1 until stopped, each file with its type and
// never to be cached, so that after a rebuild a reload shows the new page.
// Prints the page's address as its first line. Nothing outside the folder
// is served: a path that leaves it is refused, and so is a file whose real
// path (symbolic links followed) lies outside the folder's own real path.
//
// usage: node web/serve.mjs DIR [PORT]   (PORT 0, the default, takes a free one)
import { createServer } from "node:http";
import { realpathSync } from "node:fs";
import { readFile, realpath } from "node:fs/promises";
import { extname, join, sep } from "node:path";

const [root, port = "0"] = process.argv.slice(2);
if (!root) {
  console.error("usage: node web/serve.mjs DIR [PORT]");
  process.exit(2);
}
if (!/^\d+$/.test(port) || Number(port) > 65535) {
  console.error(`serve.mjs: the port must be a number from 0 to 65535, not "${port}"`);
  process.exit(1);
}
let base;  // the folder's real path, with no trailing separator but for "/"
try {
  base = realpathSync(root);
} catch (e) {
  console.error(`serve.mjs: cannot serve ${root}: ${e.code === "ENOENT" ? "no such folder" : e.message}`);
  process.exit(1);
}
const inside = (path) => path === base || path.startsWith(base.endsWith(sep) ? base : base + sep);
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm", ".md": "text/plain; charset=utf-8", ".png": "image/png", ".svg": "image/svg+xml",
};

const server = createServer(async (request, response) => {
  let path;
  try {
    path = decodeURIComponent(new URL(request.url, "http://x").pathname);
  } catch {  // a malformed escape such as %zz: one bad request, not the server's end
    response.writeHead(400).end();
    return;
  }
  const file = join(base, path.endsWith("/") ? path + "index.html" : path);
  if (!inside(file)) {  // ".." in some spelling
    response.writeHead(403).end();
    return;
  }
  try {
    const real = await realpath(file);
    if (!inside(real))  // a symbolic link out of the folder: as if there were no such file
      throw new Error("outside");
    const body = await readFile(real);
    response.writeHead(200, { "Content-Type": types[extname(file)] ?? "application/octet-stream",
                              "Cache-Control": "no-store" });
    response.end(body);
  } catch {
    response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
  }
});
// A port that cannot be had is one line, not a stack trace.
server.on("error", (e) => {
  const why = { EADDRINUSE: "it is in use", EACCES: "permission denied" }[e.code] ?? e.message;
  console.error(`serve.mjs: cannot serve on 127.0.0.1:${port}: ${why}`);
  process.exit(1);
});
server.listen(Number(port), "127.0.0.1", () => {
  console.log(`http://127.0.0.1:${server.address().port}/`);
  if (process.stdout.isTTY) console.error("serving the page; Ctrl-C stops it");
});
