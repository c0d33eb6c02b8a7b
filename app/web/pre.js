// Runs before the game starts: keeps the data folder (the settings store) in the browser's
// IndexedDB, and gives the page the hook the game calls after each save.
var furrowSaves = '/saves';

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  // The data folder resolves to $XDG_DATA_HOME/furrow, inside the mounted storage.
  ENV['XDG_DATA_HOME'] = furrowSaves;
  FS.mkdir(furrowSaves);
  FS.mount(IDBFS, {}, furrowSaves);
  // The game opens its store only once what was saved before has been read back.
  addRunDependency('furrow-saves');
  FS.syncfs(true, function (error) {
    if (error) {
      console.error('saves: cannot read the browser storage (' + error + '); this run starts from fresh settings ' +
                    'and tries to save them');
    }
    removeRunDependency('furrow-saves');
  });
});

// Copies the data folder to IndexedDB after each commit of the store. One copy runs at a time;
// saves made meanwhile go out in one more copy right after it, so the last one always lands.
Module['furrowSyncSaves'] = (function () {
  var running = false;
  var again = false;
  var failing = false;
  function copy() {
    running = true;
    again = false;
    FS.syncfs(false, function (error) {
      running = false;
      if (error && !failing) {
        console.error('saves: cannot write to the browser storage (' + error + '); the game keeps its settings ' +
                      'and tries again with the next save');
      } else if (!error && failing) {
        console.log('saves: writing to the browser storage works again');
      }
      failing = !!error;
      if (again) copy();
    });
  }
  return function () {
    if (running) again = true;
    else copy();
  };
})();
