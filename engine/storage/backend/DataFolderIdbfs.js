// The player's data folder in the browser: /data (XDG_DATA_HOME) is IndexedDB-backed
// (IDBFS). Before main runs, what the page stored earlier is loaded into it, so the
// preference store opens with the saved progress. Every change the engine reports
// (StorageSync::Changed) and every hiding or closing of the page copies the folder
// back; one copy runs at a time, and changes made during a copy get one more after it.
// Under node (the test suites) the files are real files and none of this runs.
(function () {
  if (typeof indexedDB === 'undefined' || typeof document === 'undefined') return;
  var MOUNT = '/data';
  Module.preRun = Module.preRun || [];
  if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
  Module.preRun.push(function () {
    // A program that keeps no files has no file system to mount.
    if (typeof FS === 'undefined' || typeof IDBFS === 'undefined' || typeof ENV === 'undefined') return;
    ENV.XDG_DATA_HOME = MOUNT;
    FS.mkdir(MOUNT);
    FS.mount(IDBFS, {}, MOUNT);
    addRunDependency('twinfall-data');
    FS.syncfs(true, function (error) {
      if (error) console.warn('twinfall: the stored data could not be loaded: ' + error);
      removeRunDependency('twinfall-data');
    });
  });

  var copying = false, again = false, scheduled = false;
  function copy() {
    scheduled = false;
    if (typeof FS === 'undefined' || typeof IDBFS === 'undefined') return;
    if (copying) { again = true; return; }
    copying = true;
    FS.syncfs(false, function (error) {
      copying = false;
      if (error) console.warn('twinfall: the data could not be stored: ' + error);
      Module.twinfallDataStored = (Module.twinfallDataStored || 0) + 1;
      if (again) { again = false; copy(); }
    });
  }
  // Writes of one frame come in bursts: one copy after the frame covers them.
  Module.twinfallDataChanged = function () {
    if (scheduled) return;
    scheduled = true;
    setTimeout(copy, 0);
  };
  Module.twinfallStoreDataNow = copy;
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') copy();
  });
  window.addEventListener('pagehide', copy);
})();
