// The program's folder in the page: a folder of Emscripten's file system kept in the
// browser's IndexedDB (IDBFS). It is read in before the program starts, and every change to a
// file in it is written back as soon as the program gives the browser its turn, so drawings,
// the working file and READY.BAS survive a reload or a closed tab. Without IndexedDB, or where
// the browser refuses it (blocked, no room), the folder lives in memory only, and the page
// says so.
// Runs inside the generated script (--pre-js), where FS, MEMFS and IDBFS are in scope.
Module.folder = (function () {
  const path = '/plotterbench';
  let dirty = false, syncing = false, timer = null, failure = null;
  let inMemory = false, closing = false;
  const listeners = [];

  // A failure of the browser's storage in words: its errors come as events or DOMExceptions.
  function describe(err) {
    const error = (err && err.target && err.target.error) || err;
    if (error && error.message) return error.message;
    if (error && error.name) return error.name;
    return 'the browser refused to store them';
  }

  function inFolder(p) {
    return typeof p === 'string' && (p === path || p.startsWith(path + '/'));
  }
  function nodeInFolder(node) {
    try {
      return node && inFolder(FS.getPath(node));
    } catch (e) {
      return false;
    }
  }

  // The panel hears of changes in memory as after a write-back.
  let noticeDue = false;
  function noticeSoon() {
    if (noticeDue) return;
    noticeDue = true;
    setTimeout(() => {
      noticeDue = false;
      listeners.forEach((f) => f(failure));
    }, 0);
  }

  function changed() {
    if (inMemory) return noticeSoon();  // nowhere to write back to
    dirty = true;
    if (journaling || journalKept) journalSoon();
    if (timer === null) timer = setTimeout(writeBack, 0);
  }

  function writeBack() {
    timer = null;
    if (inMemory || syncing || !dirty) return;
    dirty = false;
    syncing = true;
    writingBack = true;
    const times = fileTimes();  // the browser holds at least these versions once it is done
    FS.syncfs(false, (err) => {
      syncing = false;
      failure = err ? describe(err) : null;
      if (err) {
        dirty = true;  // tried again at the next change
      } else {
        stored = times;
        if (journalKept) writeJournal();  // what it still holds is less, or nothing
      }
      listeners.forEach((f) => f(failure));
      if (dirty && !err) changed();
    });
    writingBack = false;  // the stores' syncs begin within FS.syncfs
  }

  // A write-back takes several turns of the browser, and a page that goes meanwhile takes
  // its unfinished transactions with it (some browsers abort them). So while the page is
  // hidden or going, what the browser's storage does not hold yet is also kept in the
  // journal, in the page's local storage, which takes it at once; the next start puts it in
  // the folder before the program runs. `stored` has the time of each file's version the
  // storage holds.
  const kJournal = 'plotterbench-unstored';
  let stored = new Map();
  let journaling = false, journalKept = false, journalDue = false;

  function fileTimes() {
    const times = new Map();
    for (const name of FS.readdir(path)) {
      if (name === '.' || name === '..') continue;
      const stat = FS.stat(full(name));
      if (FS.isFile(stat.mode)) times.set(name, stat.mtime.getTime());
    }
    return times;
  }

  // The files whose version the storage does not hold, with their bytes as one character a
  // byte, and null for each file gone from the folder.
  function unstored() {
    const now = fileTimes(), files = {};
    // (No destructuring here: the build's optimizer of this script does not know it.)
    for (const name of now.keys()) {
      if (stored.get(name) === now.get(name)) continue;
      const bytes = FS.readFile(full(name));
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      files[name] = text;
    }
    for (const name of stored.keys()) if (!now.has(name)) files[name] = null;
    return files;
  }

  // True when the journal holds what the storage lacks (or there is nothing to hold).
  function writeJournal() {
    journalDue = false;
    if (inMemory) return true;
    try {
      const files = unstored();
      if (Object.keys(files).length) {
        localStorage.setItem(kJournal, JSON.stringify(files));
        journalKept = true;
      } else {
        localStorage.removeItem(kJournal);
        journalKept = false;
      }
      return true;
    } catch (e) {
      // No local storage, or too little of it: an older journal would only bring back less.
      try {
        localStorage.removeItem(kJournal);
      } catch (err) {
        // there is none
      }
      journalKept = false;
      return false;
    }
  }

  // Changes come in bursts (a record, then the file's length): the journal takes them all
  // once the burst is over, still within the same turn.
  function journalSoon() {
    if (journalDue) return;
    journalDue = true;
    queueMicrotask(() => {
      if (!journalDue) return;
      if (closing) keepUnstored();
      else writeJournal();
    });
  }

  // The journal; where local storage has no room for it, a transaction begun at once.
  function keepUnstored() {
    if (writeJournal()) return true;
    let names = [];
    try {
      names = Object.keys(unstored());
    } catch (e) {
      names = [];
    }
    return keepNow(names);
  }

  // The last page's journal into the folder: each file as it was when that page went.
  function applyJournal() {
    let files = null;
    try {
      files = JSON.parse(localStorage.getItem(kJournal) || 'null');
    } catch (e) {
      files = null;
    }
    if (!files || typeof files !== 'object') return;
    journalKept = true;  // until a write-back has stored what it brought
    for (const name of Object.keys(files)) {
      const text = files[name];
      if (name.includes('/') || name === '.' || name === '..') continue;
      try {
        if (text === null) {
          if (FS.analyzePath(full(name)).exists) FS.unlink(full(name));
        } else {
          FS.writeFile(full(name), Uint8Array.from(text, (c) => c.charCodeAt(0)));
        }
      } catch (e) {
        failure = 'the last changes could not be brought back: ' + describe(e);
      }
    }
  }

  // A file's time moves on with each change, so the write-back, which compares times, never
  // takes two versions within one millisecond for the same.
  function advance(node, before) {
    if (node && typeof node.timestamp === 'number')
      node.timestamp = Math.max(Date.now(), before + 1, node.timestamp);
  }

  function watch() {
    const write = FS.write;
    FS.write = function (stream) {
      const before = stream && stream.node ? stream.node.timestamp : 0;
      const result = write.apply(this, arguments);
      if (stream && nodeInFolder(stream.node)) {
        advance(stream.node, before);
        changed();
      }
      return result;
    };
    const truncate = FS.truncate;
    FS.truncate = function (target) {
      let node = target;
      if (typeof target === 'string') {
        try {
          node = FS.lookupPath(target, { follow: true }).node;
        } catch (e) {
          node = null;
        }
      }
      const before = node ? node.timestamp : 0;
      const result = truncate.apply(this, arguments);
      if (nodeInFolder(node)) {
        advance(node, before);
        changed();
      }
      return result;
    };
    for (const name of ['rename', 'unlink', 'mknod', 'rmdir', 'mkdir', 'symlink']) {
      const original = FS[name];
      FS[name] = function () {
        const result = original.apply(this, arguments);
        changed();
        return result;
      };
    }
  }

  // The program syncs each file it writes, which would store the whole folder and keep the
  // program waiting meanwhile: it goes on at once instead, the folder is written back as after
  // any change, and a failure is said in the panel. While the page closes there is no time
  // even for that: what the program writes at its end goes to the journal at once.
  let writingBack = false;
  function promptSyncs() {
    const syncfs = IDBFS.syncfs;
    IDBFS.syncfs = function (mount, populate, callback) {
      if (populate || writingBack) return syncfs.apply(this, arguments);
      if (closing) return callback(keepUnstored() ? null : new Error('not stored'));
      changed();
      callback(null);
    };
  }

  Module.preRun = [].concat(Module.preRun || [], function () {
    FS.mkdir(path);
    let available = false;
    try {
      available = typeof indexedDB !== 'undefined' && !!indexedDB;
    } catch (e) {
      available = false;  // a browser that forbids storage may throw at the mere look
    }
    if (!available) {
      inMemory = true;
      FS.mount(MEMFS, {}, path);
      FS.chdir(path);
      watch();
      return;
    }
    FS.mount(IDBFS, {}, path);
    promptSyncs();
    addRunDependency('plotterbench-folder');
    FS.syncfs(true, (err) => {
      // A store that cannot be read from is not written to either: the folder is in memory.
      if (err) {
        failure = describe(err);
        inMemory = true;
      }
      FS.chdir(path);
      watch();
      if (!err) stored = fileTimes();
      applyJournal();
      removeLeftovers();
      listeners.forEach((f) => f(failure));
      removeRunDependency('plotterbench-folder');
    });
  });

  function full(name) {
    return path + '/' + name;
  }

  // An upload is written under a temporary name first: one that an ended page left goes.
  const kUploading = '.upload-';
  function removeLeftovers() {
    for (const name of FS.readdir(path)) {
      if (!name.startsWith(kUploading)) continue;
      try {
        FS.unlink(full(name));
      } catch (e) {
        // gone already
      }
    }
  }

  // Where the journal has no room, the named files go to the browser's storage in one
  // transaction begun at once, which some browsers complete after the page is gone.
  function keepNow(names) {
    const db = IDBFS.dbs[path];
    if (!db) return false;
    try {
      const store = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite')
        .objectStore(IDBFS.DB_STORE_NAME);
      for (const name of names) {
        IDBFS.loadLocalEntry(full(name), (err, entry) => {
          if (!err) store.put(entry, full(name));
        });
      }
      return true;
    } catch (e) {
      return false;
    }
  }

  return {
    path,
    // The plain files of the folder: [{name, size, time}] (time: of the last change, in ms).
    list() {
      const files = [];
      for (const name of FS.readdir(path)) {
        if (name === '.' || name === '..' || name.startsWith(kUploading)) continue;
        const stat = FS.stat(full(name));
        if (FS.isFile(stat.mode)) files.push({ name, size: stat.size, time: stat.mtime.getTime() });
      }
      return files;
    },
    exists(name) {
      try {
        return FS.isFile(FS.stat(full(name)).mode);
      } catch (e) {
        return false;
      }
    },
    read(name) {
      return FS.readFile(full(name));
    },
    // A whole file, under a temporary name first, then renamed over the old one.
    write(name, bytes) {
      if (!name || name.includes('/') || name === '.' || name === '..')
        throw new Error('not a name for a file of the folder');
      const temporary = full(kUploading + name);
      try {
        FS.writeFile(temporary, bytes);
        FS.rename(temporary, full(name));
      } catch (e) {
        removeLeftovers();
        throw e;
      }
    },
    remove(name) {
      FS.unlink(full(name));
    },
    // From now on the page is going: each change goes to the journal at once (or, where the
    // page has no local storage, to the storage in a transaction begun at once).
    closing() {
      closing = journaling = true;
      keepUnstored();
    },
    // Hidden, the page may be ended unseen: its changes go to the journal too meanwhile.
    hidden(isHidden) {
      journaling = isHidden || closing;
      if (journaling) writeJournal();
    },
    // The folder is in memory only: the browser keeps nothing.
    inMemory() {
      return inMemory;
    },
    // Something of the folder is held in memory only: nothing is kept, or the last write-back
    // failed (and what it should have stored is in the page alone until one works).
    unkept() {
      return inMemory || failure !== null;
    },
    // Called with null after each write-back that worked, with the reason after one that did not.
    onWriteBack(listener) {
      listeners.push(listener);
    },
    failure() {
      return failure;
    },
    pending() {
      return dirty || syncing;
    },
    // Writes back now; resolves when the browser holds everything.
    flush() {
      return new Promise((resolve) => {
        let tried = false;
        const check = () => {
          if (syncing) return setTimeout(check, 10);
          if (dirty && !tried) {
            tried = true;
            writeBack();
            return setTimeout(check, 0);
          }
          resolve(dirty ? failure || 'not written' : null);
        };
        check();
      });
    },
  };
})();
