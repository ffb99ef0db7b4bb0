// The page around the program: its two picture areas (the program's canvas and the help
// screen over it), the events the web host takes (src/hosts/web_host.cpp), the file panel,
// and one running copy per browser.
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

  const kMove = 1, kDown = 2, kUp = 3, kKey = 4, kClose = 5, kBlur = 6, kResize = 7;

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
      s.canvas.focus();
      s.canvas.setPointerCapture(e.pointerId);
      pointer(index, kDown, e);
      e.preventDefault();
    });
    s.canvas.addEventListener('pointerup', (e) => pointer(index, kUp, e));
    // A press the browser took over (a touch turned into a gesture) leaves no button held.
    s.canvas.addEventListener('pointercancel', () => queue(index, { type: kBlur }));
    s.canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  });

  function modifiers(e) {
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0);
  }

  document.addEventListener('keydown', (e) => {
    if (!running) return;
    const target = e.target;
    // The panel's buttons and links keep their own keys.
    if (target && target.closest && target.closest('#panel')) return;
    // Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z undo and redo in the program: the page has nothing else
    // to undo.
    const undoKey = e.ctrlKey && !e.altKey && !e.metaKey && /^[zZyY]$/.test(e.key);
    const browserKey = e.key === 'F5' || e.key === 'F11' || e.key === 'F12' ||
                       (!undoKey && (e.ctrlKey || e.metaKey) && !e.altKey);
    if (browserKey) return;
    e.preventDefault();
    queue(active(), { type: kKey, key: e.key, modifiers: modifiers(e) });
  });
  window.addEventListener('blur', () => surfaces.forEach((s, i) => queue(i, { type: kBlur })));
  window.addEventListener('resize', () => surfaces.forEach((s, i) => queue(i, { type: kResize })));
  document.getElementById('help-close').addEventListener('click', () => queue(1, { type: kClose }));

  // The window's close button asks first only where the program has unsaved changes (its
  // title carries a *). What was drawn is in the working file either way.
  window.addEventListener('beforeunload', (e) => {
    if (running && document.title.includes('*')) {
      e.preventDefault();
      e.returnValue = '';
    }
  });

  // A closing tab is a request to end, as logging out is on the desktop: the program, woken
  // from its wait, writes the record it holds and ends, and the working file is stored at
  // once. (A program busy with long work when the tab closes keeps all but that record.)
  let closing = false;
  window.addEventListener('pagehide', (e) => {
    if (!running || e.persisted) return;
    closing = true;
    Module._pb_web_note_termination();
    for (const s of surfaces) if (s.waiter) s.waiter();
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
      s.canvas.focus();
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
        surfaces[0].canvas.focus();
      } else {
        s.canvas.classList.add('ended');
      }
    },
    // The room for the picture, in device pixels.
    area(index) {
      const box = surfaces[index].box, ratio = window.devicePixelRatio || 1;
      return { w: Math.floor(box.clientWidth * ratio), h: Math.floor(box.clientHeight * ratio) };
    },
    show(index, rgba, w, h, shownW, shownH) {
      const s = surfaces[index], ratio = window.devicePixelRatio || 1;
      if (s.canvas.width !== w || s.canvas.height !== h) {
        s.canvas.width = w;
        s.canvas.height = h;
      }
      s.context.putImageData(new ImageData(rgba, w, h), 0, 0);
      // For the measurements: when the first picture (the title screen) was shown.
      if (window.plotterbenchFirstPicture === undefined) window.plotterbenchFirstPicture = performance.now();
      s.canvas.style.width = shownW / ratio + 'px';
      s.canvas.style.height = shownH / ratio + 'px';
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
    isRunning() {
      return running;
    },
    started() {
      running = true;
      statusLine.className = '';
      statusLine.textContent = 'Running. Files are kept in this browser.';
    },
    ended(status) {
      running = false;
      if (closing) {
        Module.folder.keepNow(['BWCO_SYS.BW1', 'BWCO_SYS.LCK']);
        return;
      }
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
      if (!confirm('Delete ' + file.name + ' from this browser?' + note)) return;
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
});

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
