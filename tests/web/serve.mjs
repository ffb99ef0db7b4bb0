// A folder served on a free port of 127.0.0.1, for the browser stories and measurements.
import { createServer } from 'node:http';
import { readFileSync, existsSync, statSync } from 'node:fs';
import { join, extname } from 'node:path';

const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
                 '.wasm': 'application/wasm', '.png': 'image/png', '.ico': 'image/x-icon',
                 '.webmanifest': 'application/manifest+json' };

// Resolves to { url, close(), offline(bool), replace(name, bytes), missing, served }: offline
// the server drops every connection (as a network that is gone); `replace` serves other bytes
// for a file (a new build of it); `missing` lists what was asked for and not there, `served`
// every name asked for.
export async function serveFolder(folder) {
  let offline = false;
  const replaced = new Map(), missing = [], served = [];
  const sockets = new Set();
  const server = createServer((request, response) => {
    if (offline) {
      request.socket.destroy();
      return;
    }
    const name = new URL(request.url, 'http://x').pathname.replace(/\/$/, '/index.html');
    const path = join(folder, name);
    served.push(name);
    if (!replaced.has(name) && (name.includes('..') || !existsSync(path) || !statSync(path).isFile())) {
      missing.push(name);
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': kTypes[extname(path)] || 'application/octet-stream' });
    response.end(replaced.get(name) || readFileSync(path));
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => server.close(),
    offline(on) {
      offline = on;
      if (on) for (const socket of sockets) socket.destroy();  // kept-alive ones too
    },
    replace: (name, bytes) => replaced.set('/' + name, bytes),
    missing,
    served,
  };
}
