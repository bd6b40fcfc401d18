// The page's side of the intro: fetches the module and the pictures, hands
// the module the time, the key events and the canvas, and waits while the
// module waits. The intro itself, its pace and its drawing are the module's.
// Nothing runs between the module's frames and waits: no animation loop, no
// timer while the page is still, and none at all while it is hidden.
'use strict';

(() => {
  const kPictures = ['zor1.bin', 'zor2.bin', 'zor3.bin'];
  const kWidth = 720;
  const kHeight = 540;
  const kPageBytes = 4000;
  const kKeyFlags = { shift: 1, ctrl: 2, alt: 4, altGraph: 8, numpad: 16 };
  const kNumpadLocation = 3;
  const kAsyncifyStackBytes = 16384;

  // Chosen by what the browser has: JSPI suspends the module as it is;
  // without it, the asyncify build unwinds and rewinds around each wait.
  const jspi = typeof WebAssembly.Suspending === 'function' &&
    typeof WebAssembly.promising === 'function';
  const moduleFile = jspi ? 'morrowg1.wasm' : 'morrowg1-asyncify.wasm';
  const moduleBytes = fetch(moduleFile).then((response) => response.arrayBuffer());
  // A picture that cannot be fetched is missing, and the intro reports it
  // when it comes to load it, as the PC did.
  const pictures = kPictures.map((name) => fetch(name)
    .then((response) => (response.ok ? response.arrayBuffer() : null))
    .catch(() => null));

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const fullScreenButton = document.getElementById('full-screen');

  // What the page shows, for its tests and its figures.
  const shown = {
    path: jspi ? 'jspi' : 'asyncify',
    frames: 0,
    firstFrameAt: null,
    lastFrameAt: null,
    keyWaits: 0,
    page: new Uint8Array(kPageBytes),
    blinkShown: true,
    endStatus: null,
    failure: null,
  };
  window.morrowg1 = shown;

  // The largest whole number of device pixels for each of the canvas's
  // pixels that fits, in the middle; where not even one fits, the widest
  // 4:3 that does.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.floor(window.innerWidth * ratio);
    const height = Math.floor(window.innerHeight * ratio);
    const scale = Math.floor(Math.min(width / kWidth, height / kHeight));
    const shownWidth = scale >= 1 ? kWidth * scale : Math.min(width, Math.floor(height * 4 / 3));
    const shownHeight = scale >= 1 ? kHeight * scale : Math.floor(shownWidth * 3 / 4);
    canvas.style.width = `${shownWidth / ratio}px`;
    canvas.style.height = `${shownHeight / ratio}px`;
    canvas.style.left = `${Math.floor((width - shownWidth) / 2) / ratio}px`;
    canvas.style.top = `${Math.floor((height - shownHeight) / 2) / ratio}px`;
  }
  fit();
  window.addEventListener('resize', fit);

  // Waiting, with the fractional-deadline trap in mind: a timer may fire a
  // little early, so the wait is made again until the deadline has come.
  // A hidden page waits until it is shown again.
  const visibilityWaiters = [];
  document.addEventListener('visibilitychange', () => {
    if (!document.hidden) {
      visibilityWaiters.splice(0).forEach((resume) => resume());
    }
  });

  function waitUntil(deadline, done) {
    let timer = null;
    let cancelled = false;
    const check = () => {
      timer = null;
      if (cancelled) {
        return;
      }
      if (document.hidden) {
        visibilityWaiters.push(check);
        return;
      }
      const remaining = deadline - performance.now();
      if (remaining <= 0) {
        done();
      } else {
        timer = setTimeout(check, remaining);
      }
    };
    check();
    return () => {
      cancelled = true;
      if (timer !== null) {
        clearTimeout(timer);
      }
    };
  }

  function sleepUntil(deadline) {
    if (!document.hidden && performance.now() >= deadline) {
      return undefined;
    }
    return new Promise((resolve) => waitUntil(deadline, resolve));
  }

  const keyEvents = [];
  let keyWaiter = null;

  function waitForKeys(deadline) {
    shown.keyWaits += 1;
    if (keyEvents.length > 0 || (deadline >= 0 && !document.hidden && performance.now() >= deadline)) {
      return undefined;
    }
    return new Promise((resolve) => {
      let cancel = null;
      const done = () => {
        keyWaiter = null;
        if (cancel) {
          cancel();
        }
        resolve();
      };
      keyWaiter = done;
      if (deadline >= 0) {
        cancel = waitUntil(deadline, done);
      }
    });
  }

  function queueKey(key, code, flags) {
    keyEvents.push({ key, code, flags });
    if (keyWaiter) {
      keyWaiter();
    }
  }

  // Outside full screen, keys with Ctrl, Alt or the system key, and the
  // browser's own function keys, stay the browser's: reload, tabs, history.
  function browsersKey(event) {
    if (document.fullscreenElement) {
      return false;
    }
    return event.ctrlKey || event.altKey || event.metaKey ||
      ['F5', 'F11', 'F12'].includes(event.key);
  }

  window.addEventListener('keydown', (event) => {
    if (browsersKey(event) || event.isComposing) {
      return;
    }
    event.preventDefault();
    const flags = (event.shiftKey ? kKeyFlags.shift : 0) | (event.ctrlKey ? kKeyFlags.ctrl : 0) |
      (event.altKey ? kKeyFlags.alt : 0) |
      (event.getModifierState('AltGraph') ? kKeyFlags.altGraph : 0) |
      (event.location === kNumpadLocation ? kKeyFlags.numpad : 0);
    queueKey(event.key, event.code, flags);
  });

  // A tap or a click is a key, so the intro plays on a phone.
  window.addEventListener('pointerdown', (event) => {
    if (fullScreenButton.contains(event.target)) {
      return;
    }
    event.preventDefault();
    canvas.focus();
    queueKey(' ', 'Space', 0);
  });

  fullScreenButton.addEventListener('click', () => {
    const request = document.documentElement.requestFullscreen;
    if (request) {
      request.call(document.documentElement).then(() => canvas.focus(), () => {});
    }
  });

  canvas.focus();

  let memory = null;

  const encoder = new TextEncoder();
  function takeKeyEvent(buffer, capacity) {
    const event = keyEvents.shift();
    if (!event) {
      return -1;
    }
    const key = encoder.encode(event.key).subarray(0, 255);
    const code = encoder.encode(event.code).subarray(0, 255);
    if (key.length + code.length > capacity) {
      return takeKeyEvent(buffer, capacity);
    }
    const bytes = new Uint8Array(memory.buffer, buffer, capacity);
    bytes.set(key);
    bytes.set(code, key.length);
    return key.length | (code.length << 8) | (event.flags << 16);
  }

  function showRows(pixels, firstRow, rowCount, page, blinkShown) {
    if (rowCount > 0) {
      const data = new Uint8ClampedArray(memory.buffer, pixels + firstRow * kWidth * 4,
        rowCount * kWidth * 4);
      context.putImageData(new ImageData(data, kWidth, rowCount), 0, firstRow);
    }
    shown.page.set(new Uint8Array(memory.buffer, page, kPageBytes));
    shown.blinkShown = blinkShown !== 0;
    shown.frames += 1;
    shown.lastFrameAt = performance.now();
    if (shown.firstFrameAt === null) {
      shown.firstFrameAt = shown.lastFrameAt;
    }
  }

  class RunEnded extends Error {
    constructor(status) {
      super(`the intro ended with status ${status}`);
      this.status = status;
    }
  }

  // The few system calls the C library links in; the intro makes none of
  // them on its way, so each only answers as a system without them would.
  const kNoSystem = 52;
  const system = new Proxy({}, {
    get: (target, name) => (name === 'proc_exit' ? (status) => { throw new RunEnded(status); }
      : () => kNoSystem),
  });

  // The asyncify build's waits: the module unwinds to the run's call,
  // which awaits the wait's promise, then calls again to rewind.
  function asyncified() {
    let exports = null;
    let data = 0;
    let pending = null;
    const wrap = (wait) => (...args) => {
      if (pending) {
        exports.asyncify_stop_rewind();
        pending = null;
        return undefined;
      }
      const promise = wait(...args);
      if (promise) {
        pending = promise;
        exports.asyncify_start_unwind(data);
      }
      return undefined;
    };
    const start = async (instanceExports, ...args) => {
      exports = instanceExports;
      data = exports.allocate(kAsyncifyStackBytes);
      const view = new Uint32Array(memory.buffer, data, 2);
      view[0] = data + 8;
      view[1] = data + kAsyncifyStackBytes;
      for (;;) {
        exports.run(...args);
        if (!pending) {
          return;
        }
        exports.asyncify_stop_unwind();
        await pending;
        exports.asyncify_start_rewind(data);
      }
    };
    return { wrap, start };
  }

  const asyncify = jspi ? null : asyncified();
  const suspending = (wait) => (jspi ? new WebAssembly.Suspending(wait) : asyncify.wrap(wait));

  const imports = {
    morrowg1: {
      now: () => performance.now(),
      sleepUntil: suspending(sleepUntil),
      waitForKeys: suspending(waitForKeys),
      takeKeyEvent,
      showRows,
      endRun: (status) => { throw new RunEnded(status); },
    },
    wasi_snapshot_preview1: system,
  };

  async function run() {
    const { instance } = await WebAssembly.instantiate(await moduleBytes, imports);
    const { exports } = instance;
    memory = exports.memory;
    exports._initialize();
    const held = exports.newPictures();
    const loaded = await Promise.all(pictures);
    kPictures.forEach((name, index) => {
      if (!loaded[index]) {
        return;
      }
      const nameBytes = encoder.encode(name);
      const bytes = new Uint8Array(loaded[index]);
      const nameAt = exports.allocate(nameBytes.length);
      const bytesAt = exports.allocate(Math.max(bytes.length, 1));
      new Uint8Array(memory.buffer, nameAt, nameBytes.length).set(nameBytes);
      new Uint8Array(memory.buffer, bytesAt, bytes.length).set(bytes);
      exports.addPicture(held, nameAt, nameBytes.length, bytesAt, bytes.length);
    });
    if (jspi) {
      await WebAssembly.promising(exports.run)(held);
    } else {
      await asyncify.start(exports, held);
    }
  }

  run().catch((error) => {
    if (error instanceof RunEnded) {
      shown.endStatus = error.status;
    } else {
      shown.failure = String(error);
      console.error(error);
    }
  });
})();
