// The page around the program: its two picture areas (the program's canvas and the help
// screen over it), the events the web host takes (src/hosts/web_host.cpp), the page's ways of
// going (the work is kept on each), touch, the file panel, and one running copy per browser.
'use strict';

const PlotterbenchPage = (function () {
  const surfaces = [
    { canvas: document.getElementById('canvas'), box: document.getElementById('screen') },
    { canvas: document.getElementById('help-canvas'), box: document.getElementById('help') },
  ];
  for (const s of surfaces) {
    s.queue = [];
    s.waiter = null;
    s.open = false;
    s.context = s.canvas.getContext('2d');
  }
  let running = false;
  let shownHelp = false;
  const statusLine = document.getElementById('status');
  const typing = document.getElementById('typing');
  const entryKeys = document.getElementById('entry-keys');
  // Until the first key the program shows its title screen, which goes on at any key.
  let titleShown = true;
  let lastPointerType = 'mouse';
  let waitsForKeys = 0;
  const turns = [];
  const turnChannel = new MessageChannel();
  turnChannel.port1.onmessage = () => turns.shift()();

  // The surface that takes keys: the help screen while it is up.
  function active() {
    return shownHelp ? 1 : 0;
  }

  function queue(index, event) {
    const s = surfaces[index];
    if (!s.open) return;
    s.queue.push(event);
    if (s.waiter) {
      const wake = s.waiter;
      s.waiter = null;
      wake();
    }
  }

  const kMove = 1, kDown = 2, kUp = 3, kKey = 4, kClose = 5, kBlur = 6, kResize = 7, kWheel = 8;

  function queueKey(key, modifiers = 0) {
    titleShown = false;
    queue(active(), { type: kKey, key, modifiers });
  }

  // Where the program only takes keys (its title, the exit screen in text mode, 80x25), a tap
  // is the key a touch screen does not have.
  function tapIsKey(index) {
    const c = surfaces[index].canvas;
    return index === 0 && (titleShown || c.width / c.height > 1.5);
  }

  function pointer(index, type, e) {
    const c = surfaces[index].canvas;
    const button = e.button === 0 ? 1 : e.button === 2 ? 2 : 0;
    queue(index, { type, x: e.offsetX, y: e.offsetY, shownW: c.clientWidth,
                   shownH: c.clientHeight, button });
  }

  surfaces.forEach((s, index) => {
    s.canvas.addEventListener('pointermove', (e) => {
      // Moves that arrived together are all delivered: a quick drag draws what it crossed.
      const moves = e.getCoalescedEvents ? e.getCoalescedEvents() : [];
      if (moves.length > 1) moves.forEach((m) => pointer(index, kMove, m));
      else pointer(index, kMove, e);
    });
    s.canvas.addEventListener('pointerdown', (e) => {
      lastPointerType = e.pointerType || 'mouse';
      e.preventDefault();
      if (lastPointerType !== 'mouse' && tapIsKey(index)) {
        queueKey(' ');
        return;
      }
      if (document.activeElement !== typing) s.canvas.focus();
      s.canvas.setPointerCapture(e.pointerId);
      pointer(index, kDown, e);
    });
    s.canvas.addEventListener('pointerup', (e) => pointer(index, kUp, e));
    // A press the browser took over (a touch turned into a gesture) leaves no button held.
    s.canvas.addEventListener('pointercancel', () => queue(index, { type: kBlur }));
    s.canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    // While the magnifier shows, the wheel over the canvas is the program's (its enlargement);
    // otherwise the page's.
    s.canvas.addEventListener('wheel', (e) => {
      const c = s.canvas, box = s.magnifier;
      if (!box || !box.w || !c.clientWidth) return;
      e.preventDefault();
      const steps = e.deltaY < 0 ? 1 : e.deltaY > 0 ? -1 : 0;
      queue(index, { type: kWheel, x: e.offsetX, y: e.offsetY, shownW: c.clientWidth,
                     shownH: c.clientHeight, button: steps });
    }, { passive: false });
  });

  function modifiers(e) {
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0);
  }

  // The keys a button or a link of the panel uses itself while it has the focus.
  const kControlKeys = ['Enter', ' ', 'Tab'];

  document.addEventListener('keydown', (e) => {
    if (!running) return;
    const target = e.target;
    const inPanel = target && target.closest && target.closest('#panel, #help-close');
    if (inPanel && kControlKeys.includes(e.key)) return;
    // Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z undo and redo in the program: the page has nothing else
    // to undo.
    const undoKey = e.ctrlKey && !e.altKey && !e.metaKey && /^[zZyY]$/.test(e.key);
    const browserKey = e.key === 'F5' || e.key === 'F11' || e.key === 'F12' ||
                       (!undoKey && (e.ctrlKey || e.metaKey) && !e.altKey);
    if (browserKey) return;
    // An on-screen keyboard's characters come as text into the typing field (below).
    if (e.isComposing || e.key === 'Unidentified' || e.key === 'Process') return;
    e.preventDefault();
    if (inPanel) focusProgram();
    window.plotterbenchKeyAt = e.timeStamp;  // for the measurements
    queueKey(e.key, modifiers(e));
  });

  // The typing field: what an on-screen keyboard types, one key a character.
  typing.addEventListener('beforeinput', (e) => {
    const named = { deleteContentBackward: 'Backspace', insertLineBreak: 'Enter',
                    insertParagraph: 'Enter' }[e.inputType];
    if (!named) return;
    e.preventDefault();
    queueKey(named);
  });
  typing.addEventListener('input', () => {
    for (const c of typing.value) queueKey(c);
    typing.value = '';
  });
  // The keys an on-screen keyboard lacks, beside the picture while an entry waits.
  for (const button of entryKeys.querySelectorAll('button')) {
    button.addEventListener('pointerdown', (e) => e.preventDefault());  // the field keeps the focus
    button.addEventListener('click', () => {
      queueKey(button.dataset.key);
      typing.focus();
    });
  }
  // A long press brings no menu over the picture.
  document.getElementById('screen').addEventListener('contextmenu', (e) => e.preventDefault());

  function focusProgram() {
    if (!running) return;
    if (!entryKeys.hidden) typing.focus();
    else surfaces[active()].canvas.focus();
  }
  window.addEventListener('blur', () => surfaces.forEach((s, i) => queue(i, { type: kBlur })));
  window.addEventListener('resize', () => surfaces.forEach((s, i) => queue(i, { type: kResize })));
  document.getElementById('help-close').addEventListener('click', () => queue(1, { type: kClose }));

  function wakeProgram() {
    for (const s of surfaces) {
      const wake = s.waiter;
      s.waiter = null;
      if (wake) wake();
    }
  }

  // The work is kept on every way a page goes. Hidden, it may be ended without another
  // event (a phone's browser does so): the program writes the record it holds at once and
  // goes on, and the folder is stored.
  function keepWork() {
    if (!running) return;
    Module._pb_web_keep_work();
    // The page has lost the focus too: the event wakes the program for a pass of its loop.
    surfaces.forEach((s, i) => queue(i, { type: kBlur }));
  }
  document.addEventListener('visibilitychange', () => {
    const hidden = document.visibilityState === 'hidden';
    if (running) Module.folder.hidden(hidden);
    if (hidden) keepWork();
  });

  // Leaving asks first where the program has unsaved changes (its title carries a *, named or
  // not); the work is kept before the question either way.
  window.addEventListener('beforeunload', (e) => {
    keepWork();
    if (running && document.title.includes('*')) {
      e.preventDefault();
      e.returnValue = '';
    }
  });

  // A closing tab, a reload, Back: a request to end, as logging out is on the desktop. The
  // program, woken from its wait, writes the record it holds and ends; what the browser's
  // storage does not hold yet goes to the folder's journal at once, with each change after.
  // (A program busy with long work then keeps all but that record.)
  // A page kept for Back and Forward is started again when it is shown again.
  let closing = false;
  window.addEventListener('pagehide', () => {
    if (!running) return;
    closing = true;
    statusLine.textContent = 'Plotterbench has ended with the page.';
    Module.folder.closing();
    Module._pb_web_note_termination();
    wakeProgram();
  });
  window.addEventListener('pageshow', (e) => {
    if (!e.persisted || !closing) return;
    // The program may have been busy when the page went: it ends now, then the folder is
    // stored and the page starts afresh.
    wakeProgram();
    const restart = () => {
      if (running) setTimeout(restart, 20);
      else Module.folder.flush().then(() => location.reload());
    };
    restart();
  });

  return {
    open(index) {
      const s = surfaces[index];
      s.open = true;
      s.queue = [];
      if (index === 1) {
        shownHelp = true;
        s.box.hidden = false;
      }
      s.canvas.classList.remove('ended');
      focusProgram();
    },
    close(index) {
      const s = surfaces[index];
      s.open = false;
      s.queue = [];
      if (s.waiter) s.waiter();
      s.waiter = null;
      if (index === 1) {
        shownHelp = false;
        s.box.hidden = true;
        focusProgram();
      } else {
        s.canvas.classList.add('ended');
      }
    },
    // The room for the picture, in device pixels.
    area(index) {
      const box = surfaces[index].box, ratio = window.devicePixelRatio || 1;
      return { w: Math.floor(box.clientWidth * ratio), h: Math.floor(box.clientHeight * ratio) };
    },
    // The canvas's pixels where they changed: `rects` holds x, y, w, h of each, and last the
    // magnifier's box (empty when it is not shown).
    show(index, rgba, w, h, shownW, shownH, rects) {
      const s = surfaces[index], ratio = window.devicePixelRatio || 1;
      const resized = s.canvas.width !== w || s.canvas.height !== h;
      if (resized) {
        s.canvas.width = w;
        s.canvas.height = h;
      }
      const image = new ImageData(rgba, w, h);
      const count = rects.length / 4 - 1;
      for (let i = 0; i < count; ++i) {
        const [x, y, rw, rh] = rects.slice(i * 4, i * 4 + 4);
        if (resized) break;
        s.context.putImageData(image, 0, 0, x, y, rw, rh);
      }
      if (resized) s.context.putImageData(image, 0, 0);
      const box = rects.slice(count * 4);
      s.magnifier = { x: box[0], y: box[1], w: box[2], h: box[3] };
      // For the measurements: when the first picture (the title screen) was shown.
      if (window.plotterbenchFirstPicture === undefined) window.plotterbenchFirstPicture = performance.now();
      s.canvas.style.width = shownW / ratio + 'px';
      s.canvas.style.height = shownH / ratio + 'px';
    },
    // Long work that reads no input still lets the page draw and answer this often (ms). The
    // program reads it again after every turn and every wait, so a story may shorten it.
    turnInterval: 50,
    // The browser's turn amid long work: what is queued before (events, drawing) runs, and
    // the work goes on at once, without the wait a timer has when it is set again and again.
    turn() {
      return new Promise((resolve) => {
        turns.push(resolve);
        turnChannel.port2.postMessage(0);
      });
    },
    // The program sleeps, waiting for input, with everything sent to where it waits taken.
    idle() {
      return surfaces.some((s) => s.waiter !== null && !s.queue.length);
    },
    takeEvent(index) {
      return surfaces[index].queue.shift() || null;
    },
    waitForEvent(index, timeoutMs) {
      const s = surfaces[index];
      if (s.queue.length) return Promise.resolve();
      window.plotterbenchWaitingSince = performance.now();  // for the measurements
      return new Promise((resolve) => {
        const timer = setTimeout(() => {
          s.waiter = null;
          resolve();
        }, timeoutMs);
        s.waiter = () => {
          clearTimeout(timer);
          resolve();
        };
      });
    },
    terminal(text) {
      document.getElementById('terminal').textContent += text;
    },
    setTitle(title) {
      document.title = title;
    },
    // The program waits for keys alone (an entry, a question): the typing field takes the
    // focus (bringing up an on-screen keyboard), and on a touch screen the keys it lacks
    // come beside the picture.
    awaitKeys(index, waiting) {
      waitsForKeys = Math.max(0, waitsForKeys + (waiting ? 1 : -1));  // a question in an entry
      waiting = waitsForKeys > 0;
      entryKeys.hidden = !waiting || lastPointerType === 'mouse';
      if (waiting) {
        typing.value = '';
        typing.focus();
      } else if (document.activeElement === typing) {
        typing.blur();
        surfaces[index].canvas.focus();
      }
    },
    focusProgram,
    isRunning() {
      return running;
    },
    started() {
      running = true;
      const inMemory = Module.folder.inMemory();
      statusLine.className = inMemory ? 'warning' : '';
      statusLine.textContent = inMemory
        ? 'Running, but files are not kept: this browser gives the page no storage ' +
          '(IndexedDB). Download the files you want to keep before leaving.'
        : 'Running. Files are kept in this browser.';
    },
    ended(status) {
      running = false;
      entryKeys.hidden = true;
      if (closing) return;  // what the end wrote is in the journal
      // The picture goes: nothing answers on it any more.
      surfaces[0].canvas.hidden = true;
      document.getElementById('ended').hidden = false;
      document.getElementById('start-again').focus();
      Module.folder.flush().then((failure) => {
        refreshFiles();
        statusLine.textContent = failure
          ? 'Plotterbench has ended, but the browser did not keep the last changes: ' + failure
          : 'Plotterbench has ended. Reload the page to start it again.';
        statusLine.className = failure ? 'warning' : '';
        window.plotterbenchEnded = status;
      });
    },
  };
})();

