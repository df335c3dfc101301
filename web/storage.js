// The data folder in the browser's persistent storage (IndexedDB through Emscripten's IDBFS),
// bundled into lootwave.js ahead of the program. Before main runs, the folder is read back
// whole; after any frame that changed a file in it, the change is written back in one
// IndexedDB transaction, so a reload or a closed tab finds either the state before that frame
// or the state after it, never half of one; the page's hiding writes back whatever is left.
// Writes are noticed where every file change passes (FS.write, rename, unlink, ...), so the
// preference database and the game-data file need no call of their own.
(function () {
  'use strict';
  var DATA = '/data';
  var queued = false, running = false, again = false;
  var status = { loaded: false, flushes: 0, pending: false, error: null };
  Module.lootwaveStorage = status;

  function inData(path) {
    return typeof path === 'string' && (path === DATA || path.indexOf(DATA + '/') === 0);
  }

  function report(what, err) {
    status.error = what + ': ' + (err && err.message ? err.message : String(err));
    if (Module.onStorageError) Module.onStorageError(status.error);
  }

  function flush() {
    queued = false;
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) report('saving to the browser storage', err);
      else status.flushes++;
      if (again) {
        again = false;
        flush();
      } else {
        status.pending = queued;
      }
    });
  }

  // After the frame that changed something: the timer runs once the animation callback is done.
  function changed() {
    status.pending = true;
    if (!queued) {
      queued = true;
      setTimeout(flush, 0);
    }
  }

  function watch() {
    function after(name, pathOf) {
      var original = FS[name];
      FS[name] = function () {
        var result = original.apply(this, arguments);
        if (inData(pathOf.apply(null, arguments))) changed();
        return result;
      };
    }
    var first = function (p) { return p; };
    var either = function (a, b) { return inData(a) ? a : b; };
    after('write', function (stream) { return stream && stream.path; });
    after('ftruncate', function (fd) {
      var stream = FS.getStream(fd);
      return stream && stream.path;
    });
    ['truncate', 'unlink', 'rmdir', 'mkdir', 'utime', 'chmod'].forEach(function (n) {
      after(n, first);
    });
    after('rename', either);
    after('symlink', function (target, link) { return link; });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    addRunDependency('lootwave-data');
    FS.syncfs(true, function (err) {
      // Without storage (a private window that refuses IndexedDB) the game still runs, on a
      // folder that lasts as long as the page.
      if (err) report('reading the browser storage', err);
      status.loaded = true;
      watch();
      removeRunDependency('lootwave-data');
    });
  });

  function hide() {
    if (status.loaded && (queued || status.pending)) flush();
  }
  window.addEventListener('pagehide', hide);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') hide();
  });
})();
