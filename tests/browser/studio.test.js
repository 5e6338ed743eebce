// The layout editor's page in a real browser, Debian's chromium driven by
// playwright-core: opened from disk, it starts from the shipped files, opens
// damaged ones and shows the checker's warnings, changes only the value an
// edit touches, undoes back to the text it loaded, draws each scene as
// quillon-preview draws it (the real preview run under Wine for the same
// files), and moves an element dragged with the mouse by whole layout units.
//
// Environment (set by the wasm preset's ctest): QUILLON_STUDIO_PAGE, the page;
// QUILLON_CHROMIUM, the browser; QUILLON_SOURCE_DIR; QUILLON_CHECK_PROGRAM,
// the native quillon-check when it is built (its warnings are compared);
// QUILLON_PREVIEW_PROGRAM, the Windows quillon-preview.exe of dist/tools with
// the plug-in beside it, run through QUILLON_WINE_RUN; QUILLON_DICTIONARIES,
// the folder of the shipped texture dictionaries.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const zlib = require('node:zlib');
const { chromium } = require('playwright-core');

const PAGE = process.env.QUILLON_STUDIO_PAGE;
const CHROMIUM = process.env.QUILLON_CHROMIUM;
const SOURCE = process.env.QUILLON_SOURCE_DIR || path.join(__dirname, '..', '..');
const CHECKER = [process.env.QUILLON_CHECK_PROGRAM].find((program) => program && fs.existsSync(program));
const DAMAGED_SETTINGS = path.join(__dirname, 'damaged-quillon.dat');
const DAMAGED_COLOURS = path.join(__dirname, 'damaged-hudcolor.dat');
const PREVIEW = process.env.QUILLON_PREVIEW_PROGRAM;
const WINE_RUN = process.env.QUILLON_WINE_RUN || path.join(SOURCE, 'scripts', 'wine-run');
const DICTIONARIES = process.env.QUILLON_DICTIONARIES || path.join(SOURCE, 'dist', 'Quillon');
const DICTIONARY_NAMES = ['menu_slider.txd', 'menu_background.txd', 'quillscs.txd'];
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

async function loadShipped() {
  await studio(([s, c]) => quillonStudio.load(s, c),
               [text(path.join(SOURCE, 'data/Quillon/quillon.dat')), text(path.join(SOURCE, 'data/Quillon/hudcolor.dat'))]);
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
  assert.deepEqual(await page.evaluate(() => [document.getElementById('picture').width, document.getElementById('picture').height]), [1366, 768]);

  for (const [w, h] of [[0, 5], [7681, 100], [1.5, 100], ['x', 100]]) {
    const message = await studio(([a, b]) => {
      try { quillonStudio.setSize(a, b); return 'accepted'; } catch (error) { return error.message; }
    }, [w, h]);
    assert.match(message, /a screen size is two whole numbers from 1 to 7680/, `${w} x ${h}`);
  }

  const scenes = await studio(() => quillonStudio.scenes());
  const counts = {};
  for (const scene of scenes) counts[scene.group] = (counts[scene.group] || 0) + 1;
  assert.deepEqual(counts, { hud: 5, menu: 45, loading: 6 });
  assert.deepEqual(scenes.find((s) => s.name === 'menu-41'),
                   { name: 'menu-41', group: 'menu', label: 'Page 41: Game Paused (FET_PAU)', number: 41 });
  // Every page's title in words, but a title that is blank in the game.
  const bare = scenes.filter((s) => s.group === 'menu' && /^Page \d+: [A-Z0-9_]+$/.test(s.label));
  assert.deepEqual(bare.map((s) => s.label).filter((label) => !label.endsWith(': BLANK')), []);
  assert.deepEqual(scenes.filter((s) => s.group !== 'menu').map((s) => s.name), [
    'hud-on-foot', 'hud-vehicle', 'hud-aircraft', 'hud-mission', 'hud-script-menu', 'loading-picture-0',
    'loading-picture-1', 'loading-picture-2', 'loading-picture-3', 'loading-picture-4', 'loading-picture-5']);
  await page.selectOption('#scenes', 'loading-picture-2');
  assert.equal(await studio(() => quillonStudio.scene()), 'loading-picture-2');
  await studio(() => quillonStudio.setScene('hud-on-foot'));
  assert.equal(await page.inputValue('#scenes'), 'hud-on-foot');
  assert.match(await studio(() => { try { quillonStudio.setScene('hud'); } catch (e) { return e.message; } }), /no scene "hud"/);
});

