// The page around the game (beefbowl.js): the data folder in IndexedDB, the address's
// options, and the save's export and import.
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
