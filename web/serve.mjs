// A plain static server for the page's folder, on loopback: what script/serve runs and the page's tests load from.
import { createHash } from "node:crypto";
import { readFileSync, statSync } from "node:fs";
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

// A plain static server of the page's folder, as any web host would serve it; it notes what it
// sends, and can be stopped to take the network away.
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
    // Each answer asks the browser to check again before it uses its copy, and a copy still
    // current costs no body, as on any host that sends validators.
    const body = readFileSync(file);
    const tag = `"${createHash("sha256").update(body).digest("hex").slice(0, 16)}"`;
    const headers = { "Content-Type": types[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-cache", ETag: tag };
    if (request.headers["if-none-match"] === tag) {
      response.writeHead(304, headers).end();
      return;
    }
    served.bytes += body.length;
    served.files.add(file);
    response.writeHead(200, headers);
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
