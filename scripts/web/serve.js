// A static file server for the browser build, on 127.0.0.1 only:
//   node scripts/web/serve.js FOLDER [PORT]
// PORT 0 (or none) picks a free port. Prints "serving http://127.0.0.1:PORT/" once
// it listens. Only GET and HEAD of files inside FOLDER are answered.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const root = fs.realpathSync(process.argv[2] || '.');
const port = Number(process.argv[3] || 0);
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
      });
      if (request.method === 'HEAD') response.end();
      else fs.createReadStream(real).pipe(response);
    });
  });
});
server.listen(port, '127.0.0.1', () => {
  console.log('serving http://127.0.0.1:' + server.address().port + '/');
});