// ---- The picture -----------------------------------------------------------------------

// The pixels of a PNG file as stb writes it (8-bit RGBA, not interlaced).
function decodePng(bytes) {
  let at = 8;
  let width = 0;
  let height = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const chunk = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') [width, height] = [chunk.readUInt32BE(0), chunk.readUInt32BE(4)];
    if (type === 'IDAT') data.push(chunk);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * 4;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const a = x >= 4 ? pixels[y * stride + x - 4] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= 4 && y > 0 ? pixels[(y - 1) * stride + x - 4] : 0;
      const p = a + b - c;
      const paeth = Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c) ? a : Math.abs(p - b) <= Math.abs(p - c) ? b : c;
      const predicted = [0, a, b, (a + b) >> 1, paeth][filter];
      pixels[y * stride + x] = (raw[y * (stride + 1) + 1 + x] + predicted) & 255;
    }
  }
  return { width, height, pixels };
}

// How two PNG files differ: their sizes, the number of pixels that differ
// and the box round them.
function pngDifference(a, b) {
  const [x, y] = [decodePng(a), decodePng(b)];
  if (x.width !== y.width || x.height !== y.height) return `${x.width}x${x.height} against ${y.width}x${y.height}`;
  let count = 0;
  const box = [Infinity, Infinity, -1, -1];
  for (let i = 0; i < x.pixels.length; i += 4) {
    if (x.pixels.readUInt32LE(i) === y.pixels.readUInt32LE(i)) continue;
    ++count;
    const [px, py] = [(i / 4) % x.width, Math.floor(i / 4 / x.width)];
    box.splice(0, 4, Math.min(box[0], px), Math.min(box[1], py), Math.max(box[2], px), Math.max(box[3], py));
  }
  return `${count} pixels differ, within ${box.join(' ')}`;
}

const pngOf = (address) => Buffer.from(address.slice(address.indexOf(',') + 1), 'base64');

// quillon-preview.exe run under Wine on the files of `folder`: the PNG it writes.
function previewPicture(folder, args) {
  const out = path.join(folder, 'preview.png');
  fs.rmSync(out, { force: true });
  const run = spawnSync(WINE_RUN, [PREVIEW, '--settings', path.join(folder, 'quillon.dat'), '--colours',
                                   path.join(folder, 'hudcolor.dat'), '--out', out, ...args], { encoding: 'latin1' });
  assert.equal(run.status, 0, `quillon-preview ${args.join(' ')}: ${run.stdout}${run.stderr}`);
  return fs.readFileSync(out);
}

// The shipped files with lines as a modder changes them: a radar moved and
// larger, the money's scale, a switch off, a colour, and a slip the checker
// warns about (the pictures' notes count it).
const MODDED_SETTINGS = text(path.join(SOURCE, 'data/Quillon/quillon.dat'))
  .replace('RADAR_POSN 105 130', 'RADAR_POSN 160 180').replace('RADAR_WIDTH_HALF 93', 'RADAR_WIDTH_HALF 120')
  .replace('MONEY_SCALE 0.9 1.7', 'MONEY_SCALE 1,2 2.2').replace('ENABLE_AREA_NAMES 1', 'ENABLE_AREA_NAMES 0')
  .replace(/\n/g, '\r\n');
const MODDED_COLOURS = text(path.join(SOURCE, 'data/Quillon/hudcolor.dat'))
  .replace('HUD_COLOUR_RED 255 38 41 255', 'HUD_COLOUR_RED 40 200 255 255');

// Each as the preview is asked for it and the page's scene.
const COMPARED = [
  { scene: 'hud-on-foot', size: [2560, 1440], args: ['--scene', 'on-foot'] },
  { scene: 'hud-aircraft', size: [2560, 1080], args: ['--scene', 'aircraft'] },
  { scene: 'menu-41', size: [1280, 720], args: ['--scene', 'menu', '--page', '41'] },
  { scene: 'loading-picture-3', size: [1080, 1920], args: ['--scene', 'loading', '--picture', '3'] },
  { scene: 'hud-mission', size: [1366, 768], outlines: true, args: ['--scene', 'mission', '--outline'] },
];

