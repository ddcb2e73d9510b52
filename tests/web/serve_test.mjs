// The page server against requests for files outside its folder, in every
// spelling of "..", through symbolic links out of it, a malformed one, and
// for the page's own files with their types, never to be cached; the folder
// named with a trailing slash, as "." and as "./", and through a link;
// connections to any address but 127.0.0.1; the highest port, ports it
// cannot have and a folder that is not there. Then, whatever happens
// meanwhile: a file and a folder exchanged with links out of the folder
// (renameat2's RENAME_EXCHANGE, through python3's ctypes) while they are
// asked for, thousands of times; a FIFO and a device asked for, after which
// the server still answers; every method but GET and HEAD refused; and the
// server out of file descriptors, which answers 503.
//
// usage: node serve_test.mjs
import { spawn, spawnSync } from "node:child_process";
import { mkdtempSync, mkdirSync, readFileSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { Agent, request } from "node:http";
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

// The request line carries the path exactly as given. No answer within
// `wait` milliseconds (a hung server) is an answer: "no answer".
function get(address, path, { method = "GET", wait = 30000, agent } = {}) {
  return new Promise((resolve) => {
    const { hostname, port } = new URL(address);
    const sent = request({ hostname, port, path, method, agent }, (response) => {
      let body = "";
      response.setEncoding("utf8");
      response.on("data", (chunk) => (body += chunk));
      response.on("end", () => resolve({ status: response.statusCode, type: response.headers["content-type"],
                                         cache: response.headers["cache-control"], allow: response.headers.allow,
                                         length: response.headers["content-length"], body }));
    });
    if (wait) sent.setTimeout(wait, () => { sent.destroy(); resolve({ status: "no answer", body: "" }); });
    sent.on("error", (e) => resolve({ status: e.code, body: "" })).end();
  });
}

// start(DIR, CWD, LIMIT): a server of the folder DIR, named so from CWD,
// with at most LIMIT file descriptors; its address.
const servers = [];
function start(dir, cwd, limit) {
  const [command, args] = limit ? ["bash", ["-c", `ulimit -n ${limit} && exec "$0" "$@"`, process.execPath, serve, dir, "0"]]
                                : [process.execPath, [serve, dir, "0"]];
  const server = spawn(command, args, { cwd, stdio: ["ignore", "pipe", "inherit"] });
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
  // Whatever happens meanwhile. A file, and a folder, exchanged with a link
  // out of the folder as fast as python can while they are asked for: each
  // answer is the file inside or a refusal, never the file outside.
  writeFileSync(join(work, "site", "swap"), "inside");
  symlinkSync("../x", join(work, "site", "swap-out"));
  mkdirSync(join(work, "site", "dir"));
  writeFileSync(join(work, "site", "dir", "x"), "inside");
  symlinkSync("../site-other", join(work, "site", "dir-out"));
  const exchanger = `
import ctypes, os, sys
libc = ctypes.CDLL(None, use_errno=True)
a, b = (os.fsencode(p) for p in sys.argv[1:3])
AT_FDCWD, RENAME_EXCHANGE = -100, 2
if libc.renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_EXCHANGE):
    sys.exit("renameat2: " + os.strerror(ctypes.get_errno()))
print("exchanging", flush=True)
while True:
    libc.renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_EXCHANGE)
`;
  const requests = 20000, parallel = 32;
  for (const [path, name, out] of [["/swap", "swap", "swap-out"], ["/dir/x", "dir", "dir-out"]]) {
    const python = spawn("python3", ["-c", exchanger, join(work, "site", name), join(work, "site", out)],
                         { stdio: ["ignore", "pipe", "inherit"] });
    const began = await new Promise((resolve) => {
      python.stdout.once("data", () => resolve(true));
      python.on("exit", () => resolve(false));
    });
    if (!began) { failures.push(`${path}: the exchanger did not start`); continue; }
    const answers = {};
    let leaks = 0, sent = 0;
    const agent = new Agent({ keepAlive: true, maxSockets: parallel });
    await Promise.all(Array.from({ length: parallel }, async () => {
      while (sent < requests) {
        sent++;
        const r = await get(address, path, { agent });
        if (r.body.includes(secret)) leaks++;
        const what = r.status === 200 && r.body === "inside" ? "inside" : r.status === 404 ? "refused" : `${r.status} ${r.body}`;
        answers[what] = (answers[what] ?? 0) + 1;
      }
    }));
    agent.destroy();
    python.kill();
    if (leaks) failures.push(`${path}, exchanged with a link out: the file outside served ${leaks} times in ${requests}`);
    const other = Object.keys(answers).filter((a) => a !== "inside" && a !== "refused");
    if (other.length) failures.push(`${path}, exchanged: answers ${JSON.stringify(answers)}`);
    if (!answers.inside || !answers.refused)
      failures.push(`${path}: the exchange never showed both sides (${JSON.stringify(answers)}): the case shows nothing`);
  }

  // A FIFO, four times (as many as Node's file threads), and a device
  // (where this user may make one): refused, and the server still answers.
  spawnSync("mkfifo", [join(work, "site", "pipe")]);
  const specials = ["/pipe"];
  if (spawnSync("mknod", [join(work, "site", "zero"), "c", "1", "5"]).status === 0) specials.push("/zero");
  for (const path of specials) {
    const answers = await Promise.all([1, 2, 3, 4].map(() => get(address, path, { wait: 10000 })));
    const statuses = answers.map((r) => r.status);
    if (!statuses.every((s) => s === 403 || s === 404)) failures.push(`${path}: answered ${statuses.join(", ")}, not refused`);
    const after = await get(address, "/", { wait: 10000 });
    if (after.status !== 200) failures.push(`after four requests for ${path}, "/" got ${after.status}`);
  }

  // Each method but GET and HEAD: 405, saying which are allowed, without
  // the file; HEAD: the headers alone.
  const page = readFileSync(join(work, "site", "index.html"));
  for (const method of ["POST", "PUT", "DELETE", "PATCH", "OPTIONS", "TRACE", "PROPFIND"]) {
    const r = await get(address, "/", { method });
    if (r.status !== 405 || r.allow !== "GET, HEAD" || r.body.includes("<!doctype"))
      failures.push(`${method} /: status ${r.status}, Allow ${r.allow}, body ${JSON.stringify(r.body.slice(0, 40))}`);
  }
  const head = await get(address, "/", { method: "HEAD" });
  if (head.status !== 200 || head.body !== "" || Number(head.length) !== page.length)
    failures.push(`HEAD /: status ${head.status}, Content-Length ${head.length}, body ${JSON.stringify(head.body)}`);

  // Out of file descriptors: connections held open, one more each time,
  // until the server has none left for a file; a file that is there is
  // then 503, never 404, and served again once they close.
  const limited = await start(join(work, "site"), undefined, 48);
  const held = new Agent({ keepAlive: true, maxSockets: 1000 });
  const seen = new Set();
  for (let n = 1; n <= 200 && !seen.has(503); n++) {
    const answers = await Promise.all(Array.from({ length: n }, () => get(limited, "/", { agent: held, wait: 10000 })));
    for (const r of answers) seen.add(r.status);
    if (seen.has(404)) break;
  }
  held.destroy();
  if (!seen.has(503) || seen.has(404)) failures.push(`out of descriptors, "/" got: ${[...seen].join(", ")}; wanted 503, never 404`);
  const recovered = await get(limited, "/", { wait: 10000 });
  if (recovered.status !== 200) failures.push(`with its descriptors back, "/" got ${recovered.status}`);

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
console.log("PASS (server): every path outside the folder refused, the page's files served with their types; nothing" +
            " outside served while names were exchanged with links out; FIFOs and devices refused without a stall;" +
            " other methods 405; out of descriptors 503");
