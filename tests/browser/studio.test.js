// The layout editor's page in a real browser, Debian's chromium driven by
// playwright-core: opened from disk, it starts from the shipped files, opens
// damaged ones and shows the checker's warnings, changes only the value an
// edit touches, and undoes back to the text it loaded.
//
// Environment (set by the wasm preset's ctest): QUILLON_STUDIO_PAGE, the page;
// QUILLON_CHROMIUM, the browser; QUILLON_SOURCE_DIR; QUILLON_CHECK_PROGRAM,
// the native quillon-check when it is built (its warnings are compared).
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { chromium } = require('playwright-core');

const PAGE = process.env.QUILLON_STUDIO_PAGE;
const CHROMIUM = process.env.QUILLON_CHROMIUM;
const SOURCE = process.env.QUILLON_SOURCE_DIR || path.join(__dirname, '..', '..');
const CHECKER = [process.env.QUILLON_CHECK_PROGRAM].find((program) => program && fs.existsSync(program));
const DAMAGED_SETTINGS = path.join(__dirname, 'damaged-quillon.dat');
const DAMAGED_COLOURS = path.join(__dirname, 'damaged-hudcolor.dat');
// Headless, and quiet towards a closed network.
const FLAGS = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
               '--disable-component-update', '--disable-sync'];

let context;
let page;
let scratch;
const requests = [];
const pageErrors = [];

// The page's strings stand for bytes, one character each.
const text = (file) => fs.readFileSync(file).toString('latin1');
const lines = (s) => s.split('\n');
const studio = (call, ...args) => page.evaluate(call, ...args);

async function saved(button) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
  return fs.readFileSync(await download.path()).toString('latin1');
}

async function loadDamaged() {
  await studio(([s, c]) => quillonStudio.load(s, c), [text(DAMAGED_SETTINGS), text(DAMAGED_COLOURS)]);
}

before(async () => {
  assert.ok(PAGE && fs.existsSync(PAGE), `the page is built: ${PAGE}`);
  assert.ok(CHROMIUM && fs.existsSync(CHROMIUM),
            `chromium is installed (scripts/install-deps) or named by QUILLON_CHROMIUM: ${CHROMIUM}`);
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'quillon-studio-'));
  context = await chromium.launchPersistentContext(path.join(scratch, 'profile'), {
    executablePath: CHROMIUM, headless: true, args: FLAGS, acceptDownloads: true,
    viewport: { width: 1600, height: 1000 },
  });
  page = context.pages()[0] || await context.newPage();
  page.on('request', (request) => requests.push(request.url()));
  page.on('pageerror', (error) => pageErrors.push(String(error)));
});

after(async () => {
  if (context) await context.close();
  if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
});

test('opens from disk by itself, without the network', async () => {
  await page.goto(pathToFileURL(PAGE).href);
  const ready = await studio(() => quillonStudio.ready.then(() => quillonStudio.readyTime));
  console.log(`page ready: ${ready.toFixed(0)} ms after opening (goal: at most 1000 ms)`);
  console.log(`page size: ${fs.statSync(PAGE).size} bytes (goal: at most 3 MB)`);
  // The page itself and its embedded module (a data: address) only.
  assert.deepEqual(requests.filter((url) => !url.startsWith('file:') && !url.startsWith('data:')), []);
  assert.deepEqual(pageErrors, []);
});

test('starts from the shipped files, which have no warnings', async () => {
  assert.equal(await studio(() => quillonStudio.settingsText()), text(path.join(SOURCE, 'data/Quillon/quillon.dat')));
  assert.equal(await studio(() => quillonStudio.coloursText()), text(path.join(SOURCE, 'data/Quillon/hudcolor.dat')));
  assert.deepEqual(await studio(() => quillonStudio.warnings()), []);
  assert.equal(await page.locator('#warnings li.none').count(), 1);
});

// The damaged lines of the two fixtures.
const DAMAGED = [
  ['quillon.dat', 3], ['quillon.dat', 4], ['quillon.dat', 7], ['quillon.dat', 9], ['quillon.dat', 10],
  ['quillon.dat', 13], ['quillon.dat', 14], ['hudcolor.dat', 3], ['hudcolor.dat', 4],
];