test('the pictures of the scenes equal the preview\'s PNGs for the same files, byte for byte', async () => {
  assert.ok(PREVIEW && fs.existsSync(PREVIEW), `quillon-preview.exe is built (the windows preset): ${PREVIEW}`);
  const folder = fs.mkdtempSync(path.join(scratch, 'preview-'));
  fs.writeFileSync(path.join(folder, 'quillon.dat'), Buffer.from(MODDED_SETTINGS, 'latin1'));
  fs.writeFileSync(path.join(folder, 'hudcolor.dat'), Buffer.from(MODDED_COLOURS, 'latin1'));
  for (const name of DICTIONARY_NAMES) fs.copyFileSync(path.join(DICTIONARIES, name), path.join(folder, name));
  await studio(([s, c]) => quillonStudio.load(s, c), [MODDED_SETTINGS, MODDED_COLOURS]);
  assert.equal((await studio(() => quillonStudio.warnings())).length, 1);
  for (const c of COMPARED) {
    const expected = previewPicture(folder, [...c.args, '--size', c.size.join('x')]);
    const picture = pngOf(await studio(([scene, [w, h], outlines]) => {
      quillonStudio.setSize(w, h);
      quillonStudio.setScene(scene);
      quillonStudio.setOutlines(outlines);
      return quillonStudio.render();
    }, [c.scene, c.size, Boolean(c.outlines)]));
    assert.ok(picture.equals(expected), `${c.scene} at ${c.size.join('x')}: ${pngDifference(picture, expected)}`);
  }
  await studio(() => quillonStudio.setOutlines(false));
  assert.deepEqual(pageErrors, []);
});

test('each picture starts the plug-in afresh: after other files, sizes and scenes, the first picture of a page just opened', async () => {
  // A page just opened draws once, on foot at 1920x1080 with the shipped
  // files: the plug-in's first load.
  const opened = await context.newPage();
  await opened.goto(pathToFileURL(PAGE).href);
  const first = await opened.evaluate(() => quillonStudio.ready.then(() => quillonStudio.render()));
  await opened.close();
  const picture = (scene) => studio((name) => { quillonStudio.setScene(name); return quillonStudio.render(); }, scene);
  await studio((s) => { quillonStudio.load(s, null); quillonStudio.setSize(1280, 720); },
               'ENABLE_RADAR 0\nENABLE_FRONTEND 0\nRADAR_TOP 0\nSTATS_BOX_POSN 300 300\n');
  for (const scene of ['hud-on-foot', 'menu-41', 'loading-picture-1', 'hud-script-menu']) await picture(scene);
  await loadShipped();
  await studio(() => quillonStudio.setSize(1920, 1080));
  await picture('menu-7');
  assert.equal(await picture('hud-on-foot'), first);
});

// The canvas shows the page's picture, pixel for pixel.
async function canvasIsThePicture() {
  const [canvas, picture] = await page.evaluate(async () => {
    const image = new Image();
    image.src = quillonStudio.render();
    await image.decode();
    const copy = Object.assign(document.createElement('canvas'), { width: image.width, height: image.height });
    copy.getContext('2d').drawImage(image, 0, 0);
    const shown = document.getElementById('picture');
    const read = (c) => Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data);
    const sum = (pixels) => pixels.reduce((s, v, i) => (s + v * (i % 251 + 1)) % 1000000007, 0);
    return [sum(read(shown)), sum(read(copy))];
  });
  assert.equal(canvas, picture);
}

test('the element under a point: its box, its title and its keys as the preview\'s outlines name them', async () => {
  await loadShipped();
  await studio(() => { quillonStudio.setSize(1920, 1080); quillonStudio.setScene('hud-on-foot'); });
  const radar = await studio(() => quillonStudio.elements().find((e) => e.name === 'radar'));
  const centre = [(radar.box.left + radar.box.right) / 2, (radar.box.top + radar.box.bottom) / 2];
  const found = await studio(([x, y]) => quillonStudio.elementAt(x, y), centre);
  assert.deepEqual(found, radar);
  assert.equal(found.title, 'radar');
  assert.deepEqual(found.keys.slice(0, 2), ['RADAR_POSN  x from left, y from top (bottom with RADAR_TOP 0)',
                                            'RADAR_WIDTH_HALF  half width']);
  // The smallest box round a point: the ammunition inside the weapon icon's.
  const ammo = await studio(() => quillonStudio.elements().find((e) => e.name === 'ammo').box);
  assert.equal((await studio(([x, y]) => quillonStudio.elementAt(x, y), [ammo.left + 1, ammo.bottom - 1])).name, 'ammo');
  assert.equal(await studio(() => quillonStudio.elementAt(1, 1)), null);
  // A click shows it selected, its keys beside it.
  const box = await page.locator('#picture').boundingBox();
  const scale = box.width / 1920;
  await page.mouse.click(box.x + centre[0] * scale, box.y + centre[1] * scale);
  assert.equal(await page.isVisible('#selection'), true);
  assert.match(await page.textContent('#selection-label'), /^radarRADAR_POSN {2}x from left/);
  assert.equal(await studio(() => quillonStudio.undo()), false);  // a click changes nothing
  await canvasIsThePicture();
});

