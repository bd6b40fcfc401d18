// The web page's figures, measured in headless Chromium from a server on
// this machine (docs/figures.md): what it downloads (gzip -9), its first
// frame after navigation, the shimmer's polls a second, the tab's CPU on a
// still page, and a key's way to the next stage's first frame.
//   MORROWG1_SITE=build/web/site MORROWG1_BUILD=build node measure.mjs
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { PictureTool, launchChromium, missingForTests, serveSite } from './harness.mjs';

const missing = await missingForTests();
if (missing) {
  console.log(`cannot measure: ${missing}`);
  process.exit(1);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const folder = process.env.MORROWG1_SITE;
const site = await serveSite(folder);
const tool = new PictureTool(process.env.MORROWG1_BUILD);
const { browser, close } = await launchChromium();

async function open({ asyncify = false } = {}) {
  const page = await browser.newPage();
  if (asyncify) {
    await page.evaluateOnNewDocument(() => {
      delete WebAssembly.Suspending;
      delete WebAssembly.promising;
    });
  }
  await page.setViewport({ width: 1500, height: 1100 });
  const first = site.served.length;
  await page.goto(site.url);
  await page.waitForFunction(() => window.morrowg1.frames > 0);
  await sleep(300);
  return { page, fetched: site.served.slice(first) };
}

function gzipBytes(names) {
  return names.reduce((sum, name) => sum + gzipSync(readFileSync(join(folder, name)), { level: 9 }).length, 0);
}

async function waitForPage(page, wait, ignoreRows) {
  const want = Array.from(tool.snapshotAt(wait));
  await page.waitForFunction((expected, rows) => expected.every((byte, index) =>
    rows.includes(Math.floor(index / 160) + 1) || window.morrowg1.page[index] === byte),
  { timeout: 30000, polling: 10 }, want, ignoreRows);
}

async function cpuMilliseconds(page, client, seconds) {
  const taskTime = async () => (await client.send('Performance.getMetrics')).metrics
    .find((metric) => metric.name === 'TaskDuration').value;
  const before = await taskTime();
  await sleep(seconds * 1000);
  return ((await taskTime()) - before) * 1000 / seconds;
}

for (const asyncify of (process.env.ONLY_ASYNCIFY ? [true] : [false, true])) {
  const label = asyncify ? 'asyncify' : 'JSPI';
  const firstFrames = [];
  let download = 0;
  for (let run = 0; run < 9; ++run) {
    const { page, fetched } = await open({ asyncify });
    firstFrames.push(await page.evaluate(() => window.morrowg1.firstFrameAt));
    download = gzipBytes([...new Set(fetched)]);
    await page.close();
  }
  console.log(`${label}: download ${download} bytes gzip; first frame ${median(firstFrames).toFixed(1)} ms ` +
    `median of 9 (${Math.min(...firstFrames).toFixed(1)}-${Math.max(...firstFrames).toFixed(1)})`);

  const { page } = await open({ asyncify });
  const client = await page.createCDPSession();
  await client.send('Performance.enable');
  const polls = await page.evaluate(async () => {
    const waits = window.morrowg1.keyWaits;
    const frames = window.morrowg1.frames;
    await new Promise((resolve) => setTimeout(resolve, 5000));
    return { polls: (window.morrowg1.keyWaits - waits) / 5, frames: (window.morrowg1.frames - frames) / 5 };
  });
  const shimmerCpu = await cpuMilliseconds(page, client, 3);
  console.log(`${label}: shimmer ${polls.polls} polls a second, ${polls.frames} frames a second, ` +
    `${shimmerCpu.toFixed(1)} ms of CPU a second`);

  await page.keyboard.press('Space');
  await waitForPage(page, 2, [23]);
  await sleep(500);
  const blinking = await cpuMilliseconds(page, client, 5);
  console.log(`${label}: story page (its one glyph blinking) ${blinking.toFixed(2)} ms of CPU a second`);
  await page.close();

  // Key to the next stage's first frame, timed from the keydown event.
  // From the still pages: the title's shimmer changes the page by itself.
  const second = (await open({ asyncify })).page;
  await second.keyboard.press('Space');
  await waitForPage(second, 2, [23]);
  await sleep(300);
  const keyToFrame = [];
  for (let wait = 3; wait <= 5; ++wait) {
    const timing = second.evaluate(() => new Promise((resolve) => {
      const before = Array.from(window.morrowg1.page);
      window.addEventListener('keydown', (event) => {
        const pressed = event.timeStamp;
        const check = () => {
          if (window.morrowg1.page.some((byte, index) => byte !== before[index])) {
            resolve(window.morrowg1.lastFrameAt - pressed);
          } else {
            setTimeout(check, 0);
          }
        };
        check();
      }, { once: true });
    }));
    await sleep(50);
    await second.keyboard.press('Space');
    keyToFrame.push(await timing);
    await waitForPage(second, wait, [23]);
    await sleep(300);
  }
  await second.keyboard.press('Space');
  await second.waitForFunction(() => window.morrowg1.endStatus !== null);
  const client2 = await second.createCDPSession();
  await client2.send('Performance.enable');
  const endedCpu = await cpuMilliseconds(second, client2, 5);
  console.log(`${label}: key to the next stage's first frame ${keyToFrame.map((ms) => ms.toFixed(1)).join(', ')} ms; ` +
    `after the end ${endedCpu.toFixed(2)} ms of CPU a second`);
  await second.close();
}

await close();
await site.close();
tool.close();
