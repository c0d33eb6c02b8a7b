// Runs before the game starts: keeps the data folder (the settings store) in the browser's
// IndexedDB, keeps a second tab of the game from writing there, and gives the page the hook the
// game calls after each save.
var furrowSaves = '/saves';
// Whether a page being reloaded lets go of the storage before its successor asks for it is up to
// the browser (the old page may live on in another process for a moment), so the new page waits
// this long rather than find its own predecessor in the way; only a second tab of the game pays.
var furrowStorageWaitMs = 1000;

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
  furrowHoldStorage();
});

// Tabs of the game share one IndexedDB, but each works on its own copy of the data folder and
// copies all of it back after every save: two of them would write over each other's progress, and
// could leave one's database beside the other's log. So the first tab holds the browser's lock on
// the storage while it is open, and the game's store in a tab that finds it taken reads the saves
// and writes nothing, as a second game on a desktop's data folder does (see FolderLock). Browsers
// lock only for pages served over https or from this machine; elsewhere tabs are not kept apart.
function furrowHoldStorage() {
  var heldElsewhere = false;
  Module['furrowStorageHeldElsewhere'] = function (file) {
    return heldElsewhere && file.indexOf(furrowSaves + '/') === 0;
  };
  if (!navigator.locks) {
    console.log('saves: the browser lends this page no locks (it does over https and from this machine), so a ' +
                'second tab of the game could write over this one\'s saves');
    return;
  }
  addRunDependency('furrow-storage-lock');
  var giveUp = new AbortController();
  var timer = setTimeout(function () { giveUp.abort(); }, furrowStorageWaitMs);
  navigator.locks.request('furrow-saves ' + furrowSaves, { signal: giveUp.signal }, function () {
    clearTimeout(timer);
    removeRunDependency('furrow-storage-lock');
    // Held until the page goes.
    return new Promise(function () {});
  }).catch(function (error) {
    clearTimeout(timer);
    if (error.name === 'AbortError') {
      heldElsewhere = true;
    } else {
      console.error('saves: cannot lock the browser storage (' + error + '); a second tab of the game could ' +
                    'write over this one\'s saves');
    }
    removeRunDependency('furrow-storage-lock');
  });
}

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
