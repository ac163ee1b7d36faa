// A static server for the page's folder, on loopback, as a web host serves it: what script/serve runs and the page's tests load from.
import { createHash } from "node:crypto";
import { existsSync, readFileSync, statSync } from "node:fs";
import { createServer } from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".woff2": "font/woff2",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".webmanifest": "application/manifest+json",
  ".txt": "text/plain; charset=utf-8",
};

// The codings the build writes beside a file, best first, by the suffix it gives them.
const codings = [["br", ".br"], ["gzip", ".gz"]];

// The weight a request's Accept-Encoding gives each coding: a coding it does not name has the
// weight of "*", or none; identity, unless refused by name or by "*", is always taken, last
// where it is not named. With no Accept-Encoding at all the file goes as it is, as most hosts
// send it.
function acceptedCodings(header) {
  if (header === undefined) return (coding) => (coding === "identity" ? 1 : 0);
  const named = new Map();
  for (const item of header.split(",")) {
    const [coding, ...parameters] = item.split(";").map((part) => part.trim().toLowerCase());
    if (!coding) continue;
    const q = parameters.find((parameter) => parameter.startsWith("q="));
    const weight = q === undefined ? 1 : Number(q.slice(2));
    named.set(coding, Number.isFinite(weight) ? Math.min(Math.max(weight, 0), 1) : 0);
  }
  const any = named.get("*");
  return (coding) => named.get(coding) ?? (coding === "identity" ? (any === 0 ? 0 : Number.MIN_VALUE) : (any ?? 0));
}

// Whether If-None-Match names the tag, compared weakly, as that header's tags are.
const current = (header, tag) =>
  header !== undefined && header.split(",").some((listed) => listed.trim() === "*" || listed.trim().replace(/^W\//, "") === tag);

// A static server of the page's folder, as a web host serves it: each file brotli- or
// gzip-coded as the browser asks, from the copies the build made beside it, with a tag per
// coding for the browser to check its copy by. It notes what it sends, and can be stopped to
// take the network away.
export async function serveFolder(site, port) {
  const served = { bytes: 0, files: new Set() };
  const server = createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    } catch {
      response.writeHead(400).end(); // a path no file can have
      return;
    }
    const file = path.join(site, name.endsWith("/") ? name + "index.html" : name);
    // Nothing outside the folder, whatever the path's dots say.
    if (!file.startsWith(site + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    let found = false;
    try {
      found = statSync(file).isFile();
    } catch {}
    if (!found) {
      response.writeHead(404).end();
      return;
    }
    // The coding the request weighs highest, the better one where two weigh the same.
    const weight = acceptedCodings(request.headers["accept-encoding"]);
    const variants = codings.filter(([, suffix]) => existsSync(file + suffix));
    const [coding, suffix] = [...variants, ["identity", ""]]
      .filter(([coding]) => weight(coding) > 0)
      .reduce((best, variant) => (best && weight(best[0]) >= weight(variant[0]) ? best : variant), null) ?? [];
    const headers = { "Content-Type": types[path.extname(file)] || "application/octet-stream" };
    if (variants.length) headers.Vary = "Accept-Encoding";
    if (coding === undefined) {
      response.writeHead(406, headers).end(); // the file as it is refused, and no other coding taken
      return;
    }
    // Each answer asks the browser to check again before it uses its copy, and a copy still
    // current costs no body.
    const body = readFileSync(file + suffix);
    const tag = `"${createHash("sha256").update(body).digest("hex").slice(0, 16)}"`;
    Object.assign(headers, { "Cache-Control": "no-cache", ETag: tag });
    if (coding !== "identity") headers["Content-Encoding"] = coding;
    if (current(request.headers["if-none-match"], tag)) {
      response.writeHead(304, headers).end();
      return;
    }
    served.bytes += body.length;
    served.files.add(file);
    response.writeHead(200, { ...headers, "Content-Length": body.length });
    response.end(body);
  });
  await new Promise((resolve) => server.listen(port, "127.0.0.1", resolve));
  const sockets = new Set();
  server.on("connection", (socket) => {
    sockets.add(socket);
    socket.on("close", () => sockets.delete(socket));
  });
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    served,
    async stop() {
      for (const socket of sockets) socket.destroy();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

// script/serve: the folder and port named, or build/web on 8000.
if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const folder = path.resolve(process.argv[2] || "build/web");
  const { url } = await serveFolder(folder, Number(process.argv[3] || 8000));
  console.log(`serve: ${folder} at ${url}`);
}
