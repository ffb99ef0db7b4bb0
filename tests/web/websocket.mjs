// The WebSocket the browser clients speak through: Debian's node-ws (found through
// NODE_PATH=/usr/share/nodejs), which Node 18 and every later Node take alike. Node's own
// WebSocket needs a flag on 20 and is missing on 18.
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);

function load() {
  try {
    return require('ws');
  } catch (error) {
    throw new Error('no WebSocket module: install the Debian package node-ws and run with ' +
                    'NODE_PATH=/usr/share/nodejs (' + error.message + ')');
  }
}

export const WebSocket = load();
