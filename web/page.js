// The page around the game (linked before the game's own script): the command line
// from the address's query, the loading bar, and the browser's back button as the
// game's back key.
(function () {
  if (typeof window === 'undefined' || typeof document === 'undefined') return;  // a worker thread
  // Only the options below are taken from the query, each checked against its form:
  // the address is outside input, so it never names files or anything else.
  var OPTIONS = {
    level: { flag: '--level', form: /^[1-9][0-9]{0,4}$/ },
    seed: { flag: '--seed', form: /^[0-9]{1,18}$/ },
    device: { flag: '--device', form: /^(phone|notch|tablet)$/ },
    lang: { flag: '--lang', form: /^(zh|en)$/ },
    msaa: { flag: '--msaa', form: /^(0|2|4|8)$/ },
    resume: { flag: '--resume', switch: true },
    probe: { flag: '--probe', switch: true },
    verbose: { flag: '--verbose', switch: true },
  };
  var args = [];
  var query = new URLSearchParams(window.location.search);
  Object.keys(OPTIONS).forEach(function (name) {
    if (!query.has(name)) return;
    var option = OPTIONS[name], value = query.get(name);
    if (option.switch) {
      if (value === '' || value === '1' || value === 'true') args.push(option.flag);
    } else if (option.form.test(value)) {
      args.push(option.flag, value);
    } else {
      console.warn('twinfall: ignoring the query parameter ' + name);
    }
  });
  Module.arguments = args;

  // The loading bar follows the data file's download ("Downloading data... (a/b)").
  var loading = document.getElementById('loading');
  var fill = loading && loading.querySelector('.fill');
  Module.setStatus = function (text) {
    if (!loading) return;
    var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    if (m && fill) fill.style.width = Math.min(100, 100 * Number(m[1]) / Math.max(1, Number(m[2]))) + '%';
  };
  Module.onRuntimeInitialized = function () {
    if (fill) fill.style.width = '100%';
    if (loading) loading.style.display = 'none';
  };
  Module.onAbort = function (what) {
    if (loading) { loading.style.display = ''; loading.classList.add('failed'); }
    console.error('twinfall: stopped: ' + what);
  };
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) { console.warn(text); };

  // The back button (a phone's, or the browser's) is the game's back key: the page keeps
  // one history entry of its own and turns each step back into an Escape press.
  function pressEscape() {
    ['keydown', 'keyup'].forEach(function (type) {
      var event = new KeyboardEvent(type, { key: 'Escape', code: 'Escape', bubbles: true, cancelable: true });
      // SDL reads the legacy key code, which a constructed event cannot carry otherwise.
      Object.defineProperty(event, 'keyCode', { get: function () { return 27; } });
      Object.defineProperty(event, 'which', { get: function () { return 27; } });
      window.dispatchEvent(event);
    });
  }
  window.addEventListener('load', function () {
    history.replaceState({ twinfall: 'base' }, '');
    history.pushState({ twinfall: 'game' }, '');
  });
  window.addEventListener('popstate', function () {
    history.pushState({ twinfall: 'game' }, '');
    pressEscape();
  });
})();