test('damaged files opened with the file picker show the checker\'s warnings', async () => {
  // Named otherwise, each is told apart by its keys.
  await page.setInputFiles('#open-files', [DAMAGED_SETTINGS, DAMAGED_COLOURS]);
  await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Opened'));
  assert.equal(await studio(() => quillonStudio.settingsText()), text(DAMAGED_SETTINGS));
  assert.equal(await studio(() => quillonStudio.coloursText()), text(DAMAGED_COLOURS));

  const warnings = await studio(() => quillonStudio.warnings());
  assert.deepEqual(warnings.map((w) => [w.file, w.line]), DAMAGED);
  assert.deepEqual(await page.locator('#warnings .where').allTextContents(), DAMAGED.map(([f, l]) => `${f}:${l}`));
  for (const w of warnings) assert.ok(w.text.startsWith(`${w.file}:${w.line}: warning: ${w.message}`), w.text);

  // The same engine as the program: the same messages, word for word.
  if (CHECKER) {
    const expected = [];
    for (const [fixture, name] of [[DAMAGED_SETTINGS, 'quillon.dat'], [DAMAGED_COLOURS, 'hudcolor.dat']]) {
      fs.copyFileSync(fixture, path.join(scratch, name));
      const run = spawnSync(CHECKER, [name], { cwd: scratch, encoding: 'latin1' });
      assert.equal(run.status, 1, run.stderr);
      expected.push(...run.stdout.split('\n').filter((line) => line.includes(': warning: ')));
    }
    assert.deepEqual(warnings.map((w) => w.text), expected);
  } else {
    console.log('QUILLON_CHECK_PROGRAM not set: the messages are not compared with quillon-check');
  }

  // What the plug-in reads: the first line of a key, what can be read of a value.
  const read = await studio(() => ['ENABLE_RADAR', 'RADAR_POSN', 'MONEY_SCALE', 'RELOAD_SETTINGS', 'CLOCK_SCALE',
                                   'HUD_COLOUR_GREEN'].map((key) => quillonStudio.value(key)));
  assert.deepEqual(read.map((v) => [v.key, v.value, v.line]), [
    ['ENABLE_RADAR', true, 3], ['RADAR_POSN', [120, 130], 4], ['MONEY_SCALE', [1.1, 2], 8],
    ['RELOAD_SETTINGS', 0, 10], ['CLOCK_SCALE', [1, 1.9], 0], ['HUD_COLOUR_GREEN', [0, 157, 67, 255], 3],
  ]);
  assert.equal(await page.isChecked('input[type=checkbox][data-key="ENABLE_RADAR"]'), true);
  assert.equal(await page.inputValue('input[data-key="RADAR_POSN"][data-component="1"]'), '130');
});

// Each edit through the page's controls, the line it changes (1-based; past
// the end: appended) and that line afterwards.
const PAGE_EDITS = [
  { what: 'a pair\'s missing y', file: 'settings', line: 4, after: 'RADAR_POSN 120 200,150 ; x only\r',
    edit: (p) => p.fill('input[data-key="RADAR_POSN"][data-component="1"]', '200') },
  { what: 'a pair\'s x', file: 'settings', line: 8, after: 'MONEY_SCALE 1.25 2.0   # bigger\r',
    edit: (p) => p.fill('input[data-key="MONEY_SCALE"][data-component="0"]', '1.25') },
  { what: 'a switch written "off"', file: 'settings', line: 3, after: 'ENABLE_RADAR 0\r',
    edit: (p) => p.uncheck('input[data-key="ENABLE_RADAR"]') },
  { what: 'a switch after tabs and "="', file: 'settings', line: 5, after: 'RADAR_TOP\t=\t0\r',
    edit: (p) => p.uncheck('input[data-key="RADAR_TOP"]') },
  { what: 'an absent key', file: 'settings', line: 15, after: 'TEXT_BOX_WIDTH 400\r',
    edit: (p) => p.fill('input[data-key="TEXT_BOX_WIDTH"]', '400') },
  { what: 'a colour\'s alpha after a comma', file: 'colours', line: 4, after: 'HUD_COLOUR_BLUE 20 25 200 128,25,200',
    edit: (p) => p.fill('input[data-key="HUD_COLOUR_BLUE"][data-component="3"]', '128') },
  { what: 'a colour picked', file: 'colours', line: 2, after: 'HUD_COLOUR_RED 16 32 48',
    edit: (p) => p.locator('input[type=color][data-key="HUD_COLOUR_RED"]').evaluate((input) => {
      input.value = '#102030';
      input.dispatchEvent(new Event('change', { bubbles: true }));
    }) },
];

