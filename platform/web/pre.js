// Runs before the game starts (linked with --pre-js): mounts the browser's
// storage (IndexedDB) at /save for the player's files, waits for its
// contents, and writes them back after every save the game makes (the save
// replaces a file by renaming a temporary one over it).
(function() {
  // One write-back after the game's save has finished (a save closes a
  // temporary file and renames it: syncing in between would find the
  // temporary file gone); a save during a write-back queues another.
  // While the stored files are read in, their writes into /save are no
  // saves: a write-back then would find some of them not read yet and
  // delete them from the storage.
  var syncing = false, again = false, planned = false, loading = false;
  function syncOut() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function(err) {
      if (err) console.warn('Zugkraft: cannot store the player\'s files', err);
      else Module.zkStored++;
      syncing = false;
      if (again) { again = false; syncOut(); }
    });
  }
  function planSync() {
    if (planned || loading) return;
    planned = true;
    setTimeout(function() { planned = false; syncOut(); }, 0);
  }
  // Write-backs finished so far: the page's tests wait for one before a reload.
  Module.zkStored = 0;
  function underSave(path) { return typeof path === 'string' && path.indexOf('/save/') === 0; }

  if (!Module.preRun) Module.preRun = [];
  else if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
  Module.preRun.push(function() {
    FS.mkdir('/save');
    FS.mount(IDBFS, {}, '/save');
    addRunDependency('zk-save');
    loading = true;
    FS.syncfs(true, function(err) {
      if (err) console.warn('Zugkraft: cannot read the player\'s files', err);
      loading = false;
      removeRunDependency('zk-save');
    });
    var rename = FS.rename;
    FS.rename = function(from, to) {
      var result = rename.apply(FS, arguments);
      if (underSave(to)) planSync();
      return result;
    };
    var close = FS.close;
    FS.close = function(stream) {
      var written = stream && underSave(stream.path) && (stream.flags & 3) !== 0;
      var result = close.apply(FS, arguments);
      if (written) planSync();
      return result;
    };
  });
})();
