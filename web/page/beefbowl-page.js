// The page around the game (beefbowl.js): the data folder in IndexedDB, the address's
// options, the save's export and import, the files kept for playing offline
// (beefbowl-worker.js), one game per browser, and the screen kept on while the shop floor plays.
'use strict';
(function () {
  var params = new URLSearchParams(location.search);
  var recordPath = '/tmp/beefbowl-run.rec';
  var args = [];
  if (params.has('record')) args.push('--record', recordPath);
  if (params.has('seed')) args.push('--seed', params.get('seed'));
  if (params.has('verbose')) args.push('--verbose');
  if (params.has('bench')) args.push('--bench');
  if (params.has('lang')) args.push('--lang', params.get('lang'));
  var started = performance.now();

  function message(text) {
    var box = document.getElementById('message');
    box.textContent = text;
    box.style.display = text ? 'block' : 'none';
  }

  var Module = window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: args,
    beefbowlLog: [],
    print: function (line) { console.log(line); Module.beefbowlLog.push(line); },
    printErr: function (line) { console.warn(line); Module.beefbowlLog.push(line); },
    // The data folder is read from the store before the game reads its save.
    preRun: [function () {
      // Emscripten's IDBFS loses the error of a refused write (its handler reads `this` in an
      // arrow function, so a full store reads as success): the request's own error is passed on.
      IDBFS.storeRemoteEntry = function (store, path, entry, callback) {
        var request;
        try {
          request = store.put(entry, path);
        } catch (error) {
          callback(error);
          return;
        }
        request.onsuccess = function () { callback(null); };
        request.onerror = function (e) {
          callback(request.error || new Error('the store refused ' + path));
          e.preventDefault();
        };
      };
      FS.mkdir('/data');
      FS.mount(IDBFS, {}, '/data');
      Module.addRunDependency('beefbowl-store');
      FS.syncfs(true, function (error) {
        if (error) {
          // The game plays on from memory; every write-back will fail and say so.
          Module.beefbowlStoreRefused = String(error);
          console.warn('the browser refused its storage: ' + error);
        }
        Module.removeRunDependency('beefbowl-store');
      });
    }],
    // One write-back of the data folder into the store; done(true) once it is kept.
    // A write-back that does not answer (an aborted transaction never does) counts as refused
    // after persistTimeoutMs, and a late answer is ignored.
    persistTimeoutMs: 10000,
    beefbowlPersist: function (done) {
      var answered = false;
      function finish(error) {
        if (answered) return;
        answered = true;
        clearTimeout(timer);
        if (error) console.warn('the save was not kept: ' + error);
        else Module.beefbowlWrites = (Module.beefbowlWrites || 0) + 1;
        done(!error);
      }
      var timer = setTimeout(function () { finish('the browser\'s storage did not answer'); }, Module.persistTimeoutMs);
      if (Module.beefbowlStoreRefused) { finish(Module.beefbowlStoreRefused); return; }
      try {
        FS.syncfs(false, finish);
      } catch (error) {
        finish(error);
      }
    },
    beefbowlFirstFrame: function () {
      Module.beefbowlFirstFrameMs = performance.now() - started;
      console.log('first frame after ' + Math.round(Module.beefbowlFirstFrameMs) + ' ms');
      keepFiles();
    },
    beefbowlKeepAwake: function (on) {
      wantAwake = on;
      if (on) holdWakeLock();
      else releaseWakeLock();
    },
    beefbowlEnded: function () { message('游戏已结束。重新载入页面即可继续。'); },
    // The bench mode's figures, shown and kept for a script to read.
    beefbowlBenchDone: function (r) {
      Module.beefbowlBench = r;
      message('shop frames (' + r.frames + '): vector blending p50 ' + r.vectorP50Ms.toFixed(2) + ' ms, p99 ' +
        r.vectorP99Ms.toFixed(2) + ' ms; SDL fast paths p50 ' + r.fastP50Ms.toFixed(2) + ' ms, p99 ' +
        r.fastP99Ms.toFixed(2) + ' ms; without p50 ' + r.plainP50Ms.toFixed(2) + ' ms, p99 ' + r.plainP99Ms.toFixed(2) + ' ms');
    },
  };

  // The screen stays on while the shop floor plays (the game says when). The browser drops the
  // lock when the page is hidden; it is asked for again when the page is shown.
  var wantAwake = false, wakeLock = null, asking = false;
  function holdWakeLock() {
    if (!wantAwake || wakeLock || asking || document.visibilityState !== 'visible' || !navigator.wakeLock) return;
    asking = true;
    navigator.wakeLock.request('screen').then(function (lock) {
      asking = false;
      wakeLock = lock;
      lock.addEventListener('release', function () { if (wakeLock === lock) wakeLock = null; });
      // Off the shop floor or hidden while the browser answered.
      if (!wantAwake || document.visibilityState !== 'visible') releaseWakeLock();
    }, function (error) {
      asking = false;
      console.warn('the screen may turn off: ' + error);
    });
  }
  function releaseWakeLock() {
    if (wakeLock) wakeLock.release();
    wakeLock = null;
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'visible') holdWakeLock();
    else releaseWakeLock();
  });

  // The game's files are kept by the service worker from the first start on (after the first
  // frame: it fetches them once more, which must not slow the start). Registering also looks
  // for a new version, which installs beside the running game and waits for the next start.
  function keepFiles() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('beefbowl-worker.js').catch(function (error) {
      console.warn('the game will not play offline: ' + error);
    });
  }

  // A start: a new version that has finished installing takes over first, and the page loads
  // again from it; the game runs only once no new version is waiting, so it never changes
  // under the player.
  var gameStarted = false;
  function startGame() {
    if (gameStarted) return;
    gameStarted = true;
    if (!navigator.locks) return loadGame();
    // One game per browser: two tabs on one store would each write their progress over the
    // other's. A second tab waits, saying so, and starts once the first is closed. (A reload
    // waits a moment for the page it replaces to let go: no word for that.)
    var granted = false;
    var notice = setTimeout(function () {
      if (!granted) message(document.documentElement.lang === 'en'
        ? 'The game is open in another tab. It starts here once that tab is closed.'
        : '游戏已在另一个标签页中打开。关闭那个标签页后，这里会自动开始。');
    }, 1500);
    navigator.locks.request('beefbowl-game', function () {
      granted = true;
      clearTimeout(notice);
      message('');
      loadGame();
      return new Promise(function () {});  // held as long as the page lives
    });
  }
  function loadGame() {
    var script = document.createElement('script');
    script.src = 'beefbowl.js';
    script.async = true;
    document.body.appendChild(script);
  }
  if (!('serviceWorker' in navigator)) {
    startGame();
  } else {
    navigator.serviceWorker.getRegistration().then(function (registration) {
      if (!registration || !registration.waiting || !navigator.serviceWorker.controller) {
        startGame();
        return;
      }
      var waiting = registration.waiting, reloading = false;
      function startNewVersion() {
        if (gameStarted || reloading) return;
        reloading = true;
        location.reload();
      }
      navigator.serviceWorker.addEventListener('controllerchange', startNewVersion);
      waiting.addEventListener('statechange', function () {
        if (waiting.state === 'activated') startNewVersion();
        else if (waiting.state === 'redundant') startGame();
      });
      // Asked again each second until it begins: a worker woken from idle on a busy phone may
      // miss the first word. One that has not begun after 30 s does not keep the game from
      // starting with the files it has; one taking over loads the page again when it is done.
      var asked = 0;
      (function ask() {
        if (gameStarted || reloading || waiting.state !== 'installed') return;
        if (asked++ === 30) return startGame();
        waiting.postMessage('beefbowl-take-over');
        setTimeout(ask, 1000);
      })();
    }, startGame);
  }

  function download(path, name) {
    var bytes = FS.readFile(path);
    var url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    var a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
  }

  var menu = document.getElementById('menu');
  document.getElementById('menu-button').addEventListener('click', function () { menu.classList.toggle('open'); });
  if (params.has('record')) document.getElementById('recording').hidden = false;

  document.getElementById('export').addEventListener('click', function () {
    menu.classList.remove('open');
    var path = Module.ccall('beefbowl_export_save', 'string', ['number'], [Module.beefbowlHost]);
    if (path) download(path, 'data.plist');
    else message('还没有可以导出的存档（先完成教学）。');
    if (!path) setTimeout(function () { message(''); }, 3000);
  });

  var chooser = document.getElementById('import-file');
  document.getElementById('import').addEventListener('click', function () {
    menu.classList.remove('open');
    chooser.value = '';
    chooser.click();
  });
  chooser.addEventListener('change', function () {
    var file = chooser.files[0];
    if (!file) return;
    file.arrayBuffer().then(function (buffer) {
      var path = '/tmp/beefbowl-import.plist';
      FS.writeFile(path, new Uint8Array(buffer));
      var status = Module.ccall('beefbowl_import_save', 'number', ['number', 'string'], [Module.beefbowlHost, path]);
      var report = FS.readFile('/tmp/beefbowl-import.txt', { encoding: 'utf8' });
      console.log(report);
      message((status === 0 ? '存档已导入。' : '存档没有导入，原来的存档不变。') + '\n\n' + report);
      // The game stopped for the import: it starts again from what the folder holds now.
      Module.beefbowlPersist(function () { setTimeout(function () { location.reload(); }, 2500); });
    });
  });

  document.getElementById('recording').addEventListener('click', function () {
    menu.classList.remove('open');
    Module.ccall('beefbowl_finish_recording', null, ['number'], [Module.beefbowlHost]);
    download(recordPath, 'beefbowl-run.rec');
  });
})();
