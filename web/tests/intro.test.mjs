// The built page in headless Chromium, as a person plays it: the whole
// intro with keys, with clicks and with taps, on JSPI and on the asyncify
// fallback, every stage's canvas pixel for pixel the picture tool's
// `png --aspect` of the page it shows; a missing picture's report; a
// phone's screen with touch only. Skipped, with the reason, where
// Chromium, puppeteer-core or the built page is missing.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import {
  PictureTool, captureCanvas, capturedDifference, launchChromium, missingForTests, serveSite,
} from './harness.mjs';

const missing = await missingForTests();
if (missing) {
  console.log(`# SKIP the web page's tests: ${missing}`);
}

const kStages = 5;
const kPromptRow = 23;
const kLastRow = 25;
const kRowBytes = 160;
const kWaitMs = 15000;

// Where a page at a wait may differ from the snapshot: the prompt's row,
// which the shimmer draws after its first poll and sweeps while it runs
// (waits 1 and 5); after the end, the bottom row, blanked.
function ignoredBytes(wait, ended) {
  const ignored = new Set();
  if (wait === 1 || wait === kStages) {
    for (let index = (kPromptRow - 1) * kRowBytes; index < kPromptRow * kRowBytes; ++index) {
      ignored.add(index);
    }
  }
  if (ended) {
    for (let index = (kLastRow - 1) * kRowBytes; index < kLastRow * kRowBytes; ++index) {
      ignored.add(index);
    }
  }
  return [...ignored];
}

async function waitForPage(page, want, ignored) {
  await page.waitForFunction((expected, skip) => {
    const shown = window.morrowg1.page;
    const skipped = new Set(skip);
    return expected.every((byte, index) => skipped.has(index) || shown[index] === byte);
  }, { timeout: kWaitMs, polling: 20 }, Array.from(want), ignored);
}

async function expectCanvasAsPng(page, tool) {
  const shownPage = await captureCanvas(page);
  const difference = await capturedDifference(page, tool.pngOf(shownPage));
  assert.equal(difference, null, 'the canvas is not what png --aspect draws of its page');
}

// Each wait reached, its canvas compared, then the next key given; after
// the last, the run ends and its last screen stays.
async function playThrough(page, tool, press) {
  for (let wait = 1; wait <= kStages; ++wait) {
    await waitForPage(page, tool.snapshotAt(wait), ignoredBytes(wait, false));
    await expectCanvasAsPng(page, tool);
    await press(wait);
  }
  await page.waitForFunction(() => window.morrowg1.endStatus !== null, { timeout: kWaitMs });
  assert.equal(await page.evaluate(() => window.morrowg1.endStatus), 0);
  await waitForPage(page, tool.snapshotAt(kStages), ignoredBytes(kStages, true));
  await expectCanvasAsPng(page, tool);
  const frames = await page.evaluate(() => window.morrowg1.frames);
  await press(kStages + 1);
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.equal(await page.evaluate(() => window.morrowg1.frames), frames,
    'a key after the end changed the page');
}

const kKeys = ['Enter', 'a', 'ArrowDown', 'F1', 'Escape', 'Space'];

async function openPage(context, site, { viewport, asyncify = false }) {
  const page = await context.browser.newPage();
  page.on('pageerror', (error) => console.log(`# page error: ${error}`));
  if (asyncify) {
    // A browser without JSPI, as far as the page can tell.
    await page.evaluateOnNewDocument(() => {
      delete WebAssembly.Suspending;
      delete WebAssembly.promising;
    });
  }
  await page.setViewport(viewport);
  await page.goto(site.url);
  return page;
}

// The canvas's place: a whole number of device pixels for each of its
// pixels where one fits, in the middle.
async function canvasPlace(page) {
  return page.evaluate(() => {
    const box = document.getElementById('screen').getBoundingClientRect();
    const ratio = window.devicePixelRatio;
    return {
      left: box.left * ratio,
      top: box.top * ratio,
      width: box.width * ratio,
      height: box.height * ratio,
      viewportWidth: Math.floor(window.innerWidth * ratio),
      viewportHeight: Math.floor(window.innerHeight * ratio),
    };
  });
}

async function resizeTo(page, width, height, scale) {
  await page.setViewport({ width, height });
  await page.waitForFunction((wanted) => {
    const box = document.getElementById('screen').getBoundingClientRect();
    return box.width * window.devicePixelRatio === wanted;
  }, { timeout: kWaitMs }, 720 * scale);
}

function assertCentredWholeScale(place, scale) {
  assert.equal(place.width, 720 * scale);
  assert.equal(place.height, 540 * scale);
  assert.ok(Math.abs(place.left - (place.viewportWidth - place.width) / 2) <= 1, JSON.stringify(place));
  assert.ok(Math.abs(place.top - (place.viewportHeight - place.height) / 2) <= 1, JSON.stringify(place));
}

