// Serves a folder on 127.0.0.1 until stopped, each file with its type and
// never to be cached, so that after a rebuild a reload shows the new page.
// Prints the page's address as its first line. Nothing outside the folder
// is served, whatever happens to it meanwhile: a path that leaves it is
// refused (403); a file is opened first, and served only if the opened
// file's own path (/proc/self/fd/N, symbolic links followed by the open)
// lies inside the folder's real path and it is a regular file; it is read
// from that descriptor, never by its name again. The open does not wait
// (O_NONBLOCK), so a FIFO or a device cannot hold the server's file
// threads; either is refused (403). GET and HEAD only (405); out of file
// descriptors, 503.
//
// usage: node web/serve.mjs DIR [PORT]   (PORT 0, the default, takes a free one)
import { createServer } from "node:http";
import { constants, realpathSync } from "node:fs";
import { open, readlink } from "node:fs/promises";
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
const flags = constants.O_RDONLY | constants.O_NONBLOCK | constants.O_NOCTTY;
const refuse = (response, status, text) =>
  response.writeHead(status, { "Content-Type": "text/plain" }).end(`${text}\n`);
// A failed open or read: out of descriptors is the server's state, not the file's.
const failed = (response, e) => (e.code === "EMFILE" || e.code === "ENFILE")
  ? refuse(response, 503, "out of file descriptors; try again") : refuse(response, 404, "not found");

const server = createServer(async (request, response) => {
  if (request.method !== "GET" && request.method !== "HEAD") {
    response.writeHead(405, { Allow: "GET, HEAD", "Content-Type": "text/plain" }).end("GET or HEAD only\n");
    return;
  }
  let path;
  try {
    path = decodeURIComponent(new URL(request.url, "http://x").pathname);
  } catch {  // a malformed escape such as %zz: one bad request, not the server's end
    response.writeHead(400).end();
    return;
  }
  const file = join(base, path.endsWith("/") ? path + "index.html" : path);
  if (!inside(file)) {  // ".." in some spelling
    refuse(response, 403, "refused: the path leaves the folder");
    return;
  }
  let handle;
  try {
    handle = await open(file, flags);
  } catch (e) {
    failed(response, e);
    return;
  }
  try {
    // What was opened, wherever its name leads now: a link out of the
    // folder, or one exchanged for a name inside after the open, is as if
    // there were no such file.
    if (!inside(await readlink(`/proc/self/fd/${handle.fd}`))) {
      refuse(response, 404, "not found");
      return;
    }
    const stat = await handle.stat();
    if (stat.isDirectory()) {
      refuse(response, 404, "not found");
      return;
    }
    if (!stat.isFile()) {  // a FIFO, a socket or a device
      refuse(response, 403, "not a regular file");
      return;
    }
    const body = request.method === "HEAD" ? undefined : await handle.readFile();
    response.writeHead(200, { "Content-Type": types[extname(file)] ?? "application/octet-stream",
                              "Content-Length": body?.length ?? stat.size, "Cache-Control": "no-store" });
    response.end(body);
  } catch (e) {
    failed(response, e);
  } finally {
    await handle.close();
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
