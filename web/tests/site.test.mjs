// The built page as a host serves it, no browser needed: its manifest, script/serve's answers and the compressed copies the build makes.
import assert from "node:assert/strict";
import { test } from "node:test";
import { readdirSync, readFileSync } from "node:fs";
import { request } from "node:http";
import path from "node:path";
import { brotliDecompressSync, gunzipSync } from "node:zlib";
import { serve, site } from "./browser.mjs";

test("the manifest names the game, with an icon a browser installs it by", async () => {
  const manifest = JSON.parse(readFileSync(path.join(site, "manifest.webmanifest"), "utf8"));
  assert.equal(manifest.name, "記憶ゲーム");
  assert.equal(manifest.display, "standalone");
  const icon = manifest.icons.find((i) => i.type === "image/png");
  assert.ok(Number(icon.sizes.split("x")[0]) >= 144, "Chromium installs from an icon of 144 pixels or more");
});

test("script/serve's server refuses a malformed or escaping path, and serves on", async () => {
  const server = await serve();
  const status = async (raw) => (await fetch(server.url + raw, { signal: AbortSignal.timeout(5000) })).status;
  assert.equal(await status("%E0%A4%A"), 400);
  assert.equal(await status("..%2f..%2fREADME.md"), 403);
  assert.equal(await status("fonts"), 404, "a folder is no file");
  assert.equal(await status(""), 200);
  await server.stop();
});

// A raw answer of the server, its body as sent: fetch would undo the coding.
const get = (url, headers = {}) =>
  new Promise((resolve, reject) => {
    request(url, { headers, signal: AbortSignal.timeout(5000) }, (response) => {
      const chunks = [];
      response.on("data", (chunk) => chunks.push(chunk));
      response.on("end", () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on("error", reject).end();
  });

const decode = { br: brotliDecompressSync, gzip: gunzipSync, identity: (body) => body };

test("script/serve's server sends each file in the coding the request weighs highest, tagged per coding", async () => {
  const server = await serve();
  const wasm = readFileSync(path.join(site, "zelqorin.wasm"));
  const cases = [
    ["a browser's", "gzip, deflate, br, zstd", "br"],
    ["gzip alone", "gzip", "gzip"],
    ["brotli refused", "br;q=0, gzip", "gzip"],
    ["gzip weighed above brotli", "br;q=0.5, gzip;q=0.8", "gzip"],
    ["the file as it is weighed above gzip", "gzip;q=0.5, identity", "identity"],
    ["any coding", "*", "br"],
    ["all but gzip refused", "*;q=0, gzip;q=0.1", "gzip"],
    ["every coding refused", "br;q=0, gzip;q=0", "identity"],
    ["no coding wanted", "", "identity"],
    ["no Accept-Encoding", undefined, "identity"],
  ];
  const tags = new Map();
  for (const [name, accept, coding] of cases) {
    const answer = await get(server.url + "zelqorin.wasm", accept === undefined ? {} : { "Accept-Encoding": accept });
    assert.equal(answer.status, 200, name);
    assert.equal(answer.headers["content-encoding"] ?? "identity", coding, name);
    assert.equal(answer.headers.vary, "Accept-Encoding", name);
    assert.equal(Number(answer.headers["content-length"]), answer.body.length, name);
    assert.ok(decode[coding](answer.body).equals(wasm), `${name}: the file itself`);
    if (coding !== "identity") assert.ok(answer.body.length < wasm.length * 0.6, `${name}: ${answer.body.length} bytes`);
    assert.ok((tags.get(coding) ?? answer.headers.etag) === answer.headers.etag, `${name}: one tag for one coding`);
    tags.set(coding, answer.headers.etag);
  }
  assert.equal(new Set(tags.values()).size, 3, "a tag of its own for each coding");
  const refused = await get(server.url + "zelqorin.wasm", { "Accept-Encoding": "identity;q=0" });
  assert.equal(refused.status, 406, "nothing left to send when the file as it is is refused too");

  // A copy still current costs no body; the tag of another coding's copy is not current.
  const gzipTag = tags.get("gzip");
  for (const [name, accept, match, status] of [
    ["the tag", "gzip", gzipTag, 304], ["the tag, weakly", "gzip", `W/${gzipTag}`, 304],
    ["the tag among others", "gzip", `"0", ${gzipTag}`, 304], ["any tag", "gzip", "*", 304],
    ["another coding's tag", "br", gzipTag, 200], ["another file's tag", "gzip", '"0"', 200]]) {
    const answer = await get(server.url + "zelqorin.wasm", { "Accept-Encoding": accept, "If-None-Match": match });
    assert.equal(answer.status, status, name);
    assert.equal(answer.headers.vary, "Accept-Encoding", name);
    if (status === 304) assert.deepEqual([answer.body.length, answer.headers.etag], [0, gzipTag], name);
  }

  // A compressed format goes as it is, the same to every browser.
  const face = await get(server.url + "fonts/zelqorin-gothic.woff2", { "Accept-Encoding": "br, gzip" });
  assert.deepEqual([face.status, face.headers["content-encoding"], face.headers.vary], [200, undefined, undefined]);
  await server.stop();
});

test("the build's compressed copies are the files themselves, the same from every build, and the service worker keeps none", () => {
  const listed = JSON.parse(readFileSync(path.join(site, "sw.js"), "utf8").match(/const files = (\[.*\]);/)[1]);
  assert.ok(listed.includes("zelqorin.wasm"));
  assert.deepEqual(listed.filter((file) => /\.(br|gz)$/.test(file)), []);
  const copies = readdirSync(site, { recursive: true }).filter((file) => /\.(br|gz)$/.test(file));
  assert.ok(copies.includes("index.html.br") && copies.includes("zelqorin.wasm.gz"));
  for (const copy of copies) {
    const body = readFileSync(path.join(site, copy));
    const original = readFileSync(path.join(site, copy.slice(0, -3)));
    assert.ok(listed.includes(copy.slice(0, -3)) || copy.startsWith("sw.js"), `${copy} is of a file the page has`);
    assert.ok((copy.endsWith(".br") ? brotliDecompressSync : gunzipSync)(body).equals(original), copy);
    // gzip's header: no time (bytes 4 to 7) and no name (flag 8).
    if (copy.endsWith(".gz")) assert.deepEqual([body.readUInt32LE(4), body[3] & 8], [0, 0], copy);
  }
});