test('drag the radar 100 pixels right at 1920x1080: RADAR_POSN x grows by 83 units, every other line stays', async () => {
  const loaded = text(path.join(SOURCE, 'data/Quillon/quillon.dat')).replace(/\n/g, '\r\n');
  await studio((s) => { quillonStudio.load(s, null); quillonStudio.setSize(1920, 1080); quillonStudio.setScene('hud-on-foot'); },
               loaded);
  // One pixel of the picture on one pixel of the page.
  await page.check('#actual-size');
  const radar = await studio(() => quillonStudio.elements().find((e) => e.name === 'radar').box);
  const canvas = await page.locator('#picture').boundingBox();
  const from = [Math.round(canvas.x + (radar.left + radar.right) / 2), Math.round(canvas.y + (radar.top + radar.bottom) / 2)];
  await page.mouse.move(...from);
  await page.mouse.down();
  await page.mouse.move(from[0] + 60, from[1], { steps: 6 });
  // The value is shown while dragging: 60 pixels are 50 units.
  await page.waitForFunction(() => document.getElementById('selection-label').textContent.includes('RADAR_POSN 155 130'));
  await page.mouse.move(from[0] + 100, from[1], { steps: 4 });
  await page.mouse.up();
  const written = await saved('#save-settings');
  const expected = lines(loaded).map((line) => (line === 'RADAR_POSN 105 130\r' ? 'RADAR_POSN 188 130\r' : line));
  assert.notDeepEqual(expected, lines(loaded));
  assert.deepEqual(lines(written), expected);
  // The radar is drawn where it now is (83 units are 99.6 pixels; the
  // plug-in places it on whole pixels), and the canvas shows that picture.
  const moved = await studio(() => quillonStudio.elements().find((e) => e.name === 'radar').box);
  assert.ok(Math.abs(moved.left - radar.left - 83 * 1.2) < 1, `moved by ${moved.left - radar.left} pixels`);
  await canvasIsThePicture();
  // The drag is one step.
  assert.equal(await studio(() => quillonStudio.undo()), true);
  assert.equal(await studio(() => quillonStudio.settingsText()), loaded);
  assert.equal(await studio(() => quillonStudio.undo()), false);
  await page.uncheck('#actual-size');
});

test('moveElement and scaleElement: whole units from the script, the wheel scales the selected element as one step', async () => {
  await loadShipped();
  await studio(() => { quillonStudio.setSize(1280, 720); quillonStudio.setScene('hud-on-foot'); });
  // 100 pixels at 1280x720 are 125 units; the clock's x counts from the right.
  assert.equal(await studio(() => quillonStudio.moveElement('clock', 100, -8)), 'changed');
  assert.deepEqual((await studio(() => quillonStudio.value('CLOCK_POSN'))).value, [28, 19]);
  assert.equal(await studio(() => quillonStudio.scaleElement('health', 0.5)), 'changed');
  assert.deepEqual((await studio(() => quillonStudio.value('HEALTH_SCALE'))).value, [85, 7]);
  const refusal = (name, factor) => studio(([n, f]) => {
    try { return f === null ? quillonStudio.moveElement(n, 1, 1) : quillonStudio.scaleElement(n, f); } catch (e) { return e.message; }
  }, [name, factor]);
  assert.match(await refusal('script-menu', null), /no element "script-menu" in the picture of hud-on-foot/);
  assert.match(await refusal('radar', 0), /a scale is a number above 0/);
  await studio(() => { quillonStudio.undo(); quillonStudio.undo(); });
  assert.equal(await studio(() => quillonStudio.settingsText()), text(path.join(SOURCE, 'data/Quillon/quillon.dat')));

  // Two notches of the wheel over the selected radar: 93 * 1.05 * 1.05 half widths.
  const radar = await studio(() => quillonStudio.elements().find((e) => e.name === 'radar').box);
  const box = await page.locator('#picture').boundingBox();
  const scale = box.width / 1280;
  await page.mouse.click(box.x + (radar.left + radar.right) / 2 * scale, box.y + (radar.top + radar.bottom) / 2 * scale);
  await page.mouse.wheel(0, -100);
  await page.mouse.wheel(0, -100);
  await page.waitForFunction(() => quillonStudio.value('RADAR_WIDTH_HALF').value === 103);
  assert.deepEqual(await studio(() => ['RADAR_HEIGHT_HALF', 'RADAR_BORDER_WIDTH_HALF'].map((k) => quillonStudio.value(k).value)), [103, 106]);
  await page.waitForFunction(() => !document.getElementById('undo').disabled);
  await new Promise((resolve) => setTimeout(resolve, 800));  // the wheel's step ends after a pause
  assert.equal(await studio(() => quillonStudio.undo()), true);
  assert.equal(await studio(() => quillonStudio.value('RADAR_WIDTH_HALF').value), 93);
  assert.equal(await studio(() => quillonStudio.undo()), false);
});

