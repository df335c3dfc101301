// The page around the game: one tab at a time on this origin's data, the font, the sound
// unlock at the first touch, the first-frame time and the status line for the page's test.
// The game's program (lootwave.js) is loaded only once this tab holds the single-instance
// lock, so a second tab never reads or writes the data folder while the first one runs.
(function () {
  'use strict';
  var FONT_URL = 'DejaVuSans-Bold.ttf';
  // Where the UI's font is read from (the same place as on a Linux desktop).
  var FONT_PATH = '/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf';
  var LOCK = 'lootwave-data-folder';
  var canvas = document.getElementById('canvas');
  var notice = document.getElementById('notice');
  var ready = false;

  function showNotice(text) {
    notice.textContent = text;
    notice.hidden = !text;
  }

  function preventGesture(e) { e.preventDefault(); }
  ['touchmove', 'gesturestart', 'gesturechange', 'dblclick', 'contextmenu'].forEach(function (t) {
    document.addEventListener(t, preventGesture, { passive: false });
  });

  // Browsers start sound only from a user gesture; a touch's end (or a key, a click) counts.
  function resumeSound() {
    var sdl = window.Module && Module.SDL2;
    var ctx = sdl && sdl.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }
  ['touchend', 'pointerup', 'keydown'].forEach(function (t) {
    document.addEventListener(t, resumeSound, true);
  });

  function pageArguments(query) {
    var args = [];
    if (query.has('dev')) args.push('--dev-keys');
    var quality = query.get('quality');
    if (quality && /^(auto|low|high)$/.test(quality)) args.push('--quality', quality);
    return args;
  }

  window.Module = {
    canvas: canvas,
    // The window's options from the address: "?dev" lets the developer keys (Z, A, G, C, F,
    // Space) through, "?quality=high" (or low, auto) picks the renderer's quality.
    arguments: pageArguments(new URLSearchParams(location.search)),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    preRun: [function () {
      // The font is fetched while the data folder loads; without it the UI falls back to the
      // built-in one.
      Module.addRunDependency('lootwave-font');
      fetch(FONT_URL).then(function (r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.arrayBuffer();
      }).then(function (bytes) {
        Module.FS.mkdirTree(FONT_PATH.substring(0, FONT_PATH.lastIndexOf('/')));
        Module.FS.writeFile(FONT_PATH, new Uint8Array(bytes));
      }).catch(function (e) {
        console.warn('font: ' + FONT_URL + ': ' + e);
      }).then(function () {
        Module.removeRunDependency('lootwave-font');
      });
    }],
    onRuntimeInitialized: function () { ready = true; },
    onFirstFrame: function () {
      window.lootwaveFirstFrameMs = performance.now();
    },
    onFailure: function (text) { showNotice(text); },
    onStorageError: function (text) { console.warn(text); },
  };

  // The page's test (and a curious player's console) reads what the screen shows.
  window.lootwaveStatus = function () {
    if (!ready) return null;
    return JSON.parse(Module.UTF8ToString(Module._lootwave_status()));
  };

  function start() {
    showNotice('');
    var s = document.createElement('script');
    s.src = 'lootwave.js';
    s.async = true;
    s.onerror = function () { showNotice('LootWave could not be loaded.'); };
    document.body.appendChild(s);
  }

  // The lock is held for the tab's life and released by the browser when it closes.
  var forever = function () { return new Promise(function () {}); };
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request(LOCK, { ifAvailable: true }, function (lock) {
      if (lock) {
        start();
        return forever();
      }
      // The same rule as two games on one data folder: the second one waits here.
      showNotice('The saves of this browser are in use by LootWave in another tab. ' +
        'It starts here when that tab is closed.');
      return navigator.locks.request(LOCK, function () {
        start();
        return forever();
      });
    });
  } else {
    console.warn('lock: this browser has no Web Locks; two tabs may share the saves');
    start();
  }
})();
