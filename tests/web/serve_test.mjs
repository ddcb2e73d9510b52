// The page server against requests for files outside its folder, in every
// spelling of "..", through symbolic links out of it, a malformed one, and
// for the page's own files with their types, never to be cached; the folder
// named with a trailing slash, as "." and as "./", and through a link;
// connections to any address but 127.0.0.1; the highest port, ports it
// cannot have and a folder that is not there.
//
// usage: node serve_test.mjs
import { spawn, spawnSync } from "node:child_process";
import { mkdtempSync, mkdirSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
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
// Symbolic links out of the folder (a file, relative; a folder; a file,
// absolute) and one within it.
symlinkSync("../x", join(work, "site", "link.txt"));
symlinkSync("../site-other", join(work, "site", "linked"));
symlinkSync(join(work, "x"), join(work, "site", "abs"));
symlinkSync("sub/index.html", join(work, "site", "within.html"));
symlinkSync("site", join(work, "site-link"));  // the folder itself, through a link
const links = [["/link.txt", 404], ["/linked/x", 404], ["/abs", 404], ["/within.html", 200]];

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

// start(DIR, CWD): a server of the folder DIR, named so from CWD; its address.
const servers = [];
function start(dir, cwd) {
  const server = spawn(process.execPath, [serve, dir, "0"], { cwd, stdio: ["ignore", "pipe", "inherit"] });
  servers.push(server);
  return new Promise((resolve) => server.stdout.once("data", (line) => resolve(String(line).trim())));
}
const address = await start(join(work, "site"));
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
  // Through the links, from the folder named in each way: refused, or served
  // when the link stays inside.
  const names = [[join(work, "site"), undefined], [join(work, "site") + "/", undefined], [".", join(work, "site")],
                 ["./", join(work, "site")], [join(work, "site-link"), undefined]];
  for (const [dir, cwd] of names) {
    const at = dir === names[0][0] ? address : await start(dir, cwd);
    for (const [path, status] of [["/", 200], ["/sub/", 200], ...links]) {
      const r = await get(at, path);
      if (r.status !== status) failures.push(`${path} from "${dir}": status ${r.status}, wanted ${status}`);
      if (r.body.includes(secret)) failures.push(`${path} from "${dir}": served the file outside the folder`);
    }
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
  // A port in use, ports that are none, and no such folder: one line each,
  // and status 1.
  const busy = new URL(address).port;
  const site = join(work, "site");
  for (const [dir, port] of [[site, busy], [site, "65536"], [site, "70000"], [site, "eighty"], [site, "-1"], [site, ""],
                             [join(work, "no-such-folder"), "0"]]) {
    const r = spawnSync(process.execPath, [serve, dir, port], { encoding: "utf8", timeout: 10000 });
    const lines = r.stderr.trim().split("\n");
    if (r.status !== 1 || lines.length !== 1 || !lines[0].startsWith("serve.mjs: "))
      failures.push(`${dir} on port ${port}: status ${r.status}, said ${JSON.stringify(r.stderr)}`);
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
  for (const server of servers) server.kill();
  rmSync(work, { recursive: true, force: true });
}
for (const f of failures) console.log(`FAIL (server): ${f}`);
if (failures.length) process.exit(1);
console.log("PASS (server): every path outside the folder refused, the page's files served with their types");
