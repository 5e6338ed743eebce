// The README's screenshot of Quillon Studio: the page opened from disk in a
// 1440 x 900 window of Debian's chromium, the shipped files on foot at
// 1920 x 1080, the radar clicked (its box, handles and keys shown).
//
//   node screenshot.js PAGE OUT.png      (make studio-screenshot)
//
// playwright-core comes from the browser tests' npm install (NODE_PATH);
// QUILLON_CHROMIUM names the browser (default /usr/bin/chromium).
'use strict';

const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { chromium } = require('playwright-core');

async function main([page, out]) {
  if (!page || !out) throw new Error('usage: node screenshot.js PAGE OUT.png');
  const browser = await chromium.launch({
    executablePath: process.env.QUILLON_CHROMIUM || '/usr/bin/chromium', headless: true,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update'],
  });
  try {
    const context = await browser.newContext({ viewport: { width: 1440, height: 900 }, deviceScaleFactor: 1 });
    const tab = await context.newPage();
    await tab.goto(pathToFileURL(path.resolve(page)).href);
    await tab.evaluate(async () => {
      await quillonStudio.ready;
      quillonStudio.setSize(1920, 1080);
      quillonStudio.setScene('hud-on-foot');
    });
    const radar = await tab.evaluate(() => quillonStudio.elements().find((e) => e.name === 'radar').box);
    const canvas = await tab.locator('#picture').boundingBox();
    const scale = canvas.width / 1920;
    await tab.mouse.click(canvas.x + (radar.left + radar.right) / 2 * scale, canvas.y + (radar.top + radar.bottom) / 2 * scale);
    await tab.waitForSelector('#selection:not([hidden])');
    await tab.mouse.move(0, 0);
    await tab.screenshot({ path: out });
    console.log(`${out}: the page at 1440 x 900, the radar selected`);
  } finally {
    await browser.close();
  }
}

main(process.argv.slice(2)).catch((error) => {
  console.error(error.message);
  process.exit(1);
});
