// The page server against requests for files outside its folder, in every
// spelling of "..", a malformed one, and for the page's own files with their
// types, never to be cached; connections to any address but 127.0.0.1; the
// highest port and ports it cannot have.
//
// usage: node serve_test.mjs
import { spawn, spawnSync } from "node:child_process";
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from "node:fs";
import { request } from "node:http";
import { connect } from "node:net";
import { networkInterfaces, tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

const serve = fileURLToPath(new URL("../../web/serve.mjs", import.meta.url));
const work = mkdtempSync(join(tmpdir(), "serve-test-"));
const secret = "outside the folder";
writeFileSync(join(work, "x"), secret);
mkdirSync(join(work, "site-other"));
writeFileSync(join(work, "site-other", "x"), secret);  // a sibling sharing the folder's name as a prefix
mkdirSync(join(work, "site", "sub"), { recursive: true });
writeFileSync(join(work, "site", "index.html"), "<!doctype html>");
writeFileSync(join(work, "site", "runslice.wasm"), Buffer.from([0, 0x61, 0x73, 0x6d]));
writeFileSync(join(work, "site", "sub", "index.html"), "<!doctype html>");

// The request line carries the path exactly as given.
function get(address, path) {
  return new Promise((resolve, reject) => {
    const { hostname, port } = new URL(address);
    request({ hostname, port, path }, (response) => {
      let body = "";
      response.setEncoding("utf8");
      response.on("data", (chunk) => (body += chunk));
      response.on("end", () => resolve({ status: response.statusCode, type: response.headers["content-type"],
                                         cache: response.headers["cache-control"], body }));
    }).on("error", reject).end();
  });
}

const server = spawn(process.execPath, [serve, join(work, "site"), "0"], { stdio: ["ignore", "pipe", "inherit"] });
const address = await new Promise((resolve) => server.stdout.once("data", (line) => resolve(String(line).trim())));
const failures = [];
try {
  const outside = ["/../x", "/..%2fx", "/%2e%2e/x", "/%2e%2e%2fx", "/%2E%2E%2Fx", "/.%2e/x", "/sub/../../x",
                   "/sub/..%2f..%2fx", "/sub/%2e%2e/%2e%2e/x", "/sub%2f..%2f..%2fx", "/..%2fsite-other/x",
                   "/%2e%2e%2fsite-other%2fx", "/sub/..%2f..%2f..%2f" + work.slice(1) + "/x"];
  for (const path of outside) {
    const r = await get(address, path);
    if (r.status !== 403 && r.status !== 404) failures.push(`${path}: status ${r.status}, not a refusal`);
    if (r.body.includes(secret)) failures.push(`${path}: served the file outside the folder`);
  }
  const inside = [
    ["/", 200, "text/html; charset=utf-8"],
    ["/sub/", 200, "text/html; charset=utf-8"],
    ["/runslice.wasm", 200, "application/wasm"],
    ["/sub/../index.html", 200, "text/html; charset=utf-8"],
    ["/no-such-file", 404, "text/plain"],
    ["/%zz", 400, undefined],
    ["/", 200, "text/html; charset=utf-8"],  // still serving after a malformed request
  ];
  for (const [path, status, type] of inside) {
    const r = await get(address, path);
    if (r.status !== status || r.type !== type)
      failures.push(`${path}: status ${r.status}, type ${r.type}; wanted ${status}, ${type}`);
    if (status === 200 && r.cache !== "no-store") failures.push(`${path}: Cache-Control is ${r.cache}, not no-store`);
  }
  // Served on the loopback address only: another address of this machine,
  // in the loopback block or on an interface, is refused.
  const port = Number(new URL(address).port);
  const others = ["127.0.0.2", ...Object.values(networkInterfaces()).flat()
    .filter((i) => i.family === "IPv4" && !i.internal).map((i) => i.address)];
  for (const host of others) {
    const answer = await new Promise((resolve) => {
      const socket = connect({ host, port, timeout: 5000 }, () => { socket.destroy(); resolve("accepted"); });
      socket.on("error", (e) => resolve(e.code));
      socket.on("timeout", () => { socket.destroy(); resolve("no answer"); });
    });
    if (answer !== "ECONNREFUSED") failures.push(`a connection to ${host}:${port}: ${answer}, not refused`);
  }
  // A port in use, and ports that are none: one line each, and status 1.
  const busy = new URL(address).port;
  for (const port of [busy, "65536", "70000", "eighty", "-1", ""]) {
    const r = spawnSync(process.execPath, [serve, join(work, "site"), port], { encoding: "utf8", timeout: 10000 });
    const lines = r.stderr.trim().split("\n");
    if (r.status !== 1 || lines.length !== 1 || !lines[0].startsWith("serve.mjs: "))
      failures.push(`port ${port}: status ${r.status}, said ${JSON.stringify(r.stderr)}`);
  }
  // The highest port is a port: served there when it is free.
  const top = spawn(process.execPath, [serve, join(work, "site"), "65535"], { stdio: ["ignore", "pipe", "pipe"] });
  const said = await new Promise((resolve) => {
    let text = "";
    top.stdout.on("data", (d) => { text += d; if (text.includes("\n")) resolve(text.trim()); });
    top.stderr.on("data", (d) => { text += d; });
    top.on("exit", () => resolve(text.trim()));
  });
  top.kill();
  if (said !== "http://127.0.0.1:65535/" && !said.includes("in use"))
    failures.push(`port 65535: the server said "${said}"`);
} finally {
  server.kill();
  rmSync(work, { recursive: true, force: true });
}
for (const f of failures) console.log(`FAIL (server): ${f}`);
if (failures.length) process.exit(1);
console.log("PASS (server): every path outside the folder refused, the page's files served with their types");