test('a corner handle dragged scales the selected element: twice as far from the opposite corner, twice the size, one step', async () => {
  await loadShipped();
  await studio(() => { quillonStudio.setSize(1920, 1080); quillonStudio.setScene('hud-on-foot'); });
  await page.check('#actual-size');
  const radar = await studio(() => quillonStudio.elements().find((e) => e.name === 'radar').box);
  const canvas = await page.locator('#picture').boundingBox();
  await page.mouse.click(canvas.x + (radar.left + radar.right) / 2, canvas.y + (radar.top + radar.bottom) / 2);
  // The bottom right handle, away from the top left corner.
  const handle = await page.locator('#selection .handle[data-corner="se"]').boundingBox();
  const from = [handle.x + handle.width / 2, handle.y + handle.height / 2];
  const far = [canvas.x + radar.left, canvas.y + radar.top];
  await page.mouse.move(...from);
  await page.mouse.down();
  await page.mouse.move(far[0] + 2 * (from[0] - far[0]), far[1] + 2 * (from[1] - far[1]), { steps: 5 });
  await page.mouse.up();
  assert.deepEqual(await studio(() => ['RADAR_POSN', 'RADAR_WIDTH_HALF', 'RADAR_HEIGHT_HALF', 'RADAR_BORDER_WIDTH_HALF',
                                       'RADAR_BORDER_HEIGHT_HALF'].map((k) => quillonStudio.value(k).value)),
                   [[105, 130], 186, 186, 192, 192]);
  await canvasIsThePicture();
  assert.equal(await studio(() => quillonStudio.undo()), true);
  assert.equal(await studio(() => quillonStudio.settingsText()), text(path.join(SOURCE, 'data/Quillon/quillon.dat')));
  assert.equal(await studio(() => quillonStudio.undo()), false);
  await page.uncheck('#actual-size');
});

test('switches and colour pickers redraw the picture', async () => {
  await loadShipped();
  await studio(() => { quillonStudio.setSize(1280, 720); quillonStudio.setScene('hud-on-foot'); });
  const before = await studio(() => quillonStudio.render());
  await page.uncheck('input[data-key="ENABLE_RADAR"]');
  assert.equal(await studio(() => quillonStudio.elements().some((e) => e.name === 'radar')), false);
  await canvasIsThePicture();
  await page.check('input[data-key="ENABLE_RADAR"]');
  assert.equal(await studio(() => quillonStudio.render()), before);
  await page.locator('input[type=color][data-key="HUD_COLOUR_RED"]').evaluate((input) => {
    input.value = '#2060ff';
    input.dispatchEvent(new Event('change', { bubbles: true }));
  });
  assert.notEqual(await studio(() => quillonStudio.render()), before);
  await canvasIsThePicture();
  await studio(() => { quillonStudio.undo(); quillonStudio.undo(); quillonStudio.undo(); });
  assert.equal(await studio(() => quillonStudio.render()), before);
});

