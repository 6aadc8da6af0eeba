// A static file server for the browser build, on 127.0.0.1 only:
//   node scripts/web/serve.js FOLDER [PORT] [--checks]
// PORT 0 (or none) picks a free port. Prints "serving http://127.0.0.1:PORT/" once
// it listens. Only GET and HEAD of files inside FOLDER are answered. --checks adds the
// /check/ answers that tests/web/HttpClientPage.cpp expects (statuses, sizes, a
// redirect to plain http, a server that never answers).
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const root = fs.realpathSync(process.argv[2] || '.');
const port = Number(process.argv[3] || 0);
const checks = process.argv.includes('--checks');

function answerCheck(name, response) {
  const send = (status, body, headers = {}) => {
    response.writeHead(status, Object.assign({ 'Cache-Control': 'no-store' }, headers));
    response.end(body);
  };
  switch (name) {
    case '/check/ok': return send(200, 'twinfall ok', { 'Content-Length': 11 }), true;
    case '/check/status': return send(500, 'down'), true;
    case '/check/big': return send(200, 'x'.repeat(2000), { 'Content-Length': 2000 }), true;
    case '/check/exact': return send(200, 'x'.repeat(1000), { 'Content-Length': 1000 }), true;
    case '/check/big-chunked':
      response.writeHead(200, { 'Cache-Control': 'no-store' });
      for (let i = 0; i < 20; i++) response.write('x'.repeat(100));
      response.end();
      return true;
    case '/check/redirect':
      return send(302, '', { Location: 'http://127.0.0.1:' + server.address().port + '/check/ok' }), true;
    case '/check/hang':
      setTimeout(() => response.destroy(), 70000).unref();
      return true;
    default: return false;
  }
}
const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.json': 'application/json',
};

const server = http.createServer((request, response) => {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405).end();
    return;
  }
  let name;
  try {
    name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
  } catch (e) {
    response.writeHead(400).end();
    return;
  }
  if (checks && name.startsWith('/check/') && answerCheck(name, response)) return;
  const file = path.resolve(root, '.' + name);
  if (file !== root && !file.startsWith(root + path.sep)) {
    response.writeHead(403).end();
    return;
  }
  fs.realpath(file, (error, real) => {
    if (error || !(real === root || real.startsWith(root + path.sep))) {
      response.writeHead(404).end();
      return;
    }
    fs.stat(real, (statError, stat) => {
      if (statError || !stat.isFile()) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {
        'Content-Type': TYPES[path.extname(real)] || 'application/octet-stream',
        'Content-Length': stat.size,
        'Cache-Control': 'no-store',
        // Cross-origin isolation: the game's threads share memory (SharedArrayBuffer).
        'Cross-Origin-Opener-Policy': 'same-origin',
        'Cross-Origin-Embedder-Policy': 'require-corp',
      });
      if (request.method === 'HEAD') response.end();
      else fs.createReadStream(real).pipe(response);
    });
  });
});
server.listen(port, '127.0.0.1', () => {
  console.log('serving http://127.0.0.1:' + server.address().port + '/');
});
