// Serves the web build's page folder (index.html, furrow.js, furrow.wasm, furrow.data) over
// HTTP, gzipped for browsers that take it, as a phone would download it. Used by
// `scripts/play --web` and by the browser smoke test.
//   node serve.js DIR [--host HOST] [--port PORT]
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
};

// Resolves a request path inside `root`; null for anything outside it or not a plain file.
function fileFor(root, url) {
  let name;
  try {
    name = decodeURIComponent(new URL(url, 'http://page').pathname);
  } catch {
    return null;
  }
  if (name.endsWith('/')) name += 'index.html';
  const file = path.resolve(root, '.' + name);
  if (file !== root && !file.startsWith(root + path.sep)) return null;
  try {
    return fs.statSync(file).isFile() ? file : null;
  } catch {
    return null;
  }
}

// Starts serving and resolves to the listening server; port 0 takes a free one.
function serve(dir, { host = '127.0.0.1', port = 0 } = {}) {
  const root = path.resolve(dir);
  const gzipped = new Map();  // file -> { mtimeMs, body }
  const server = http.createServer((request, response) => {
    const file = request.method === 'GET' || request.method === 'HEAD' ? fileFor(root, request.url) : null;
    if (!file) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const headers = {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      // A rebuilt game must reach the phone on its next reload.
      'Cache-Control': 'no-cache',
    };
    let body = fs.readFileSync(file);
    if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      const mtimeMs = fs.statSync(file).mtimeMs;
      let cached = gzipped.get(file);
      if (!cached || cached.mtimeMs !== mtimeMs) {
        cached = { mtimeMs, body: zlib.gzipSync(body, { level: 9 }) };
        gzipped.set(file, cached);
      }
      body = cached.body;
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

function localAddresses() {
  return Object.values(os.networkInterfaces()).flat()
    .filter((a) => a && a.family === 'IPv4' && !a.internal)
    .map((a) => a.address);
}

async function main(args) {
  const dir = args[0];
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
  };
  if (!dir || !fs.existsSync(path.join(dir, 'index.html'))) {
    console.error('usage: node serve.js PAGE_DIR [--host HOST] [--port PORT] (PAGE_DIR holds index.html)');
    process.exit(2);
  }
  const host = option('--host', '127.0.0.1');
  const server = await serve(dir, { host, port: Number(option('--port', '8080')) });
  const port = server.address().port;
  console.log(`Furrow is served at http://localhost:${port}/ (Ctrl+C stops it)`);
  const lan = host === '0.0.0.0' ? localAddresses() : [];
  if (lan.length > 0) {
    console.log('On a phone on the same network, open ' + lan.map((a) => `http://${a}:${port}/`).join(' or ') +
                ' in its browser; turn the phone sideways to play.');
  }
}

module.exports = { serve };
if (require.main === module) {
  main(process.argv.slice(2)).catch((error) => {
    console.error(`serve: ${error.message}`);
    process.exit(1);
  });
}
