// Runs before the game starts (linked with --pre-js): the player's files in
// the browser's storage (IndexedDB), copied into /save before the game
// starts, and written back one by one: a file the game saved (its atomic save
// renames a temporary file over it) is stored alone, a file it deleted is
// deleted alone, so that a second tab of the game, whose copy is older, never
// undoes what this one stored. Zk.refresh reads a file (or a folder's files)
// fresh from the storage before the game opens it. Without a usable storage
// the files live in memory for the visit and the page says so.
// The database is the one earlier versions wrote through IDBFS (its name,
// version, object store and entries), so the files they stored stay.
(function() {
  var kRoot = '/save', kDbName = '/save', kDbVersion = 21, kStore = 'FILE_DATA';
  var db = null;           // the open database; null: memory only
  var queue = null;        // the storage's operations, one after the other
  var dirty = new Set();   // paths written, renamed or removed since the last write-back
  var planned = false;
  var applying = false;    // files written from the storage are no saves
  var said = false;

  // Write-backs finished so far: the page's tests wait for one before a reload.
  Module.zkStored = 0;

  function under(path) { return typeof path === 'string' && path.indexOf(kRoot + '/') === 0; }
  function absolute(path) { return path.charAt(0) === '/' ? PATH.normalize(path) : PATH.normalize(FS.cwd() + '/' + path); }
  function unstored(why) {
    console.warn('Zugkraft: the player\'s files are kept for this visit only:', why);
    if (said) return;
    said = true;
    if (Module.zkNotStored) Module.zkNotStored();
  }
  function fileStore(mode) { return db.transaction([kStore], mode).objectStore(kStore); }

  // Opens the database (made on the first visit); resolves to null when the
  // browser has none or refuses it.
  function open() {
    return new Promise(function(resolve) {
      var request;
      try {
        request = window.indexedDB && window.indexedDB.open(kDbName, kDbVersion);
      } catch (e) {
        unstored(e);
        return resolve(null);
      }
      if (!request) {
        unstored('this browser has no IndexedDB');
        return resolve(null);
      }
      request.onupgradeneeded = function() {
        var store = request.result.objectStoreNames.contains(kStore)
          ? request.transaction.objectStore(kStore) : request.result.createObjectStore(kStore);
        if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', {unique: false});
      };
      request.onsuccess = function() { resolve(request.result); };
      request.onerror = function(e) {
        unstored(request.error);
        if (e && e.preventDefault) e.preventDefault();
        resolve(null);
      };
    });
  }

  // Every stored entry at path and below it (a folder's files): [path, entry] pairs.
  function read(path) {
    return new Promise(function(resolve) {
      var found = [];
      try {
        var store = fileStore('readonly');
        var exact = store.get(path);
        exact.onsuccess = function() { if (exact.result) found.push([path, exact.result]); };
        var below = store.openCursor(IDBKeyRange.bound(path + '/', path + '/\uffff'));
        below.onsuccess = function() {
          var cursor = below.result;
          if (!cursor) return;
          found.push([cursor.primaryKey, cursor.value]);
          cursor.continue();
        };
        store.transaction.oncomplete = function() { resolve(found); };
        // A transaction can end in an abort without an error before it.
        store.transaction.onerror = store.transaction.onabort = function(e) {
          console.warn('Zugkraft: cannot read the player\'s files', store.transaction.error);
          if (e && e.preventDefault) e.preventDefault();
          resolve([]);
        };
      } catch (e) {
        console.warn('Zugkraft: cannot read the player\'s files', e);
        resolve([]);
      }
    });
  }

  // Puts stored entries into /save, folders before their files.
  function apply(entries) {
    applying = true;
    try {
      entries.sort(function(a, b) { return a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0; });
      entries.forEach(function(pair) {
        var path = pair[0], entry = pair[1];
        if (!under(path) || !entry) return;
        try {
          if (FS.isDir(entry.mode)) {
            FS.mkdirTree(path, entry.mode);
          } else if (FS.isFile(entry.mode) && entry.contents) {
            FS.mkdirTree(PATH.dirname(path));
            FS.writeFile(path, entry.contents);
            FS.chmod(path, entry.mode);
          } else {
            return;
          }
          FS.utime(path, entry.timestamp, entry.timestamp);
        } catch (e) {
          console.warn('Zugkraft: cannot take the stored file', path, e);
        }
      });
    } finally {
      applying = false;
    }
  }

  // A write that did not happen: from now on the tab keeps its files in
  // memory only, so that a later fresh read never brings an older stored
  // copy back over a newer file of this visit.
  function failedWrite(why) {
    db = null;
    unstored(why);
  }

  // Writes back what changed since the last write-back, in one transaction:
  // a file that is there with its folders, one that is gone as gone.
  function writeBack() {
    planned = false;
    if (!db || dirty.size === 0) return;
    var paths = Array.from(dirty);
    dirty.clear();
    queue = queue.then(function() {
      return new Promise(function(resolve) {
        try {
          var store = fileStore('readwrite');
          paths.forEach(function(path) {
            var found = FS.analyzePath(path);
            if (!found.exists) {
              store.delete(path);
              return;
            }
            for (var dir = PATH.dirname(path); under(dir); dir = PATH.dirname(dir)) {
              var d = FS.stat(dir);
              store.put({timestamp: d.mtime, mode: d.mode}, dir);
            }
            var s = FS.stat(path);
            if (FS.isFile(s.mode)) store.put({timestamp: s.mtime, mode: s.mode, contents: FS.readFile(path)}, path);
          });
          store.transaction.oncomplete = function() {
            Module.zkStored++;
            resolve();
          };
          // An error, or an abort without one (storage full at commit).
          store.transaction.onerror = store.transaction.onabort = function(e) {
            if (e && e.preventDefault) e.preventDefault();
            failedWrite(store.transaction.error || 'the write was aborted');
            resolve();
          };
        } catch (e) {
          failedWrite(e);
          resolve();
        }
      });
    });
  }

  // A save has finished once the game gives the browser control: its
  // temporary file is renamed by then.
  function changed(path) {
    if (!db || applying || typeof path !== 'string') return;
    path = absolute(path);
    if (!under(path)) return;
    dirty.add(path);
    if (!planned) {
      planned = true;
      setTimeout(writeBack, 0);
    }
  }

  // The file at path, or each file below the folder at path, as the storage
  // holds it now (another tab may have stored it since). This tab's own
  // saves are written back first. Files the storage does not hold stay.
  Module.zkRefresh = function(path) {
    path = absolute(path);
    if (!db || !under(path)) return Promise.resolve();
    writeBack();
    return queue = queue.then(function() { return read(path); }).then(apply);
  };

  // Opened while the game's files download; read into /save before it starts.
  var ready = open().then(function(opened) {
    db = opened;
    queue = Promise.resolve();
    return db ? read(kRoot) : [];
  });

  if (!Module.preRun) Module.preRun = [];
  else if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
  Module.preRun.push(function() {
    FS.mkdir(kRoot);
    addRunDependency('zk-save');
    ready.then(function(entries) {
      apply(entries);
      removeRunDependency('zk-save');
    });
    var close = FS.close;
    FS.close = function(stream) {
      var written = stream && (stream.flags & 3) !== 0 && stream.path;
      var result = close.apply(FS, arguments);
      if (written) changed(written);
      return result;
    };
    var rename = FS.rename;
    FS.rename = function(from, to) {
      var result = rename.apply(FS, arguments);
      changed(from);
      changed(to);
      return result;
    };
    ['unlink', 'rmdir'].forEach(function(name) {
      var remove = FS[name];
      FS[name] = function(path) {
        var result = remove.apply(FS, arguments);
        changed(path);
        return result;
      };
    });
  });
})();
