// The page around the program: its folder (the examples, kept in the
// browser's storage), the canvas it shows its screen on, the keys and
// pointer events it takes, sound, downloads and opened files. With
// ?script=NAME the program runs that headless script (a file beside the
// page) instead, and each snapshot it takes is left in
// window.layerplotSnapshots[NAME] as base64 PNG.
'use strict';

(function () {
  const PRINTER = '/tmp/LPT1.PRN';
  // The font a PDF embeds, where the program reads it from.
  const PDF_FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf';
  // Kinds and flags of the input events; the program's web backend uses the same numbers.
  const KEY = 1, MOVE = 2, PRESS = 3, RELEASE = 4, PAGE_COMMAND = 5, WHEEL = 6;
  const SHIFT = 1, CTRL = 2, ALT = 4, NUM_LOCK = 8;

  const params = new URLSearchParams(location.search);
  const scriptName = params.get('script');
  // A script may run in a folder of another path (the tests use the native run's).
  const FOLDER = (scriptName !== null && params.get('folder')) || '/graphs';
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const status = document.getElementById('status');
  const input = [];
  const times = { pageStart: performance.now(), pictures: 0 };

  window.layerplotSnapshots = {};
  window.layerplotDownloads = [];
  window.layerplotStdout = [];
  window.layerplotStderr = [];
  window.layerplotTimes = times;
  window.layerplotStored = 0;
  window.layerplotFontReady = false;

  // Fetched at once, while the program's code loads.
  const examples = fetch('examples.txt', { cache: 'no-store' })
    .then((r) => r.text())
    .then((list) => Promise.all(list.split('\n').filter((n) => n).map((name) =>
      fetch('examples/' + name, { cache: 'no-store' }).then((r) => r.arrayBuffer()).then((b) => [name, new Uint8Array(b)]))));
  const script = scriptName === null ? null :
    fetch(scriptName, { cache: 'no-store' }).then((r) => {
      if (!r.ok) throw new Error('no script ' + scriptName);
      return r.text();
    });

  // ---- the canvas -------------------------------------------------------

  // The biggest whole multiple of the mode's width whose 4:3 picture fits the window.
  function fitCanvas() {
    const w = canvas.width;
    const room_w = window.innerWidth - 16, room_h = window.innerHeight - 110;
    let factor = 1;
    while (w * (factor + 1) <= room_w && w * (factor + 1) * 3 / 4 <= room_h) ++factor;
    canvas.style.width = (w * factor) + 'px';
    canvas.style.height = (w * factor * 3 / 4) + 'px';
  }
  window.addEventListener('resize', fitCanvas);
  fitCanvas();

  function show(rgba, width, height) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      fitCanvas();
    }
    context.putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
    if (times.firstPicture === undefined) times.firstPicture = performance.now();
    times.pictures++;
  }

  // ---- keys and pointer -------------------------------------------------

  // Keys the browser keeps for itself: reload, full screen, developer tools,
  // closing and opening tabs and windows, the address bar.
  function browserKeeps(e) {
    if (e.metaKey) return true;
    if (e.key === 'F5' || e.key === 'F11' || e.key === 'F12') return true;
    if (!e.ctrlKey || e.altKey) return false;
    const k = e.key.toLowerCase();
    return ['r', 'w', 't', 'n', 'l'].includes(k) || e.key === 'Tab' || (e.shiftKey && k === 'i');
  }

  function modifiers(e) {
    return (e.shiftKey ? SHIFT : 0) | (e.ctrlKey ? CTRL : 0) | (e.altKey ? ALT : 0) |
      (e.getModifierState && e.getModifierState('NumLock') ? NUM_LOCK : 0);
  }

  canvas.addEventListener('keydown', (e) => {
    if (browserKeeps(e)) return;
    e.preventDefault();
    wakeAudio();
    input.push({ kind: KEY, text: e.key + '\t' + e.code, flags: modifiers(e) });
  });

  function screenPoint(e) {
    const box = canvas.getBoundingClientRect();
    const x = Math.floor((e.clientX - box.left) * canvas.width / box.width);
    const y = Math.floor((e.clientY - box.top) * canvas.height / box.height);
    return { x: Math.max(0, Math.min(canvas.width - 1, x)), y: Math.max(0, Math.min(canvas.height - 1, y)) };
  }
  const BUTTON_BITS = [1, 4, 2];
  canvas.addEventListener('mousemove', (e) => input.push({ kind: MOVE, ...screenPoint(e) }));
  canvas.addEventListener('mousedown', (e) => {
    e.preventDefault();
    canvas.focus();
    wakeAudio();
    input.push({ kind: PRESS, ...screenPoint(e), flags: BUTTON_BITS[e.button] || 0 });
  });
  window.addEventListener('mouseup', (e) => input.push({ kind: RELEASE, ...screenPoint(e), flags: BUTTON_BITS[e.button] || 0 }));
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  // One notch a wheel event, positive away from the user; the page does not scroll.
  canvas.addEventListener('wheel', (e) => {
    e.preventDefault();
    if (e.deltaY !== 0) input.push({ kind: WHEEL, x: e.deltaY < 0 ? 1 : -1 });
  }, { passive: false });

  // ---- sound ------------------------------------------------------------

  let audio = null, oscillator = null;
  // Browsers start sound only after the user pressed something on the page.
  function wakeAudio() {
    if (audio === null && window.AudioContext) audio = new AudioContext();
    if (audio !== null && audio.state === 'suspended') audio.resume();
  }
  function tone(hz) {
    if (audio === null) return;
    if (hz <= 0) {
      if (oscillator !== null) oscillator.stop();
      oscillator = null;
      return;
    }
    if (oscillator === null) {
      oscillator = audio.createOscillator();
      oscillator.type = 'square';
      const gain = audio.createGain();
      gain.gain.value = 0.05;
      oscillator.connect(gain).connect(audio.destination);
      oscillator.start();
    }
    oscillator.frequency.value = hz;
  }

  // ---- files ------------------------------------------------------------

  function base64(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }

  function offer(bytes, name, type) {
    window.layerplotDownloads.push({ name, data: base64(bytes) });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  // The folder goes to the browser's storage after every file the program
  // finished; a change during a store is stored once that store is done.
  let storing = false, storeAgain = false, stored = false;
  function store() {
    if (!stored) return;
    if (storing) {
      storeAgain = true;
      return;
    }
    storing = true;
    FS.syncfs(false, () => {
      storing = false;
      window.layerplotStored++;
      if (storeAgain) {
        storeAgain = false;
        store();
      }
    });
  }

  // A print job appends to the printer file; once the file stops growing the
  // new part is offered as a download.
  let printed = 0, lastSize = 0;
  function watchPrinter() {
    let size = 0;
    try { size = FS.stat(PRINTER).size; } catch (e) { return; }
    if (size > printed && size === lastSize) {
      offer(FS.readFile(PRINTER).subarray(printed, size), 'LPT1.PRN', 'application/octet-stream');
      printed = size;
    }
    lastSize = size;
  }

  function openFile(file) {
    file.arrayBuffer().then((buffer) => {
      const name = file.name.replace(/[\/\\]/g, '_');
      FS.writeFile(FOLDER + '/' + name, new Uint8Array(buffer));
      store();
      input.push({ kind: PAGE_COMMAND, text: 'open:' + FOLDER + '/' + name });
      canvas.focus();
    });
  }

  document.getElementById('download-graph').addEventListener('click', () => {
    input.push({ kind: PAGE_COMMAND, text: 'graph' });
    canvas.focus();
  });
  document.getElementById('download-picture').addEventListener('click', () => {
    input.push({ kind: PAGE_COMMAND, text: 'picture' });
    canvas.focus();
  });
  document.getElementById('open-file').addEventListener('change', (e) => {
    if (e.target.files.length > 0) openFile(e.target.files[0]);
    e.target.value = '';
  });
  canvas.addEventListener('dragover', (e) => {
    e.preventDefault();
    canvas.classList.add('dropping');
  });
  canvas.addEventListener('dragleave', () => canvas.classList.remove('dropping'));
  canvas.addEventListener('drop', (e) => {
    e.preventDefault();
    canvas.classList.remove('dropping');
    if (e.dataTransfer.files.length > 0) openFile(e.dataTransfer.files[0]);
  });

  // ---- the program ------------------------------------------------------

  function writeExamples(list, keepExisting) {
    for (const [name, bytes] of list) {
      const path = FOLDER + '/' + name;
      if (keepExisting && FS.analyzePath(path).exists) continue;
      FS.writeFile(path, bytes);
    }
  }

  // The script's snapshot names; their folders are made before it runs.
  function snapshotNames(text) {
    const names = [];
    for (const line of text.split('\n')) {
      const m = /^\s*snap\s+(\S+)/.exec(line);
      if (m) names.push(m[1]);
    }
    return names;
  }
  function snapshotPath(name) { return name.startsWith('/') ? name : FOLDER + '/' + name; }

  function makeParents(path) {
    const parts = path.split('/').slice(1, -1);
    let at = '';
    for (const part of parts) {
      at += '/' + part;
      if (!FS.analyzePath(at).exists) FS.mkdir(at);
    }
  }

  let snapshots = [];
  function prepareScript(text) {
    FS.mkdir('/scripts');
    FS.writeFile('/scripts/script.txt', text);
    ENV.LAYERPLOT_BACKEND = 'headless';
    ENV.LAYERPLOT_SCRIPT = '/scripts/script.txt';
    snapshots = snapshotNames(text);
    for (const name of snapshots) makeParents(snapshotPath(name));
  }

  function collectSnapshots() {
    for (const name of snapshots) {
      const path = snapshotPath(name);
      if (FS.analyzePath(path).exists) window.layerplotSnapshots[name] = base64(FS.readFile(path));
    }
  }

  function startFolder(done) {
    makeParents(FOLDER + '/-');
    if (scriptName !== null) {  // a script runs on a fresh folder, never on stored files
      Promise.all([examples, script]).then(([list, text]) => {
        writeExamples(list, false);
        prepareScript(text);
        done();
      }).catch((e) => fail(e));
      return;
    }
    FS.mount(IDBFS, {}, FOLDER);
    FS.syncfs(true, (error) => {
      if (error) window.layerplotStderr.push('storage: ' + error);
      examples.then((list) => {
        writeExamples(list, true);
        stored = true;
        store();
        done();
      }).catch((e) => fail(e));
    });
  }

  // Fetched once the program runs, so that it does not hold back the first
  // picture; a PDF printed before it arrives has no embedded font.
  function loadPdfFont() {
    fetch('fonts/DejaVuSansMono.ttf', { cache: 'no-store' }).then((r) => r.arrayBuffer()).then((b) => {
      makeParents(PDF_FONT);
      FS.writeFile(PDF_FONT, new Uint8Array(b));
      window.layerplotFontReady = true;
    }).catch((e) => window.layerplotStderr.push('font: ' + e));
  }

  function fail(error) {
    status.textContent = 'The page could not start: ' + error;
    window.layerplotExitCode = -1;
  }

  window.Module = {
    layerplotInput: input,
    layerplotShow: show,
    layerplotTone: tone,
    layerplotOffer: (path, name, type) => offer(FS.readFile(path), name, type),
    layerplotFilesChanged: (path) => {
      store();
      // "PDF file" of the print menu writes into the folder: the page hands it over.
      if (scriptName === null && /\.pdf$/i.test(path)) {
        offer(FS.readFile(path), path.substring(path.lastIndexOf('/') + 1), 'application/pdf');
      }
    },
    print: (text) => {
      window.layerplotStdout.push(text);
      console.log(text);
    },
    printErr: (text) => {
      window.layerplotStderr.push(text);
      console.error(text);
    },
    preRun: [() => {
      // The environment is read once, as the runtime starts.
      if (scriptName === null) ENV.LAYERPLOT_PRINTER = PRINTER;
      addRunDependency('folder');
      startFolder(() => removeRunDependency('folder'));
    }],
    onRuntimeInitialized: () => {
      times.runtimeReady = performance.now();
      FS.chdir(FOLDER);
      if (scriptName === null) {
        setInterval(watchPrinter, 500);
        loadPdfFont();
        status.textContent = 'layerplot (48-bit) — press a key on the picture';
      } else {
        status.textContent = 'Running the script ' + scriptName;
      }
      canvas.focus();
      setTimeout(() => callMain([]), 0);
    },
    onExit: (code) => {
      if (scriptName !== null) collectSnapshots();
      store();
      window.layerplotExitCode = code;
      status.textContent = 'layerplot has ended (exit code ' + code + '). Reload the page to start again.';
    },
  };
})();
