// Gridhold as a web page, before main runs: the command line from the page's address, the saved
// data folder kept in IndexedDB, sound let out by the player's first tap, full screen on a phone and
// the canvas sized to what the player sees.

// "?policy-agreed&seed=7" starts the game as "--policy-agreed --seed 7" would.
Module['arguments'] = (function argumentsFromAddress() {
  var args = [];
  new URLSearchParams(location.search).forEach(function (value, key) {
    args.push('--' + key);
    if (value !== '') args.push(value);
  });
  return args;
})();

// What the game has done and seen so far, brought up to date after each of its frames
// (SdlHostWeb.cpp): the page's frames it has had (upright ones included, which it sits out), its
// clock in game seconds, and the primary pointer's presses, releases and moves it has taken in. A
// test of the page waits on these, never on the clock.
Module['gridhold'] = { frames: 0, time: 0, presses: 0, releases: 0, moves: 0 };

// The data folder lives in memory; IndexedDB holds the copy that survives a reload. The game reads
// it only after the copy has been loaded, and every completed write (and the page going away)
// pushes it back. A push that fails leaves the village in memory and the next one tries again.
Module['gridholdStore'] = {
  folder: '/gridhold',
  loaded: false,
  pushing: false,
  pushAgain: false,
  pushes: 0,
  failures: 0,
  push: function () {
    var store = this;
    // A store that could not be read is never overwritten with a fresh village.
    if (!store.loaded) return;
    if (store.pushing) {
      store.pushAgain = true;
      return;
    }
    store.pushing = true;
    FS.syncfs(false, function (error) {
      store.pushing = false;
      if (error) {
        store.failures++;
        console.error('Gridhold: the village could not be saved in this browser (' + error +
                      '); it stays in memory and the next change tries again');
      } else {
        store.pushes++;
      }
      if (store.pushAgain) {
        store.pushAgain = false;
        store.push();
      }
    });
  },
  busy: function () { return this.pushing || this.pushAgain; }
};

Module['preRun'] = [].concat(Module['preRun'] || [], function loadTheStore() {
  var store = Module['gridholdStore'];
  FS.mkdir(store.folder);
  FS.mount(IDBFS, {}, store.folder);
  addRunDependency('gridholdStore');
  FS.syncfs(true, function (error) {
    if (error) {
      console.error('Gridhold: the saved village could not be read in this browser (' + error +
                    '); this visit plays without saving');
    } else {
      store.loaded = true;
    }
    removeRunDependency('gridholdStore');
  });
});

addEventListener('pagehide', function () { Module['gridholdStore'].push(); });
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') Module['gridholdStore'].push();
});

// The page held upright shows its "turn your phone" screen and the game waits (web/shell.html,
// SdlHostWeb.cpp); its sound waits with it.
var gridholdUpright = matchMedia('(orientation: portrait)');
function gridholdSoundFollowsTheGame() {
  var context = Module['SDL2'] && Module['SDL2'].audioContext;
  if (!context) return;
  if (gridholdUpright.matches) {
    if (context.state === 'running') context.suspend();
  } else if (context.state === 'suspended' && Module['gridholdSoundLetOut']) {
    context.resume();
  }
}
gridholdUpright.addEventListener('change', gridholdSoundFollowsTheGame);

// Browsers keep sound suspended until the player touches the page; a touch counts only once the
// finger lifts, so the page keeps asking until the sound really runs.
(function letSoundOutOnFirstTap() {
  var events = ['pointerdown', 'pointerup', 'touchend', 'keydown'];
  function resume() {
    var context = Module['SDL2'] && Module['SDL2'].audioContext;
    if (!context || gridholdUpright.matches) return;
    if (context.state === 'running') {
      Module['gridholdSoundLetOut'] = true;
      events.forEach(function (name) { removeEventListener(name, resume, true); });
    } else {
      context.resume().then(resume, function () {});
    }
  }
  events.forEach(function (name) { addEventListener(name, resume, true); });
})();

// On a phone the first tap makes the page fill the screen and holds it sideways, where the browser
// allows either (a home-screen start is full screen already; some browsers lock only in full
// screen, some never). Where neither is allowed, the "turn your phone" screen still asks.
(function fillThePhoneScreenOnFirstTap() {
  if (!matchMedia('(pointer: coarse)').matches) return;
  function fill() {
    removeEventListener('touchend', fill, true);
    var page = document.documentElement;
    var fullScreen = document.fullscreenElement || !page.requestFullscreen ? Promise.resolve()
                                                                          : page.requestFullscreen({ navigationUI: 'hide' });
    fullScreen.then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).catch(function (why) { console.log('Gridhold: the browser keeps its own screen (' + why + ')'); });
  }
  addEventListener('touchend', fill, true);
})();

// The canvas covers what the player sees, the visual viewport: a phone's address bar comes and goes
// over a page of 100vh. The game reads the canvas's size when the window says it was resized.
(function canvasFollowsTheVisualViewport() {
  var view = window.visualViewport;
  if (!view) return;
  function follow() {
    var style = Module['canvas'].style;
    var width = Math.round(view.width) + 'px', height = Math.round(view.height) + 'px';
    var shift = 'translate(' + view.offsetLeft + 'px, ' + view.offsetTop + 'px)';
    if (style.width === width && style.height === height && style.transform === shift) return;
    style.width = width;
    style.height = height;
    style.transform = shift;
    dispatchEvent(new Event('resize'));
  }
  view.addEventListener('resize', follow);
  view.addEventListener('scroll', follow);
  follow();
})();
