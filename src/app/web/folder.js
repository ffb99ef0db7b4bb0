// The program's folder in the page: a folder of Emscripten's file system kept in the
// browser's IndexedDB (IDBFS). It is read in before the program starts, and every change to a
// file in it is written back as soon as the program gives the browser its turn, so drawings,
// the working file and READY.BAS survive a reload or a closed tab. Without IndexedDB the
// folder lives in memory only, and the page says so.
// Runs inside the generated script (--pre-js), where FS, MEMFS and IDBFS are in scope.
Module.folder = (function () {
  const path = '/plotterbench';
  let dirty = false, syncing = false, timer = null, failure = null;
  let inMemory = false, closing = false;
  const listeners = [];
  const kClosingFiles = ['BWCO_SYS.BW1', 'BWCO_SYS.LCK'];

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

  function changed() {
    if (inMemory) return;  // nowhere to write back to
    dirty = true;
    if (timer === null) timer = setTimeout(writeBack, 0);
  }

  function writeBack() {
    timer = null;
    if (inMemory || syncing || !dirty) return;
    dirty = false;
    syncing = true;
    writingBack = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      failure = err ? describe(err) : null;
      if (err) dirty = true;  // tried again at the next change
      listeners.forEach((f) => f(failure));
      if (dirty && !err) changed();
    });
    writingBack = false;  // the stores' syncs begin within FS.syncfs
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
  // even for that: the files the program writes at its end go to the browser's storage in a
  // transaction begun at once.
  let writingBack = false;
  function promptSyncs() {
    const syncfs = IDBFS.syncfs;
    IDBFS.syncfs = function (mount, populate, callback) {
      if (populate || writingBack) return syncfs.apply(this, arguments);
      if (closing) return callback(keepNow(kClosingFiles) ? null : new Error('not stored'));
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
      if (err) failure = describe(err);
      FS.chdir(path);
      watch();
      listeners.forEach((f) => f(failure));
      removeRunDependency('plotterbench-folder');
    });
  });

  function full(name) {
    return path + '/' + name;
  }

  // While the page closes there is no time for a whole write-back (it reads the stored
  // files' times first): the named files go to the browser's storage in one transaction
  // begun at once, which the browser completes after the page is gone.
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
    // The plain files of the folder: [{name, size}].
    list() {
      const files = [];
      for (const name of FS.readdir(path)) {
        if (name === '.' || name === '..') continue;
        const stat = FS.stat(full(name));
        if (FS.isFile(stat.mode)) files.push({ name, size: stat.size });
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
      const temporary = full('.upload-' + name);
      FS.writeFile(temporary, bytes);
      FS.rename(temporary, full(name));
    },
    remove(name) {
      FS.unlink(full(name));
    },
    keepNow,
    // From now on the page is going: see closingSyncs.
    closing() {
      closing = true;
    },
    // The folder is in memory only: the browser keeps nothing.
    inMemory() {
      return inMemory;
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
