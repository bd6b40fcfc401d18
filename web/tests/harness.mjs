// What the page's tests share: the built page served from this machine,
// headless Chromium driven through puppeteer-core, and the page's pictures
// compared with the picture tool's PNG of the same page.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { delimiter, extname, join } from 'node:path';

export const kPageBytes = 4000;

// Paths the build gives: MORROWG1_SITE (the page's folder), MORROWG1_BUILD
// (the programs and the pictures), CHROMIUM (else chromium on PATH).
export function chromiumPath() {
  if (process.env.CHROMIUM) {
    return process.env.CHROMIUM;
  }
  for (const folder of (process.env.PATH ?? '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const candidate = join(folder, name);
      if (folder && existsSync(candidate)) {
        return candidate;
      }
    }
  }
  return null;
}

export async function loadPuppeteer() {
  try {
    return (await import('puppeteer-core')).default;
  } catch {
    return null;
  }
}

// Why the page's tests cannot run here, or null when they can.
export async function missingForTests() {
  if (!process.env.MORROWG1_SITE || !existsSync(join(process.env.MORROWG1_SITE, 'index.html'))) {
    return 'no built page: set MORROWG1_SITE to build/web/site';
  }
  if (!chromiumPath()) {
    return 'no chromium on PATH (Debian package chromium) or in CHROMIUM';
  }
  if (!(await loadPuppeteer())) {
    return 'no puppeteer-core: run npm ci in web/tests';
  }
  return null;
}

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.bin': 'application/octet-stream',
};

// The page's folder over HTTP on the loopback address; names in `missing`
// answer 404, as a server without that file would.
export async function serveSite(folder, { missing = [] } = {}) {
  const served = [];
  const server = createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname.slice(1)) ||
      'index.html';
    served.push(name);
    const path = join(folder, name);
    if (missing.includes(name) || name.includes('..') || !existsSync(path)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': kTypes[extname(name)] ?? 'application/octet-stream' });
    response.end(readFileSync(path));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    served,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

export async function launchChromium() {
  const puppeteer = await loadPuppeteer();
  const profile = mkdtempSync(join(tmpdir(), 'morrowg1-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) {
    args.push('--no-sandbox');
  }
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), headless: true, args, userDataDir: profile,
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// The screen image file of a page: the 7-byte header the loader reads,
// then the page.
export function screenImageOf(page) {
  const header = Buffer.from([0xfd, 0x00, 0xb8, 0x00, 0x00, kPageBytes & 0xff, kPageBytes >> 8]);
  return Buffer.concat([header, Buffer.from(page)]);
}

function run(program, args, cwd) {
  const result = spawnSync(program, args, { cwd, encoding: 'utf8' });
  if (result.status !== 0) {
    throw new Error(`${program} ${args.join(' ')}: ${result.stderr || result.error}`);
  }
}

// The picture tool's `png --aspect` of a page, and the snapshot of the
// intro's page at one of its waits, from the build.
export class PictureTool {
  constructor(buildFolder) {
    this.build = buildFolder;
    this.scratch = mkdtempSync(join(tmpdir(), 'morrowg1-web-'));
  }

  pngOf(page) {
    const image = join(this.scratch, 'page.bin');
    const png = join(this.scratch, 'page.png');
    writeFileSync(image, screenImageOf(page));
    run(join(this.build, 'morrowg1-picture'), ['png', '--aspect', '--still', image, png],
      this.scratch);
    return readFileSync(png);
  }

  snapshotAt(wait) {
    const image = join(this.scratch, `wait${wait}.bin`);
    run(join(this.build, 'morrowg1-intro-snapshot'), [String(wait), image], this.build);
    return new Uint8Array(readFileSync(image).subarray(7));
  }

  close() {
    rmSync(this.scratch, { recursive: true, force: true });
  }
}

// In the page: the canvas's pixels and the page they show, taken together
// in one task while the module waits, in the blink phase that shows
// blinking glyphs (the phase `png --still` draws). Gives the page's bytes;
// the pixels stay in the page for capturedDifference.
export async function captureCanvas(page) {
  return page.evaluate(async () => {
    while (!window.morrowg1.blinkShown) {
      await new Promise((resolve) => setTimeout(resolve, 5));
    }
    const canvas = document.getElementById('screen');
    window.capturedPixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    return Array.from(window.morrowg1.page);
  });
}

// The captured pixels against a PNG's, decoded by the browser: null when
// they are equal, else the first pixel that is not.
export async function capturedDifference(page, png) {
  return page.evaluate(async (base64) => {
    const image = new Image();
    image.src = `data:image/png;base64,${base64}`;
    await image.decode();
    const have = window.capturedPixels;
    if (image.width !== have.width || image.height !== have.height) {
      return `the PNG is ${image.width} x ${image.height}, the canvas ${have.width} x ${have.height}`;
    }
    const expected = new OffscreenCanvas(image.width, image.height).getContext('2d');
    expected.drawImage(image, 0, 0);
    const want = expected.getImageData(0, 0, image.width, image.height).data;
    for (let index = 0; index < want.length; ++index) {
      if (want[index] !== have.data[index]) {
        const pixel = Math.floor(index / 4);
        const at = pixel * 4;
        return `pixel (${pixel % have.width}, ${Math.floor(pixel / have.width)}) is ` +
          `${Array.from(have.data.slice(at, at + 4))}, the PNG has ${Array.from(want.slice(at, at + 4))}`;
      }
    }
    return null;
  }, Buffer.from(png).toString('base64'));
}
