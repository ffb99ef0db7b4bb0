// The page around the program: its two picture areas (the program's canvas and the help
// screen over it), the events the web host takes (src/hosts/web_host.cpp), the page's ways of
// going (the work is kept on each), touch and its pinch, the keys between the canvas and the
// panel, the file panel, one running copy per browser, and the service worker that keeps the
// page's files for a visit without the network.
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
  let programTitle = document.title;
  // The program's title; where the folder holds anything in memory only, marked as unsaved
  // changes are (the desktop's *), so that leaving asks first.
  function showTitle() {
    let title = programTitle;
    const unkept = running && Module.folder && Module.folder.unkept();
    if (unkept && !title.includes('*'))
      title = title.includes(' \u2014 ') ? title.replace(' \u2014 ', ' \u2014 *') : title + ' \u2014 *';
    if (document.title !== title) document.title = title;
  }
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
    // Shift goes with the pointer as with a key: it holds a line level, upright or at 45°.
    queue(index, { type, x: e.offsetX, y: e.offsetY, shownW: c.clientWidth,
                   shownH: c.clientHeight, button, modifiers: modifiers(e) });
  }

  // Two fingers on the picture pinch to enlarge it and move it about (a phone's screen is
  // small for the picture's controls); one finger taps and draws as the mouse does. A finger's
  // press waits a moment (or until it moves or lifts) for a second one: a pinch begun sends
  // the program nothing, and lasts until the last finger lifts. The fingers' places come from
  // the touch events, which every browser gives for each finger.
  const kSecondFingerMs = 120, kStillPx = 6, kMostEnlarged = 6;
  const touching = new Set();  // the pointerIds of fingers down on the picture
  let heldPress = null;        // a finger's press not yet sent: { id, index, at, client, timer }
  let pressSent = false;       // a finger's press went to the program
  let pinch = null;            // the pinch under way: where it began
  const zoom = { scale: 1, x: 0, y: 0 };
  function showZoom() {
    const c = surfaces[0].canvas;
    c.style.transform = zoom.scale === 1 ? '' : `translate(${zoom.x}px, ${zoom.y}px) scale(${zoom.scale})`;
  }
  function resetZoom() {
    zoom.scale = 1;
    zoom.x = zoom.y = 0;
    showZoom();
  }
  function sendHeldPress() {
    if (!heldPress) return;
    clearTimeout(heldPress.timer);
    const { index, at } = heldPress;
    heldPress = null;
    pressSent = true;
    pointer(index, kMove, at);
    pointer(index, kDown, at);
  }
  // Two fingers (touches) in the window's coordinates, and the canvas's place before its
  // enlargement.
  function pinchState(touches) {
    const [a, b] = touches;
    const c = surfaces[0].canvas, box = surfaces[0].box.getBoundingClientRect();
    return { distance: Math.hypot(a.clientX - b.clientX, a.clientY - b.clientY) || 1,
             mid: [(a.clientX + b.clientX) / 2, (a.clientY + b.clientY) / 2],
             origin: [box.left + c.offsetLeft, box.top + c.offsetTop],
             scale: zoom.scale, x: zoom.x, y: zoom.y };
  }
  function beginPinch(touches) {
    if (!pinch) {
      // The first finger's press, if it went out already, is let go unclicked.
      if (heldPress) clearTimeout(heldPress.timer);
      else if (pressSent) queue(0, { type: kBlur });
      heldPress = null;
      pressSent = false;
    }
    pinch = touches && touches.length >= 2 ? pinchState(touches) : pinch || {};
  }
  function pinchMoved(touches) {
    if (!pinch || pinch.distance === undefined || touches.length < 2) return;
    const now = pinchState(touches), from = pinch;
    const scale = Math.min(kMostEnlarged, Math.max(1, from.scale * now.distance / from.distance));
    // The picture's point that was under the fingers' middle stays under it.
    const px = (from.mid[0] - from.origin[0] - from.x) / from.scale;
    const py = (from.mid[1] - from.origin[1] - from.y) / from.scale;
    zoom.scale = scale;
    zoom.x = scale === 1 ? 0 : now.mid[0] - now.origin[0] - scale * px;
    zoom.y = scale === 1 ? 0 : now.mid[1] - now.origin[1] - scale * py;
    showZoom();
  }
  window.plotterbenchZoom = zoom;  // for the story
  const canvas = surfaces[0].canvas;
  canvas.addEventListener('touchstart', (e) => {
    if (e.touches.length >= 2) beginPinch(e.touches);
  });
  canvas.addEventListener('touchmove', (e) => {
    if (pinch) {
      e.preventDefault();
      pinchMoved(e.touches);
    }
  }, { passive: false });
  const touchEnded = (e) => {
    if (!pinch) return;
    if (!e.touches.length) pinch = null;
    else if (e.touches.length >= 2) pinch = pinchState(e.touches);  // the fingers left go on
    else pinch.distance = undefined;  // one finger left: it moves nothing until a second comes
  };
  canvas.addEventListener('touchend', touchEnded);
  canvas.addEventListener('touchcancel', touchEnded);

  surfaces.forEach((s, index) => {
    const finger = (e) => index === 0 && e.pointerType === 'touch';
    s.canvas.addEventListener('pointermove', (e) => {
      if (finger(e)) {
        if (pinch) return;
        if (heldPress && heldPress.id === e.pointerId &&
            Math.hypot(e.clientX - heldPress.client[0], e.clientY - heldPress.client[1]) < kStillPx) return;
        sendHeldPress();
      }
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
      if (finger(e)) {
        touching.add(e.pointerId);
        if (touching.size >= 2) beginPinch(null);
        if (pinch) return;
        heldPress = { id: e.pointerId, index, at: { offsetX: e.offsetX, offsetY: e.offsetY, button: 0 },
                      client: [e.clientX, e.clientY], timer: setTimeout(sendHeldPress, kSecondFingerMs) };
        return;
      }
      pointer(index, kDown, e);
    });
    s.canvas.addEventListener('pointerup', (e) => {
      if (finger(e)) {
        touching.delete(e.pointerId);
        if (pinch) return;  // the end of a pinch is no release
        sendHeldPress();
        pressSent = false;
      }
      pointer(index, kUp, e);
    });
    // A press the browser took over (a touch turned into a gesture) leaves no button held.
    s.canvas.addEventListener('pointercancel', (e) => {
      touching.delete(e.pointerId);
      if (heldPress && heldPress.id === e.pointerId) clearTimeout(heldPress.timer);
      heldPress = null;
      pressSent = false;
      queue(index, { type: kBlur });
    });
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
  const kControlKeys = ['Enter', ' '];

  // The panel's controls that take the focus, in their order.
  function panelControls() {
    return Array.from(document.querySelectorAll('#panel a[href], #panel button, #help-close'))
      .filter((c) => c.getClientRects().length && !c.disabled);
  }

  // Tab and Shift+Tab go from the program to the panel's first and last control, through the
  // panel, and from its ends back to the program; Esc there (or a click on the picture) gives
  // the keys back to the program as well.
  function tabKey(e, inPanel) {
    const controls = panelControls();
    if (!controls.length) return;
    if (!inPanel) {
      e.preventDefault();
      (e.shiftKey ? controls[controls.length - 1] : controls[0]).focus();
    } else if (e.target === controls[e.shiftKey ? 0 : controls.length - 1]) {
      e.preventDefault();
      focusProgram();
    }
  }

  document.addEventListener('keydown', (e) => {
    if (!running) return;
    const target = e.target;
    const inPanel = target && target.closest && target.closest('#panel, #help-close');
    if (e.key === 'Tab' && !e.ctrlKey && !e.altKey && !e.metaKey) return tabKey(e, inPanel);
    if (inPanel && e.key === 'Escape') {
      e.preventDefault();
      return focusProgram();
    }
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
  // Letting Shift go, with the pointer still, frees the held direction at once.
  document.addEventListener('keyup', (e) => {
    if (running && e.key === 'Shift') queue(active(), { type: kKey, key: e.key, modifiers: modifiers(e) });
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
  window.addEventListener('resize', resetZoom);
  // The picture's room changes with the window, and with the panel's bar (a warning in it
  // grows it): the program places the picture again.
  if (typeof ResizeObserver === 'function') {
    new ResizeObserver(() => surfaces.forEach((s, i) => queue(i, { type: kResize })))
      .observe(document.getElementById('screen'));
  } else {
    window.addEventListener('resize', () => surfaces.forEach((s, i) => queue(i, { type: kResize })));
  }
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

  // Leaving asks first where the program has unsaved changes or the folder holds anything in
  // memory only (the title carries a * for either); the work is kept before the question
  // either way.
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
      if (s.canvas.classList.contains('unplaced')) {
        s.canvas.style.width = shownW / ratio + 'px';
        s.canvas.style.height = shownH / ratio + 'px';
        s.canvas.classList.remove('unplaced');
        if (document.activeElement === document.body) focusProgram();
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
      programTitle = title;
      showTitle();
    },
    showTitle,
    // What the program's screen says (its message lines, its tool and colour), for a screen
    // reader.
    say(text) {
      const spoken = document.getElementById('spoken');
      if (spoken.textContent !== text) spoken.textContent = text;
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
      const inMemory = Module.folder.inMemory(), failure = Module.folder.failure();
      statusLine.className = inMemory ? 'warning' : '';
      statusLine.textContent = !inMemory ? 'Running. Files are kept in this browser.'
        : 'Running, but files are not kept: ' + (failure
          ? 'the browser refused its storage (' + failure + ').'
          : 'this browser gives the page no storage (IndexedDB).') +
          ' Download the files you want to keep before leaving.';
      showTitle();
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
const kProgramFiles = { 'BWCO_SYS.BW1': 'the program\'s working file',
                        'BWCO_SYS.LCK': 'the lock the program keeps beside its working file' };

function showFilesMessage(text, warning) {
  const line = document.getElementById('files-message');
  line.textContent = text;
  line.className = warning ? 'warning' : '';
}

// Each file's download link carries its bytes as a blob: address ("Save link as" works too);
// the address is made again only for a file that changed.
const downloads = new Map();  // name -> { time, size, url }
function downloadAddress(file) {
  const kept = downloads.get(file.name);
  if (kept && kept.time === file.time && kept.size === file.size) return kept.url;
  if (kept) URL.revokeObjectURL(kept.url);
  const bytes = Module.folder.read(file.name);
  const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  downloads.set(file.name, { time: file.time, size: file.size, url });
  return url;
}

function refreshFiles() {
  const list = document.getElementById('files');
  if (!Module.folder || !Module.folder.list) return;
  const files = Module.folder.list().filter((f) => f.name !== 'BWCO_SYS.LCK');
  // READY.BAS first: it is what MAKE was for.
  files.sort((a, b) => (b.name === 'READY.BAS') - (a.name === 'READY.BAS') ||
                       (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
  for (const name of downloads.keys()) {
    if (files.some((f) => f.name === name)) continue;
    URL.revokeObjectURL(downloads.get(name).url);
    downloads.delete(name);
  }
  list.replaceChildren(...files.map((file) => {
    const item = document.createElement('li');
    const link = document.createElement('a');
    link.textContent = file.name;
    link.download = file.name;
    link.href = downloadAddress(file);
    // The file as it is at the moment of the click.
    link.addEventListener('click', (e) => {
      const now = Module.folder.list().find((f) => f.name === file.name);
      if (!now) {
        e.preventDefault();
        showFilesMessage(file.name + ' is no longer in the folder.', true);
        refreshFiles();
        return;
      }
      link.href = downloadAddress(now);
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

// --- Uploads: each under a name that the program's name entry can type ----------------------
// The entry takes 35 characters and types them in upper case; here a name keeps to the
// letters, digits and signs of every keyboard: accents go, anything else (a blank, a slash, a
// letter of another alphabet) becomes _, and no name starts with a dot.
const kNameLength = 35;
function typeableName(original) {
  let name = original.normalize('NFKD').replace(/[\u0300-\u036f]/g, '').toUpperCase()
    .replace(/[^A-Z0-9!#$%&'()+,\-.;=@[\]^_`{}~]+/g, '_').replace(/^\.+/, '');
  if (name.length > kNameLength) name = fitName(name, '');
  return name;
}
// The name cut to the entry's length with `tail` (a number) before its extension, which stays.
function fitName(name, tail) {
  const dot = name.lastIndexOf('.');
  const extension = dot > 0 && name.length - dot <= 4 ? name.slice(dot) : '';
  const stem = name.slice(0, name.length - extension.length);
  return stem.slice(0, kNameLength - extension.length - tail.length) + tail + extension;
}

// Why a name is not taken, or null.
function refusal(original, name) {
  if (!name) return `"${original}" has nothing the name entry can type; not uploaded.`;
  const own = kProgramFiles[name];
  if (own) return `${name} is the name of ${own}; not uploaded.`;
  return null;
}

async function uploadFiles(files) {
  const lines = [];
  let refused = false;
  const taken = new Set();  // the names this upload gave
  for (const file of files) {
    let name = typeableName(file.name);
    const why = refusal(file.name, name);
    if (why) {
      lines.push(why);
      refused = true;
      continue;
    }
    const renamed = name !== file.name.toUpperCase();
    // A name made here never replaces a file: it is numbered instead. A name given as it is
    // replaces one after asking.
    if (taken.has(name) || (renamed && Module.folder.exists(name))) {
      for (let n = 2; taken.has(name) || Module.folder.exists(name) || kProgramFiles[name]; ++n)
        name = fitName(typeableName(file.name), '~' + n);
    } else if (Module.folder.exists(name) && !confirm(name + ' exists. Replace it?')) {
      continue;
    }
    try {
      Module.folder.write(name, new Uint8Array(await file.arrayBuffer()));
      taken.add(name);
      lines.push(`Uploaded as ${name}` + (name === file.name.toUpperCase() ? '.' : ` (from "${file.name}").`));
    } catch (err) {
      lines.push(`Could not upload "${file.name}": ${err}`);
      refused = true;
    }
  }
  if (taken.size) lines.push('OPEN ' + (taken.size > 1 ? 'them' : 'it') + ' by that name.');
  if (lines.length) showFilesMessage(lines.join('\n'), refused);
  refreshFiles();
  PlotterbenchPage.focusProgram();
}

const uploadInput = document.getElementById('upload');
document.getElementById('upload-button').addEventListener('click', () => uploadInput.click());
uploadInput.addEventListener('change', async () => {
  await uploadFiles(Array.from(uploadInput.files));
  uploadInput.value = '';
});
uploadInput.addEventListener('cancel', () => PlotterbenchPage.focusProgram());

// Files dropped anywhere on the page are uploaded as those chosen with the button.
function carriesFiles(e) {
  return e.dataTransfer && Array.from(e.dataTransfer.types || []).includes('Files');
}
document.addEventListener('dragover', (e) => {
  if (!carriesFiles(e) || !PlotterbenchPage.isRunning()) return;
  e.preventDefault();
  e.dataTransfer.dropEffect = 'copy';
  document.body.classList.add('dropping');
});
document.addEventListener('dragleave', (e) => {
  if (!e.relatedTarget) document.body.classList.remove('dropping');
});
document.addEventListener('drop', (e) => {
  document.body.classList.remove('dropping');
  if (!carriesFiles(e)) return;
  e.preventDefault();
  if (PlotterbenchPage.isRunning()) uploadFiles(Array.from(e.dataTransfer.files));
});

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
      status.textContent = 'The browser does not keep the files: ' + failure +
        '. Download the files you want to keep before leaving.';
      status.className = 'warning';
    };
    Module.folder.onWriteBack((failure) => {
      refreshFiles();
      if (failure && !Module.folder.inMemory()) warn(failure);
      else if (PlotterbenchPage.isRunning()) PlotterbenchPage.started();  // kept again
      PlotterbenchPage.showTitle();
    });
    refreshFiles();
    PlotterbenchPage.started();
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

// A browser that blocks the site's storage refuses its locks too (SecurityError): the folder
// is then in memory only, of this tab alone, and the program starts all the same.
function requestFolderLock() {
  try {
    return navigator.locks.request('plotterbench-folder', { ifAvailable: true }, (lock) => {
      if (!lock) {
        refuseSecondCopy();
        return;
      }
      startProgram();
      return new Promise(() => {});  // held while the page lives
    });
  } catch (e) {
    return Promise.reject(e);
  }
}

if (navigator.locks) {
  requestFolderLock().catch(() => startProgram());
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

// --- Offline: the service worker keeps the page's files (sw.js) -----------------------------
// A new build's worker waits beside the running one; the page offers it, and once it has taken
// over the page is loaded again (the program's work kept as on any reload).
function offerNewVersion(worker) {
  document.getElementById('update').hidden = false;
  document.getElementById('update-button').onclick = () => {
    takingOver = true;
    worker.postMessage('take over');
  };
}
let takingOver = false;
try {
  if (navigator.serviceWorker) {
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (takingOver) location.reload();
    });
    navigator.serviceWorker.register('sw.js').then((registration) => {
      const waiting = () => registration.waiting && navigator.serviceWorker.controller;
      if (waiting()) offerNewVersion(registration.waiting);
      registration.addEventListener('updatefound', () => {
        const worker = registration.installing;
        worker.addEventListener('statechange', () => {
          if (worker.state === 'installed' && navigator.serviceWorker.controller) offerNewVersion(worker);
        });
      });
      window.plotterbenchWorker = registration;  // for the story
      return navigator.serviceWorker.ready;
    }).then(() => {
      window.plotterbenchCached = true;
    }, (e) => {
      window.plotterbenchCached = String(e);  // no storage for it: the page works online alone
    });
  }
} catch (e) {
  window.plotterbenchCached = String(e);
}
