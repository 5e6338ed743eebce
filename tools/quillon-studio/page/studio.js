// Quillon Studio, the page. It keeps quillon.dat and hudcolor.dat in the
// WebAssembly module, which reads them with the plug-in's own readers, checks
// them with the settings checker and edits them in place (only the values
// change; comments, order, spacing and line ends stay). Everything runs in
// the page: no server, no network. Scripts and tests use window.quillonStudio.
(function () {
  'use strict';

  const SETTINGS = 0;
  const COLOURS = 1;
  const FILE_NAMES = ['quillon.dat', 'hudcolor.dat'];
  const SIZES = [[1280, 720], [1920, 1080], [2560, 1440], [2560, 1080], [3440, 1440], [3840, 2160], [1024, 768],
                 [1080, 1920]];
  const LARGEST_SIDE = 7680;
  const STATUS_WORDS = ['changed', 'unchanged', 'unknown key', 'bad value', 'would lose text'];
  const COMPONENT_NAMES = { pair: ['x', 'y'], colour: ['red', 'green', 'blue', 'alpha'] };
  const BACKDROP = '#4a5a6b';  // the preview's scene colour
  const NOT_YET = 'comes with the element code, which this build of the page does not have yet';

  const page = {
    wasm: null,
    state: null,         // what the plug-in reads: the module's state
    warnings: [],
    scenes: [],
    width: 1920,
    height: 1080,
    scene: 'hud-on-foot',
    shownFile: SETTINGS,
    baseline: [null, null],  // each file's bytes as loaded or last saved
  };
  const $ = (id) => document.getElementById(id);

  // ---- Bytes ---------------------------------------------------------------------------
  // The files are 8-bit text. A script's string stands for bytes one
  // character each (characters above U+00FF are written as UTF-8).

  function bytesToString(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return text;
  }

  function stringToBytes(text) {
    const bytes = [];
    const utf8 = new TextEncoder();
    for (const character of String(text)) {
      const code = character.codePointAt(0);
      if (code < 0x100) bytes.push(code);
      else bytes.push(...utf8.encode(character));
    }
    return Uint8Array.from(bytes);
  }

  // The text as an editor would show it: UTF-8 when it is, else Windows-1252.
  function bytesToDisplay(bytes) {
    try {
      return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    } catch (error) {
      return new TextDecoder('windows-1252').decode(bytes);
    }
  }

  function sameBytes(a, b) {
    if (!a || !b || a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  // ---- The module ------------------------------------------------------------------------

  // Calls use(address, size) with the bytes copied into the module, NUL after them.
  function withBytes(bytes, use) {
    const wasm = page.wasm;
    const at = wasm._malloc(bytes.length + 1);
    wasm.HEAPU8.set(bytes, at);
    wasm.HEAPU8[at + bytes.length] = 0;
    try {
      return use(at, bytes.length);
    } finally {
      wasm._free(at);
    }
  }

  function withString(text, use) { return withBytes(stringToBytes(text), use); }

  function fileBytes(file) {
    const wasm = page.wasm;
    const at = wasm._studio_text(file);
    return wasm.HEAPU8.slice(at, at + wasm._studio_text_size(file));
  }

  function shippedBytes(file) {
    const wasm = page.wasm;
    const at = wasm._studio_shipped(file);
    return wasm.HEAPU8.slice(at, at + wasm._studio_shipped_size(file));
  }

  const json = (at) => JSON.parse(page.wasm.UTF8ToString(at));

  function loadFile(file, bytes) {
    withBytes(bytes, (at, size) => page.wasm._studio_load(file, at, size));
    page.baseline[file] = Uint8Array.from(bytes);
  }

  function guessFile(name, bytes) {
    return withString(name, (nameAt) => withBytes(bytes, (at, size) => page.wasm._studio_guess_file(nameAt, at, size)));
  }

  // The outcome of an edit: { status: 'changed' | 'unchanged' | ..., ok, message }.
  function outcome(status, what) {
    const word = STATUS_WORDS[status] || 'failed';
    const message = status <= 1 ? '' : what + ': ' + page.wasm.UTF8ToString(page.wasm._studio_describe(status));
    return { status: word, ok: status <= 1, message: message };
  }

  function setNumber(key, component, text) {
    const status = withString(key, (keyAt) => withString(text, (at, size) => page.wasm._studio_set_number(keyAt, component, at, size)));
    const item = entry(key);
    const names = item && COMPONENT_NAMES[item.kind];
    return outcome(status, key + (names ? ' ' + names[component] : '') + ' "' + text + '"');
  }

  function setValue(key, text) {
    const status = withString(key, (keyAt) => withString(text, (at, size) => page.wasm._studio_set_value(keyAt, at, size)));
    return outcome(status, key + ' "' + text + '"');
  }

  function setSwitch(key, on) {
    const status = withString(key, (keyAt) => page.wasm._studio_set_switch(keyAt, on ? 1 : 0));
    return outcome(status, key);
  }

  function entry(key) {
    for (const list of [page.state.settings, page.state.colours]) {
      for (const item of list) if (item.key === key) return item;
    }
    return null;
  }

  // ---- The page --------------------------------------------------------------------------

  function showStatus(text, error) {
    const status = $('status');
    status.textContent = text;
    status.classList.toggle('error', Boolean(error));
  }

  function from(item) { return item.line > 0 ? 'line ' + item.line : 'default'; }

  function element(tag, properties, children) {
    const node = document.createElement(tag);
    Object.assign(node, properties || {});
    for (const child of children || []) node.append(child);
    return node;
  }

  function keyLabel(key) { return element('span', { className: 'key', textContent: key, title: key }); }

  function afterEdit(result, control) {
    refresh();
    if (!result.ok) {
      showStatus(result.message, true);
      if (control) control.focus();
    } else if (result.status === 'changed') {
      showStatus('');
    }
    return result;
  }

  function buildSwitches() {
    const list = $('switches');
    list.replaceChildren();
    for (const item of page.state.settings) {
      if (item.kind !== 'switch') continue;
      const box = element('input', { type: 'checkbox' });
      box.dataset.key = item.key;
      box.addEventListener('change', () => afterEdit(setSwitch(item.key, box.checked)));
      list.append(element('li', {}, [box, keyLabel(item.key), element('span', { className: 'from' })]));
    }
  }

  function hex(value) { return value.toString(16).padStart(2, '0'); }

  function buildColours() {
    const list = $('colours');
    list.replaceChildren();
    for (const item of page.state.colours) {
      const picker = element('input', { type: 'color', title: item.key + ': red, green, blue' });
      picker.dataset.key = item.key;
      picker.addEventListener('change', () => {
        const v = picker.value;
        const rgb = [1, 3, 5].map((at) => parseInt(v.substr(at, 2), 16));
        afterEdit(setValue(item.key, rgb.join(' ')), picker);
      });
      const alpha = element('input', { type: 'text', className: 'alpha', title: item.key + ': alpha, 0 to 255' });
      alpha.dataset.key = item.key;
      alpha.dataset.component = '3';
      alpha.addEventListener('change', () => afterEdit(setNumber(item.key, 3, alpha.value.trim()), alpha));
      list.append(element('li', {}, [picker, alpha, keyLabel(item.key), element('span', { className: 'from' })]));
    }
  }

  function buildValues() {
    const list = $('values');
    list.replaceChildren();
    for (const item of page.state.settings) {
      if (item.kind === 'switch') continue;
      const count = item.kind === 'pair' ? 2 : 1;
      const inputs = [];
      for (let component = 0; component < count; ++component) {
        const input = element('input', { type: 'text' });
        input.title = item.key + (count > 1 ? ' ' + COMPONENT_NAMES.pair[component] : '');
        input.dataset.key = item.key;
        input.dataset.component = String(component);
        input.addEventListener('change', () => afterEdit(setNumber(item.key, component, input.value.trim()), input));
        inputs.push(input);
      }
      list.append(element('li', {}, [keyLabel(item.key)].concat(inputs, [element('span', { className: 'from' })])));
    }
  }

  // The controls show what the plug-in reads now.
  function updateControls() {
    const rows = new Map();
    for (const item of page.state.settings.concat(page.state.colours)) rows.set(item.key, item);
    for (const control of document.querySelectorAll('[data-key]')) {
      const item = rows.get(control.dataset.key);
      if (control.type === 'checkbox') {
        control.checked = item.value;
      } else if (control.type === 'color') {
        control.value = '#' + item.value.slice(0, 3).map(hex).join('');
      } else {
        const component = Number(control.dataset.component);
        control.value = String(Array.isArray(item.value) ? item.value[component] : item.value);
      }
      const stamp = control.parentElement.querySelector('.from');
      stamp.textContent = from(item);
      stamp.title = item.line > 0 ? 'read from line ' + item.line : 'the key has no line: its default counts';
    }
  }

  function updateWarnings() {
    const list = $('warnings');
    list.replaceChildren();
    $('warning-count').textContent = page.warnings.length ? '(' + page.warnings.length + ')' : '';
    if (!page.warnings.length) {
      list.append(element('li', { className: 'none', textContent: 'No problems found: the files say what they seem to.' }));
      return;
    }
    for (const warning of page.warnings) {
      const item = element('li', { title: warning.text }, [
        element('span', { className: 'where', textContent: warning.file + ':' + warning.line }), ' ', warning.message]);
      item.addEventListener('click', () => showLine(FILE_NAMES.indexOf(warning.file), warning.line));
      list.append(item);
    }
  }

  function fileLines(bytes) {
    const lines = bytesToDisplay(bytes).split('\n');
    if (lines.length > 1 && lines[lines.length - 1] === '') lines.pop();
    // A carriage return that ends no line shows as a mark of its own.
    return lines.map((line) => line.replace(/\r$/, '').replace(/\r/g, '\u240d'));
  }

  function updateText() {
    const file = page.shownFile;
    const lines = fileLines(fileBytes(file));
    const loaded = page.baseline[file] ? fileLines(page.baseline[file]) : [];
    const warned = new Set(page.warnings.filter((w) => w.file === FILE_NAMES[file]).map((w) => w.line));
    const pre = $('text');
    pre.replaceChildren(...lines.map((line, i) => {
      const classes = [];
      if (warned.has(i + 1)) classes.push('warned');
      if (line !== loaded[i]) classes.push('edited');
      return element('span', { textContent: line || ' ', className: classes.join(' ') });
    }));
    $('tab-settings').classList.toggle('current', file === SETTINGS);
    $('tab-colours').classList.toggle('current', file === COLOURS);
  }

  function showLine(file, line) {
    if (file < 0) return;
    page.shownFile = file;
    updateText();
    const target = $('text').children[line - 1];
    if (target) target.scrollIntoView({ block: 'center' });
  }

  function updateButtons() {
    $('undo').disabled = !page.state.canUndo;
    $('redo').disabled = !page.state.canRedo;
  }

  function sceneOf(name) { return page.scenes.find((scene) => scene.name === name); }

  // Until the element code is built in, the canvas shows the scene's ground.
  function draw() {
    const canvas = $('picture');
    if (canvas.width !== page.width) canvas.width = page.width;
    if (canvas.height !== page.height) canvas.height = page.height;
    const context = canvas.getContext('2d');
    context.fillStyle = BACKDROP;
    context.fillRect(0, 0, page.width, page.height);
    const unit = Math.min(page.width, page.height) / 900;
    context.fillStyle = '#d8dde3';
    context.textAlign = 'center';
    context.textBaseline = 'middle';
    context.font = Math.round(30 * unit) + 'px system-ui, sans-serif';
    context.fillText(sceneOf(page.scene).label + ' · ' + page.width + ' × ' + page.height, page.width / 2, page.height / 2 - 24 * unit);
    context.font = Math.round(20 * unit) + 'px system-ui, sans-serif';
    context.fillText('The picture ' + NOT_YET + '.', page.width / 2, page.height / 2 + 24 * unit);
  }

  function refresh() {
    page.state = json(page.wasm._studio_state());
    page.warnings = json(page.wasm._studio_warnings());
    updateControls();
    updateWarnings();
    updateText();
    updateButtons();
  }

  function applySize(width, height) {
    const w = Number(width);
    const h = Number(height);
    if (!Number.isInteger(w) || !Number.isInteger(h) || w < 1 || h < 1 || w > LARGEST_SIDE || h > LARGEST_SIDE) {
      throw new RangeError('a screen size is two whole numbers from 1 to ' + LARGEST_SIDE + ', not ' + width + ' x ' + height);
    }
    page.width = w;
    page.height = h;
    $('width').value = String(w);
    $('height').value = String(h);
    $('size-preset').value = SIZES.some(([x, y]) => x === w && y === h) ? w + 'x' + h : '';
    draw();
  }

  function applyScene(name) {
    if (!sceneOf(name)) throw new RangeError('no scene "' + name + '"; quillonStudio.scenes() lists them');
    page.scene = name;
    $('scenes').value = name;
    draw();
  }

  function buildScreenControls() {
    const preset = $('size-preset');
    for (const [w, h] of SIZES) preset.append(element('option', { value: w + 'x' + h, textContent: w + ' × ' + h }));
    preset.append(element('option', { value: '', textContent: 'Other' }));
    preset.addEventListener('change', () => {
      if (preset.value) applySize(...preset.value.split('x').map(Number));
    });
    for (const id of ['width', 'height']) {
      $(id).addEventListener('change', () => {
        try {
          applySize($('width').value, $('height').value);
          showStatus('');
        } catch (error) {
          showStatus(error.message, true);
        }
      });
    }
    const list = $('scenes');
    const groups = { hud: 'HUD', menu: 'Pause menu', loading: 'Loading screens' };
    for (const [group, label] of Object.entries(groups)) {
      const options = page.scenes.filter((scene) => scene.group === group)
        .map((scene) => element('option', { value: scene.name, textContent: scene.label }));
      list.append(element('optgroup', { label: label }, options));
    }
    list.addEventListener('change', () => applyScene(list.value));
  }

  function download(file) {
    const bytes = fileBytes(file);
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const link = element('a', { href: url, download: FILE_NAMES[file] });
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    page.baseline[file] = bytes;
    updateText();
    showStatus('Saved ' + FILE_NAMES[file] + ' (' + bytes.length + ' bytes).');
  }

  async function openFiles(files) {
    const opened = [];
    for (const file of files) {
      const bytes = new Uint8Array(await file.arrayBuffer());
      const kind = guessFile(file.name, bytes);
      if (kind < 0) {
        showStatus(file.name + ' is not edited here: only quillon.dat and hudcolor.dat.', true);
        continue;
      }
      loadFile(kind, bytes);
      page.shownFile = kind;
      opened.push(file.name + ' as ' + FILE_NAMES[kind]);
    }
    refresh();
    if (opened.length) showStatus('Opened ' + opened.join(', ') + '.');
  }

  function undo() { const done = page.wasm._studio_undo() === 1; refresh(); return done; }
  function redo() { const done = page.wasm._studio_redo() === 1; refresh(); return done; }

  function wire() {
    $('open').addEventListener('click', () => $('open-files').click());
    $('open-files').addEventListener('change', (event) => {
      openFiles(Array.from(event.target.files));
      event.target.value = '';
    });
    $('shipped').addEventListener('click', () => {
      loadFile(SETTINGS, shippedBytes(SETTINGS));
      loadFile(COLOURS, shippedBytes(COLOURS));
      refresh();
      showStatus('The shipped files.');
    });
    $('save-settings').addEventListener('click', () => download(SETTINGS));
    $('save-colours').addEventListener('click', () => download(COLOURS));
    $('undo').addEventListener('click', undo);
    $('redo').addEventListener('click', redo);
    $('tab-settings').addEventListener('click', () => { page.shownFile = SETTINGS; updateText(); });
    $('tab-colours').addEventListener('click', () => { page.shownFile = COLOURS; updateText(); });
    document.addEventListener('keydown', (event) => {
      if (!(event.ctrlKey || event.metaKey) || event.target.matches('input, select, textarea')) return;
      const key = event.key.toLowerCase();
      if (key === 'z' && !event.shiftKey) undo();
      else if (key === 'y' || (key === 'z' && event.shiftKey)) redo();
      else return;
      event.preventDefault();
    });
    let depth = 0;
    document.addEventListener('dragenter', (event) => { event.preventDefault(); ++depth; document.body.classList.add('dragging'); });
    document.addEventListener('dragleave', () => { if (--depth <= 0) { depth = 0; document.body.classList.remove('dragging'); } });
    document.addEventListener('dragover', (event) => event.preventDefault());
    document.addEventListener('drop', (event) => {
      event.preventDefault();
      depth = 0;
      document.body.classList.remove('dragging');
      openFiles(Array.from(event.dataTransfer.files));
    });
    window.addEventListener('beforeunload', (event) => {
      if (!page.wasm || (sameBytes(fileBytes(SETTINGS), page.baseline[SETTINGS]) && sameBytes(fileBytes(COLOURS), page.baseline[COLOURS]))) return;
      event.preventDefault();
      event.returnValue = '';
    });
  }

  // ---- window.quillonStudio --------------------------------------------------------------

  function notYet(name) { return () => { throw new Error('quillonStudio.' + name + '() ' + NOT_YET); }; }

  function mustEdit(result) {
    if (!result.ok) throw new Error(result.message);
    return result.status;
  }

  let ready;
  const api = {
    ready: null,          // a promise: resolved once the page can be used
    readyTime: null,      // milliseconds from the start of navigation to ready
    drawing: false,       // render(), elementAt() and moveElement() work
    load(settingsText, coloursText) {
      if (settingsText !== undefined && settingsText !== null) loadFile(SETTINGS, stringToBytes(settingsText));
      if (coloursText !== undefined && coloursText !== null) loadFile(COLOURS, stringToBytes(coloursText));
      refresh();
    },
    setSize(width, height) { applySize(width, height); },
    size() { return { width: page.width, height: page.height }; },
    setScene(name) { applyScene(name); },
    scene() { return page.scene; },
    scenes() { return page.scenes.map((scene) => Object.assign({}, scene)); },
    settingsText() { return bytesToString(fileBytes(SETTINGS)); },
    coloursText() { return bytesToString(fileBytes(COLOURS)); },
    warnings() { return page.warnings.map((warning) => Object.assign({}, warning)); },
    value(key) {
      const item = entry(key);
      if (!item) throw new RangeError('no key "' + key + '" in quillon.dat or hudcolor.dat');
      return JSON.parse(JSON.stringify(item));
    },
    setValue(key, text) { return mustEdit(afterEdit(setValue(key, String(text)))); },
    undo() { return undo(); },
    redo() { return redo(); },
    render: notYet('render'),
    elementAt: notYet('elementAt'),
    moveElement: notYet('moveElement'),
  };
  api.ready = new Promise((resolve, reject) => { ready = { resolve, reject }; });
  window.quillonStudio = api;

  async function start() {
    try {
      page.wasm = await createStudioModule();
    } catch (error) {
      showStatus('The page could not start its WebAssembly module: ' + error, true);
      ready.reject(error);
      return;
    }
    page.scenes = json(page.wasm._studio_scenes());
    loadFile(SETTINGS, shippedBytes(SETTINGS));
    loadFile(COLOURS, shippedBytes(COLOURS));
    page.state = json(page.wasm._studio_state());
    buildScreenControls();
    buildSwitches();
    buildColours();
    buildValues();
    wire();
    refresh();
    applySize(page.width, page.height);
    applyScene(page.scene);
    showStatus('The shipped files. Open your own with Open… or drop them on the page.');
    api.readyTime = performance.now();
    ready.resolve(api);
  }

  start();
})();