// --- The file panel ------------------------------------------------------------------------
const kProgramFiles = ['BWCO_SYS.BW1', 'BWCO_SYS.LCK'];

function showFilesMessage(text, warning) {
  const line = document.getElementById('files-message');
  line.textContent = text;
  line.className = warning ? 'warning' : '';
}

function refreshFiles() {
  const list = document.getElementById('files');
  if (!Module.folder) return;
  const files = Module.folder.list().filter((f) => f.name !== 'BWCO_SYS.LCK' &&
                                                   !f.name.startsWith('.upload-'));
  // READY.BAS first: it is what MAKE was for.
  files.sort((a, b) => (b.name === 'READY.BAS') - (a.name === 'READY.BAS') ||
                       (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
  list.replaceChildren(...files.map((file) => {
    const item = document.createElement('li');
    const link = document.createElement('a');
    link.textContent = file.name;
    link.download = file.name;
    link.href = '#';
    // The file as it is at the moment of the click.
    link.addEventListener('click', (e) => {
      let bytes;
      try {
        bytes = Module.folder.read(file.name);
      } catch (err) {
        e.preventDefault();
        showFilesMessage(file.name + ' is no longer in the folder.', true);
        refreshFiles();
        return;
      }
      link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
      setTimeout(PlotterbenchPage.focusProgram, 0);  // after the browser has taken the click
    });
    const size = document.createElement('span');
    size.className = 'size';
    size.textContent = file.size + ' B';
    const remove = document.createElement('button');
    remove.type = 'button';
    remove.textContent = 'Delete';
    remove.title = 'Delete ' + file.name;
    remove.addEventListener('click', () => {
      const note = file.name === 'BWCO_SYS.BW1'
        ? '\n\nIt is the working file: what was drawn since the last save.' : '';
      const sure = confirm('Delete ' + file.name + ' from this browser?' + note);
      PlotterbenchPage.focusProgram();
      if (!sure) return;
      try {
        Module.folder.remove(file.name);
        showFilesMessage(file.name + ' deleted.');
      } catch (e) {
        showFilesMessage('Could not delete ' + file.name + ': ' + e, true);
      }
      refreshFiles();
    });
    item.append(link, size, remove);
    return item;
  }));
  if (!files.length) {
    const item = document.createElement('li');
    item.textContent = '(no files yet)';
    list.append(item);
  }
}

document.getElementById('upload').addEventListener('change', async (e) => {
  const input = e.target;
  const done = [];
  for (const file of input.files) {
    // The program's names are upper case: it types them so.
    const name = file.name.toUpperCase();
    if (kProgramFiles.includes(name) || name.startsWith('.') || name.includes('/')) {
      showFilesMessage(name + ' is a name of the program\'s own; not uploaded.', true);
      continue;
    }
    if (Module.folder.exists(name) && !confirm(name + ' exists. Replace it?')) continue;
    try {
      Module.folder.write(name, new Uint8Array(await file.arrayBuffer()));
      done.push(name);
    } catch (err) {
      showFilesMessage('Could not upload ' + name + ': ' + err, true);
    }
  }
  input.value = '';
  if (done.length) showFilesMessage('Uploaded: ' + done.join(', ') + '. OPEN them by name.');
  refreshFiles();
  PlotterbenchPage.focusProgram();
});
document.getElementById('upload').addEventListener('cancel', () => PlotterbenchPage.focusProgram());

// In a narrow window the panel folds into its bar; the Files button opens and closes it.
document.getElementById('files-toggle').addEventListener('click', (e) => {
  const open = document.body.classList.toggle('files-open');
  e.currentTarget.setAttribute('aria-expanded', String(open));
  if (!open) PlotterbenchPage.focusProgram();
});
document.getElementById('start-again').addEventListener('click', () => location.reload());

// --- Start: one running copy per browser ----------------------------------------------------
var Module = {
  canvas: document.getElementById('canvas'),
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  onRuntimeInitialized() {
    const warn = (failure) => {
      const status = document.getElementById('status');
      status.textContent = 'The browser does not keep the files: ' + failure;
      status.className = 'warning';
    };
    Module.folder.onWriteBack((failure) => {
      refreshFiles();
      if (failure) warn(failure);
      else if (PlotterbenchPage.isRunning()) PlotterbenchPage.started();  // kept again
    });
    refreshFiles();
    PlotterbenchPage.started();
    // The folder could not be read from the browser's storage.
    if (Module.folder.failure()) warn(Module.folder.failure());
  },
  onAbort(what) {
    const status = document.getElementById('status');
    status.textContent = 'Plotterbench stopped with an error: ' + what;
    status.className = 'warning';
  },
};

function startProgram() {
  const script = document.createElement('script');
  script.src = 'plotterbench.js';
  document.body.append(script);
}

// As on the desktop a second copy in one folder is refused: the folder is this browser's.
function refuseSecondCopy() {
  const refusal = document.getElementById('refusal');
  refusal.textContent = 'ERROR: Plotterbench is already running in this folder. ' +
    'It is open in another tab or window of this browser: use that one, or close it and ' +
    'reload this page.';
  refusal.hidden = false;
  document.getElementById('canvas').hidden = true;
  document.body.classList.add('refused');
  const status = document.getElementById('status');
  status.textContent = 'Not started: already running in another tab.';
  status.className = 'warning';
  window.plotterbenchRefused = true;
}

if (navigator.locks) {
  navigator.locks.request('plotterbench-folder', { ifAvailable: true }, (lock) => {
    if (!lock) {
      refuseSecondCopy();
      return;
    }
    startProgram();
    return new Promise(() => {});  // held while the page lives
  });
} else if (typeof BroadcastChannel === 'function') {
  // Without locks: a running copy answers a newcomer's call.
  const channel = new BroadcastChannel('plotterbench-folder');
  let answered = false;
  channel.onmessage = (e) => {
    if (e.data === 'running') answered = true;
    else if (e.data === 'anyone' && PlotterbenchPage.running) channel.postMessage('running');
  };
  channel.postMessage('anyone');
  setTimeout(() => {
    if (answered) {
      refuseSecondCopy();
    } else {
      PlotterbenchPage.running = true;
      startProgram();
    }
  }, 300);
} else {
  startProgram();
}