describe('the web page', { skip: missing ?? false }, () => {
  const context = {};
  let site;
  let tool;

  before(async () => {
    site = await serveSite(process.env.MORROWG1_SITE);
    tool = new PictureTool(process.env.MORROWG1_BUILD);
    Object.assign(context, await launchChromium());
  });

  after(async () => {
    await context.close?.();
    await site?.close();
    tool?.close();
  });

  for (const asyncify of [false, true]) {
    const path = asyncify ? 'the asyncify fallback' : 'JSPI';

    test(`plays the whole intro with keys on ${path}, every stage as png draws it`, async () => {
      const page = await openPage(context, site, {
        viewport: { width: 1500, height: 1100 }, asyncify,
      });
      assert.equal(await page.evaluate(() => window.morrowg1.path), asyncify ? 'asyncify' : 'jspi');
      await playThrough(page, tool, (wait) => page.keyboard.press(kKeys[wait - 1]));
      assertCentredWholeScale(await canvasPlace(page), 2);
      await page.close();
    });

    test(`plays the whole intro with clicks on ${path}`, async () => {
      const page = await openPage(context, site, { viewport: { width: 800, height: 600 }, asyncify });
      await playThrough(page, tool, () => page.mouse.click(400, 300));
      await page.close();
    });
  }

  test('fetches only the module its browser runs, and rescales when the window changes', async () => {
    const served = site.served.length;
    const page = await openPage(context, site, { viewport: { width: 1500, height: 1100 } });
    await page.waitForFunction(() => window.morrowg1.frames > 0, { timeout: kWaitMs });
    const fetched = site.served.slice(served);
    assert.ok(fetched.includes('morrowg1.wasm'));
    assert.ok(!fetched.includes('morrowg1-asyncify.wasm'));
    assertCentredWholeScale(await canvasPlace(page), 2);
    await resizeTo(page, 2200, 1700, 3);
    assertCentredWholeScale(await canvasPlace(page), 3);
    await resizeTo(page, 1000, 560, 1);
    assertCentredWholeScale(await canvasPlace(page), 1);
    await page.close();
  });

  test("leaves the browser its own keys outside full screen; the full-screen button is no key", async () => {
    const page = await openPage(context, site, { viewport: { width: 800, height: 600 } });
    const title = tool.snapshotAt(1);
    await waitForPage(page, title, ignoredBytes(1, false));
    // After the page's own listener: whether it took each key from the browser.
    await page.evaluate(() => {
      window.keysTaken = [];
      window.addEventListener('keydown', (event) => {
        window.keysTaken.push(`${event.key} ${event.defaultPrevented}`);
      });
    });
    for (const [modifier, name] of [['Control', 'KeyA'], ['Alt', 'ArrowLeft'], [null, 'F12']]) {
      if (modifier) {
        await page.keyboard.down(modifier);
      }
      await page.keyboard.press(name);
      if (modifier) {
        await page.keyboard.up(modifier);
      }
    }
    await page.waitForFunction(() => window.keysTaken.length === 5, { timeout: kWaitMs });
    assert.deepEqual(await page.evaluate(() => window.keysTaken),
      ['Control false', 'a false', 'Alt false', 'ArrowLeft false', 'F12 false']);
    await page.click('#full-screen');
    await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: kWaitMs });
    await new Promise((resolve) => setTimeout(resolve, 500));
    await waitForPage(page, title, ignoredBytes(1, false));
    // In full screen every key is the intro's.
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyA');
    await page.keyboard.up('Control');
    await waitForPage(page, tool.snapshotAt(2), []);
    await page.close();
  });

  test('runs nothing while its tab is hidden, and goes on when it is shown again', async () => {
    const page = await openPage(context, site, { viewport: { width: 800, height: 600 } });
    await waitForPage(page, tool.snapshotAt(1), ignoredBytes(1, false));
    const counts = () => page.evaluate(() => [document.hidden, window.morrowg1.frames,
      window.morrowg1.keyWaits]);
    const other = await context.browser.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.hidden, { timeout: kWaitMs });
    const hidden = await counts();
    await new Promise((resolve) => setTimeout(resolve, 1000));
    assert.deepEqual(await counts(), hidden, 'the shimmer ran in a hidden tab');
    await page.bringToFront();
    await page.waitForFunction((frames) => window.morrowg1.frames > frames + 10,
      { timeout: kWaitMs }, hidden[1]);
    await other.close();
    await page.close();
  });

  test('plays on a phone with taps only, the picture whole and in the middle', async () => {
    const page = await openPage(context, site, {
      viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    });
    // 1170 device pixels across: each of the canvas's pixels is one.
    assertCentredWholeScale(await canvasPlace(page), 1);
    await playThrough(page, tool, () => page.touchscreen.tap(195, 422));
    await page.close();
  });

  test('reports a picture that cannot be fetched in the page, and waits for a key', async () => {
    const broken = await serveSite(process.env.MORROWG1_SITE, { missing: ['zor2.bin'] });
    try {
      const page = await context.browser.newPage();
      await page.setViewport({ width: 800, height: 600 });
      await page.goto(broken.url);
      await waitForPage(page, tool.snapshotAt(1), ignoredBytes(1, false));
      await page.keyboard.press('Space');
      const text = (bytes) => String.fromCharCode(...bytes.filter((_, index) => index % 2 === 0));
      await page.waitForFunction(() => {
        const bytes = window.morrowg1.page.filter((_, index) => index % 2 === 0);
        return String.fromCharCode(...bytes).includes('Hit any key to return to system');
      }, { timeout: kWaitMs });
      const shownPage = await captureCanvas(page);
      assert.match(text(shownPage), /File not found in module MORROWG1 at address [0-9A-F]{4}:[0-9A-F]{4}/);
      assert.equal(await capturedDifference(page, tool.pngOf(shownPage)), null);
      await new Promise((resolve) => setTimeout(resolve, 300));
      assert.equal(await page.evaluate(() => window.morrowg1.endStatus), null,
        'the report did not wait for a key');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => window.morrowg1.endStatus !== null, { timeout: kWaitMs });
      assert.equal(await page.evaluate(() => window.morrowg1.endStatus), 1);
      await page.close();
    } finally {
      await broken.close();
    }
  });
});