for (const c of PAGE_EDITS) {
  test(`an edit through the page changes only that value: ${c.what}`, async () => {
    await loadDamaged();
    const loaded = text(c.file === 'settings' ? DAMAGED_SETTINGS : DAMAGED_COLOURS);
    await c.edit(page);
    await page.keyboard.press('Tab');  // a typed value counts once the field is left
    const after = lines(await saved(c.file === 'settings' ? '#save-settings' : '#save-colours'));
    const before = lines(loaded);
    const expected = before.slice();
    if (c.line > before.length - 1 && before[before.length - 1] === '') expected.splice(c.line - 1, 0, c.after);
    else expected[c.line - 1] = c.after;
    assert.deepEqual(after, expected);

    await page.click('#undo');
    const getter = c.file === 'settings' ? () => quillonStudio.settingsText() : () => quillonStudio.coloursText();
    assert.equal(await studio(getter), loaded);
  });
}

test('undo returns the text to what was loaded, redo goes forward again', async () => {
  await loadDamaged();
  const loaded = text(DAMAGED_SETTINGS);
  await studio(() => {
    quillonStudio.setValue('RADAR_POSN', '300 400');
    quillonStudio.setValue('RADAR_TOP', 'no');
    quillonStudio.setValue('HUD_COLOUR_RED', '1 2 3 4');
  });
  await page.uncheck('input[data-key="ENABLE_TEXT_BOX"]');
  await page.fill('input[data-key="CLOCK_POSN"][data-component="0"]', '160');
  await page.keyboard.press('Tab');
  const edited = await studio(() => quillonStudio.settingsText());
  assert.notEqual(edited, loaded);

  await page.locator('body').click({ position: { x: 5, y: 5 } });
  for (let i = 0; i < 5; ++i) await page.keyboard.press('Control+z');
  assert.equal(await studio(() => quillonStudio.settingsText()), loaded);
  assert.equal(await studio(() => quillonStudio.coloursText()), text(DAMAGED_COLOURS));
  assert.equal(await page.isDisabled('#undo'), true);
  assert.equal(await studio(() => quillonStudio.undo()), false);

  for (let i = 0; i < 5; ++i) await page.click('#redo');
  assert.equal(await studio(() => quillonStudio.settingsText()), edited);
  assert.equal(await page.isDisabled('#redo'), true);
});

test('a refused edit says why and changes nothing', async () => {
  await loadDamaged();
  const outcome = await studio(() => {
    try {
      quillonStudio.setValue('HUD_COLOUR_RED', '256');
      return 'accepted';
    } catch (error) {
      return error.message;
    }
  });
  assert.match(outcome, /^HUD_COLOUR_RED "256": not a value of this key/);
  await page.fill('input[data-key="RADAR_POSN"][data-component="0"]', 'abc');
  await page.keyboard.press('Tab');
  assert.match(await page.textContent('#status'), /RADAR_POSN x "abc": not a value/);
  assert.equal(await page.inputValue('input[data-key="RADAR_POSN"][data-component="0"]'), '120');
  assert.equal(await studio(() => quillonStudio.settingsText()), text(DAMAGED_SETTINGS));
});