test('a texture dictionary opened beside the settings is drawn with, until the shipped one is taken again', async () => {
  await loadShipped();
  await studio(() => { quillonStudio.setSize(1280, 720); quillonStudio.setScene('loading-picture-2'); });
  const shipped = await studio(() => quillonStudio.render());
  // Not a dictionary at all: the plug-in finds no pictures in it.
  const broken = path.join(scratch, 'quillscs.txd');
  fs.writeFileSync(broken, 'not a texture dictionary');
  await page.setInputFiles('#open-files', [broken]);
  await page.waitForFunction(() => document.getElementById('status').textContent === 'Opened quillscs.txd.');
  assert.notEqual(await studio(() => quillonStudio.render()), shipped);
  assert.match(await page.textContent('#dictionaries'), /quillscs\.txdopened, 0 KB/);
  await page.click('#dictionaries li:nth-child(3) button');
  assert.equal(await studio(() => quillonStudio.render()), shipped);
});

test('a dropped Quillon folder opens its settings, its colours and its dictionaries, every batch its reader gives', async () => {
  await loadShipped();
  const settings = '# from the folder\r\nRADAR_POSN 140 150\r\n';
  const colours = 'HUD_COLOUR_GREEN 10 20 30 255\r\n';
  // A folder as the browser gives it: entries whose reader hands them out in
  // batches (chromium's are of 100), then an empty batch.
  await page.evaluate((batches) => {
    const fileEntry = ([name, bytes]) => ({ isFile: true, isDirectory: false, name,
                                             file: (done) => done(new File([Uint8Array.from(bytes)], name)) });
    const queue = batches.map((batch) => batch.map(fileEntry)).concat([[]]);
    const folder = { isFile: false, isDirectory: true, name: 'Quillon',
                     createReader: () => ({ readEntries: (done) => setTimeout(() => done(queue.shift() || []), 0) }) };
    const drop = new Event('drop', { bubbles: true, cancelable: true });
    Object.defineProperty(drop, 'dataTransfer', { value: { items: [{ webkitGetAsEntry: () => folder }], files: [] } });
    document.dispatchEvent(drop);
  }, [[['quillon.dat', Array.from(Buffer.from(settings, 'latin1'))]],
      [['hudcolor.dat', Array.from(Buffer.from(colours, 'latin1'))], ['quillscs.txd', Array.from(Buffer.from('not a dictionary'))]]]);
  await page.waitForFunction(() => /^Opened /.test(document.getElementById('status').textContent));
  assert.equal(await page.textContent('#status'), 'Opened quillon.dat as quillon.dat, hudcolor.dat as hudcolor.dat, quillscs.txd.');
  assert.equal(await studio(() => quillonStudio.settingsText()), settings);
  assert.equal(await studio(() => quillonStudio.coloursText()), colours);
  assert.match(await page.textContent('#dictionaries'), /quillscs\.txdopened, 0 KB/);
  await page.click('#dictionaries li:nth-child(3) button');
});

// The redraws of a drag with the mouse, each a move of the radar, a run of
// the plug-in's frame and the canvas's changed pixels.
async function dragTimes(width, height) {
  await loadShipped();
  await studio(([w, h]) => { quillonStudio.setSize(w, h); quillonStudio.setScene('hud-on-foot'); }, [width, height]);
  const radar = await studio(() => quillonStudio.elements().find((e) => e.name === 'radar').box);
  const box = await page.locator('#picture').boundingBox();
  const scale = box.width / width;
  const from = [box.x + (radar.left + radar.right) / 2 * scale, box.y + (radar.top + radar.bottom) / 2 * scale];
  const before = (await studio(() => quillonStudio.redrawTimes())).length;
  await page.mouse.move(...from);
  await page.mouse.down();
  await page.mouse.move(from[0] + 300 * scale, from[1] + 120 * scale, { steps: 40 });
  await page.mouse.up();
  const times = (await studio(() => quillonStudio.redrawTimes())).slice(before).sort((a, b) => a - b);
  await studio(() => quillonStudio.undo());
  return times;
}

test('one redraw while dragging: at most 16 ms at 1920x1080, 33 ms at 3840x2160 (printed, not asserted)', async () => {
  for (const [width, height, goal] of [[1920, 1080, 16], [3840, 2160, 33]]) {
    const times = await dragTimes(width, height);
    assert.ok(times.length >= 10, `${times.length} redraws`);
    const median = times[Math.floor(times.length / 2)];
    console.log(`redraw while dragging at ${width}x${height}: median ${median.toFixed(1)} ms, slowest ` +
                `${times[times.length - 1].toFixed(1)} ms, ${times.length} redraws (goal: at most ${goal} ms)`);
  }
});
