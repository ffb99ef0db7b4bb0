// What the two browser clients (cdp.mjs, bidi.mjs) share.
import { rmSync } from 'node:fs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The end of a browser the stories started: the process, then its fresh profile.
export async function endBrowser(child, profile) {
  child.kill('SIGTERM');
  await new Promise((resolve) => {
    if (child.exitCode !== null) resolve();
    else child.on('exit', resolve);
  });
  // Its helper processes may still write into the profile for a moment.
  for (let tries = 0; ; ++tries) {
    try {
      rmSync(profile, { recursive: true, force: true });
      return;
    } catch (e) {
      if (tries === 30) throw e;
      await sleep(100);
    }
  }
}

// Until the expression is true in the page (`evaluate` asks it); a page being loaded has no
// document to ask for a moment.
export async function waitUntil(evaluate, expression, timeoutMs) {
  const start = Date.now();
  for (;;) {
    if (await evaluate(expression).catch(() => false)) return;
    if (Date.now() - start > timeoutMs) throw new Error('timed out waiting for: ' + expression);
    await sleep(20);
  }
}