test('a hudcolor.dat dropped on the page opens as the colour file', async () => {
  await loadDamaged();
  const colours = '# dropped\r\nHUD_COLOUR_YELLOW 250 250 0\r\n';
  await page.evaluate((bytes) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([Uint8Array.from(bytes)], 'HUDCOLOR.DAT'));
    document.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, Array.from(Buffer.from(colours, 'latin1')));
  await page.waitForFunction((c) => quillonStudio.coloursText() === c, colours);
  assert.equal(await studio(() => quillonStudio.settingsText()), text(DAMAGED_SETTINGS));
  assert.equal(await studio(() => quillonStudio.value('HUD_COLOUR_YELLOW').line), 2);
});

test('screen sizes and scenes', async () => {
  const presets = await page.locator('#size-preset option').evaluateAll((options) => options.map((o) => o.value));
  assert.deepEqual(presets, ['1280x720', '1920x1080', '2560x1440', '2560x1080', '3440x1440', '3840x2160', '1024x768',
                             '1080x1920', '']);
  await page.selectOption('#size-preset', '1080x1920');
  assert.deepEqual(await studio(() => quillonStudio.size()), { width: 1080, height: 1920 });
  await studio(() => quillonStudio.setSize(3440, 1440));
  assert.deepEqual(await page.evaluate(() => [document.getElementById('picture').width, document.getElementById('picture').height]), [3440, 1440]);
  await page.fill('#width', '1366');
  await page.fill('#height', '768');
  await page.keyboard.press('Tab');
  assert.deepEqual(await studio(() => quillonStudio.size()), { width: 1366, height: 768 });
  assert.equal(await page.inputValue('#size-preset'), '');
  // The canvas shows the scene's ground until the element code draws on it.
  const ground = await page.evaluate(() => Array.from(document.getElementById('picture').getContext('2d').getImageData(5, 5, 1, 1).data));
  assert.deepEqual(ground, [0x4a, 0x5a, 0x6b, 255]);

  for (const [w, h] of [[0, 5], [7681, 100], [1.5, 100], ['x', 100]]) {
    const message = await studio(([a, b]) => {
      try { quillonStudio.setSize(a, b); return 'accepted'; } catch (error) { return error.message; }
    }, [w, h]);
    assert.match(message, /a screen size is two whole numbers from 1 to 7680/, `${w} x ${h}`);
  }

  const scenes = await studio(() => quillonStudio.scenes());
  const counts = {};
  for (const scene of scenes) counts[scene.group] = (counts[scene.group] || 0) + 1;
  assert.deepEqual(counts, { hud: 5, menu: 45, loading: 8 });
  assert.deepEqual(scenes.find((s) => s.name === 'menu-41'), { name: 'menu-41', group: 'menu', label: 'Page 41: FET_PAU', number: 41 });
  await page.selectOption('#scenes', 'loading-picture-2');
  assert.equal(await studio(() => quillonStudio.scene()), 'loading-picture-2');
  await studio(() => quillonStudio.setScene('hud-on-foot'));
  assert.equal(await page.inputValue('#scenes'), 'hud-on-foot');
  assert.match(await studio(() => { try { quillonStudio.setScene('hud'); } catch (e) { return e.message; } }), /no scene "hud"/);
});

test('the picture\'s calls answer that they come with the element code', async () => {
  assert.equal(await studio(() => quillonStudio.drawing), false);
  for (const call of ['render', 'elementAt', 'moveElement']) {
    const message = await studio((name) => { try { quillonStudio[name](); } catch (e) { return e.message; } }, call);
    assert.match(message, /comes with the element code/, call);
  }
  assert.deepEqual(pageErrors, []);
});

// With the element code (issue 23, part 2):
test('drag the radar 100 pixels right at 1920x1080: RADAR_POSN x changes by the right number of units, every other line stays',
     { todo: 'needs the element code in the page' });
test('the pictures of three scenes equal the preview\'s PNGs for the same files', { todo: 'needs the element code in the page' });
test('one redraw while dragging: at most 16 ms at 1920x1080, 33 ms at 3840x2160 (printed)', { todo: 'needs the element code in the page' });
