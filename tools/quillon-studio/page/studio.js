// Quillon Studio, the page. It keeps quillon.dat and hudcolor.dat in the
// WebAssembly module, which reads them with the plug-in's own readers, checks
// them with the settings checker and edits them in place (only the values
// change; comments, order, spacing and line ends stay), and draws each scene
// with the plug-in's own element code as quillon-preview draws it; a drag or
// a turn of the wheel over an element moves or scales it through its keys.
// Everything runs in the page: no server, no network. Scripts and tests use
// window.quillonStudio.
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
  const DICTIONARY_NAMES = ['menu_slider.txd', 'menu_background.txd', 'quillscs.txd'];
  const MOVE = 0;
  const SCALE = 1;
  const WHEEL_STEP = 1.05;     // the scale of one notch of the wheel
  const WHEEL_PAUSE_MS = 600;  // a pause of the wheel this long ends its undo step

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
    dictionaries: ['shipped', 'shipped', 'shipped'],  // where each texture dictionary comes from
    outlines: false,
    elements: [],        // what the last picture's elements drew: {name, title, keys, box}
    selected: null,      // the name of the selected element
    gesture: null,       // a drag or a turn of the wheel under way
    canvasSize: null,    // the size the canvas holds a picture of
    redrawTimes: [],     // milliseconds of each redraw while an element moved or scaled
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

  // ---- The picture ----------------------------------------------------------------------

  // Paints the scene with the files as they are now into the canvas, only
  // the pixels that changed; true when it could.
  function draw() {
    const wasm = page.wasm;
    const ok = withString(page.scene, (at) => wasm._studio_render(at, page.width, page.height, page.outlines ? 1 : 0));
    if (!ok) {
      showStatus('The picture could not be drawn: ' + wasm.UTF8ToString(wasm._studio_render_error()), true);
      return false;
    }
    const width = wasm._studio_picture_width();
    const height = wasm._studio_picture_height();
    const canvas = $('picture');
    const at = wasm._studio_changed() >> 2;
    let changed = wasm.HEAP32.subarray(at + 1, at + 1 + 4 * wasm.HEAP32[at]);
    if (!page.canvasSize || page.canvasSize[0] !== width || page.canvasSize[1] !== height) {
      canvas.width = width;
      canvas.height = height;
      page.canvasSize = [width, height];
      changed = [0, 0, width, height];
    }
    if (changed.length) {
      const pixels = new Uint8ClampedArray(wasm.HEAPU8.buffer, wasm._studio_picture(), width * height * 4);
      const image = new ImageData(pixels, width, height);
      const context = canvas.getContext('2d');
      for (let i = 0; i < changed.length; i += 4) {
        context.putImageData(image, 0, 0, changed[i], changed[i + 1], changed[i + 2] - changed[i], changed[i + 3] - changed[i + 1]);
      }
    }
    page.elements = json(wasm._studio_elements());
    if (page.selected && !page.elements.some((e) => e.name === page.selected)) page.selected = null;
    showSelection();
    return true;
  }

  // A redraw while an element moves or scales, timed.
  function redrawTimed(change) {
    const start = performance.now();
    const result = change();
    draw();
    page.redrawTimes.push(performance.now() - start);
    return result;
  }

  // The picture's pixels per pixel of the page.
  function pictureScale() {
    const rect = $('picture').getBoundingClientRect();
    return rect.width > 0 ? page.width / rect.width : 1;
  }

  function pictureAt(event) {
    const rect = $('picture').getBoundingClientRect();
    const scale = pictureScale();
    return [(event.clientX - rect.left) * scale, (event.clientY - rect.top) * scale];
  }

  // The element under a point of the picture: the smallest box round it.
  function elementAt(x, y) {
    let found = null;
    for (const element of page.elements) {
      const [left, top, right, bottom] = element.box;
      if (x < left || x >= right || y < top || y >= bottom) continue;
      const area = (right - left) * (bottom - top);
      if (!found || area <= found.area) found = { element, area };
    }
    return found ? found.element : null;
  }

  function elementNamed(name) { return page.elements.find((element) => element.name === name) || null; }

  // The keys a gesture changes with their values as the plug-in reads them now.
  function gestureValues() {
    const lines = [];
    for (const number of json(page.wasm._studio_gesture_numbers())) {
      const line = number.key + ' ' + (Array.isArray(number.value) ? number.value.join(' ') : number.value);
      if (!lines.includes(line)) lines.push(line);
    }
    return lines;
  }

  // The selected element's box over the canvas, its handles and its label:
  // its title, its keys and, while it moves or scales, their values.
  function showSelection() {
    const box = $('selection');
    const chosen = page.selected && elementNamed(page.selected);
    if (!chosen) {
      box.hidden = true;
      return;
    }
    const scale = pictureScale();
    const [left, top, right, bottom] = chosen.box;
    Object.assign(box.style, {
      left: left / scale + 'px', top: top / scale + 'px',
      width: Math.max(1, (right - left) / scale) + 'px', height: Math.max(1, (bottom - top) / scale) + 'px',
    });
    box.hidden = false;
    const label = $('selection-label');
    const lines = page.gesture ? gestureValues() : chosen.keys;
    label.replaceChildren(element('strong', { textContent: chosen.title }),
                          ...lines.map((line) => element('span', { textContent: line })));
    // Beside the box on the side with more room.
    label.classList.toggle('left', left > page.width - right);
  }

  // ---- Moving and scaling ---------------------------------------------------------------

  function beginGesture(name, kind) {
    if (!withString(name, (at) => page.wasm._studio_gesture_begin(at, kind))) return null;
    page.gesture = { name, kind };
    return page.gesture;
  }

  function moveGesture(dx, dy) {
    return outcome(page.wasm._studio_gesture_move(dx, dy, page.width, page.height), 'moving ' + page.gesture.name);
  }

  function scaleGesture(factor) {
    return outcome(page.wasm._studio_gesture_scale(factor), 'scaling ' + page.gesture.name);
  }

  function endGesture() {
    if (!page.gesture) return;
    clearTimeout(page.gesture.timer);
    page.wasm._studio_gesture_end();
    page.gesture = null;
    refresh();
  }

  // Moves or scales an element by a script's call, as one step.
  function gestureCall(name, kind, change) {
    if (!elementNamed(name)) throw new RangeError('no element "' + name + '" in the picture of ' + page.scene);
    if (!beginGesture(name, kind)) {
      throw new RangeError('the element "' + name + '" has no keys that ' + (kind === MOVE ? 'move' : 'scale') + ' it');
    }
    let result;
    try {
      result = change();
    } finally {
      endGesture();
    }
    if (!result.ok) throw new Error(result.message);
    return result.status;
  }

  function wireCanvas() {
    const stage = $('frame');
    let drag = null;
    let pending = null;  // the last pointer position not drawn yet
    const step = () => {
      const at = pending;
      pending = null;
      if (!drag || !at) return;
      const dx = at[0] - drag.from[0];
      const dy = at[1] - drag.from[1];
      let result;
      if (drag.kind === MOVE) {
        result = redrawTimed(() => moveGesture(dx, dy));
      } else {
        // The corner's distance from the box's far corner, against where it began.
        const [left, top, right, bottom] = drag.box;
        const far = [drag.corner.includes('w') ? right : left, drag.corner.includes('n') ? bottom : top];
        const before = Math.hypot(drag.from[0] - far[0], drag.from[1] - far[1]);
        const now = Math.hypot(at[0] - far[0], at[1] - far[1]);
        result = redrawTimed(() => scaleGesture(Math.max(0.05, now / Math.max(1, before))));
      }
      if (!result.ok) showStatus(result.message, true);
    };
    stage.addEventListener('pointerdown', (event) => {
      if (event.button !== 0 || !page.wasm) return;
      const at = pictureAt(event);
      const corner = event.target.dataset.corner;
      const hit = corner ? elementNamed(page.selected) : elementAt(...at);
      page.selected = hit ? hit.name : null;
      showSelection();
      if (!hit) return;
      const kind = corner ? SCALE : MOVE;
      if (!beginGesture(hit.name, kind)) {
        showStatus('The ' + hit.title + ' has no keys that ' + (kind === MOVE ? 'move' : 'scale') + ' it.');
        return;
      }
      drag = { kind, from: at, corner, box: hit.box.slice() };
      stage.setPointerCapture(event.pointerId);
      event.preventDefault();
    });
    stage.addEventListener('pointermove', (event) => {
      if (!drag) return;
      if (!pending) requestAnimationFrame(step);
      pending = pictureAt(event);
    });
    const finish = (event) => {
      if (!drag) return;
      if (pending) step();
      pending = pictureAt(event);
      step();
      drag = null;
      endGesture();
    };
    stage.addEventListener('pointerup', finish);
    stage.addEventListener('pointercancel', finish);
    stage.addEventListener('wheel', (event) => {
      const chosen = page.selected && elementNamed(page.selected);
      if (!chosen || !page.wasm) return;
      const [x, y] = pictureAt(event);
      const [left, top, right, bottom] = chosen.box;
      if (x < left || x >= right || y < top || y >= bottom) return;
      event.preventDefault();
      if (drag) return;
      if (!page.gesture || page.gesture.kind !== SCALE) {
        if (!beginGesture(chosen.name, SCALE)) return;
        page.gesture.factor = 1;
      }
      clearTimeout(page.gesture.timer);
      page.gesture.factor *= event.deltaY < 0 ? WHEEL_STEP : 1 / WHEEL_STEP;
      const result = redrawTimed(() => scaleGesture(page.gesture.factor));
      if (!result.ok) showStatus(result.message, true);
      page.gesture.timer = setTimeout(endGesture, WHEEL_PAUSE_MS);
    }, { passive: false });
    window.addEventListener('resize', showSelection);
  }

  // ---- Texture dictionaries -------------------------------------------------------------

  function updateDictionaries() {
    const list = $('dictionaries');
    list.replaceChildren(...DICTIONARY_NAMES.map((name, i) => {
      const size = page.wasm._studio_dictionary_size(i);
      const reset = element('button', { textContent: 'Shipped', title: 'Draw with the shipped ' + name + ' again' });
      reset.disabled = page.dictionaries[i] === 'shipped';
      reset.addEventListener('click', () => useDictionary(i, null, 'shipped'));
      return element('li', {}, [element('span', { className: 'key', textContent: name }),
                                element('span', { className: 'from', textContent: page.dictionaries[i] + ', ' + Math.round(size / 1024) + ' KB' }),
                                reset]);
    }));
  }

  function useDictionary(index, bytes, from) {
    if (bytes) withBytes(bytes, (at, size) => page.wasm._studio_set_dictionary(index, at, size));
    else page.wasm._studio_set_dictionary(index, 0, -1);
    page.dictionaries[index] = from;
    updateDictionaries();
    draw();
  }

  function refresh() {
    page.state = json(page.wasm._studio_state());
    page.warnings = json(page.wasm._studio_warnings());
    updateControls();
    updateWarnings();
    updateText();
    updateButtons();
    if (page.drawing) draw();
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
    if (page.drawing) draw();
  }

  function applyScene(name) {
    if (!sceneOf(name)) throw new RangeError('no scene "' + name + '"; quillonStudio.scenes() lists them');
    page.scene = name;
    $('scenes').value = name;
    page.selected = null;
    if (page.drawing) draw();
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

  // Opens quillon.dat and hudcolor.dat (by name, else by their keys) and the
  // texture dictionaries (by name); other files are passed over.
  async function openFiles(files) {
    const opened = [];
    const refused = [];
    for (const file of files) {
      const bytes = new Uint8Array(await file.arrayBuffer());
      const dictionary = DICTIONARY_NAMES.indexOf(file.name.toLowerCase());
      if (dictionary >= 0) {
        useDictionary(dictionary, bytes, 'opened');
        opened.push(file.name);
        continue;
      }
      if (/\.txd$/i.test(file.name)) {
        refused.push(file.name);
        continue;
      }
      const kind = guessFile(file.name, bytes);
      if (kind < 0) {
        refused.push(file.name);
        continue;
      }
      loadFile(kind, bytes);
      page.shownFile = kind;
      opened.push(file.name + ' as ' + FILE_NAMES[kind]);
    }
    refresh();
    if (refused.length) {
      showStatus('Not opened: ' + refused.join(', ') + ' (only quillon.dat, hudcolor.dat and ' + DICTIONARY_NAMES.join(', ') + ')' +
                 (opened.length ? '; opened ' + opened.join(', ') : '') + '.', true);
    } else if (opened.length) {
      showStatus('Opened ' + opened.join(', ') + '.');
    }
  }

  // The files of dropped items, the files in a dropped folder (the Quillon
  // folder) among them, one level deep. A folder's reader gives its entries
  // in batches until it gives none.
  async function droppedFiles(transfer) {
    const entries = Array.from(transfer.items || []).map((item) => item.webkitGetAsEntry && item.webkitGetAsEntry()).filter(Boolean);
    if (!entries.length) return Array.from(transfer.files);
    const fileOf = (entry) => new Promise((resolve, reject) => entry.file(resolve, reject));
    const files = [];
    for (const entry of entries) {
      if (entry.isFile) {
        files.push(await fileOf(entry));
      } else if (entry.isDirectory) {
        const reader = entry.createReader();
        for (;;) {
          const children = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
          if (!children.length) break;
          for (const child of children) if (child.isFile) files.push(await fileOf(child));
        }
      }
    }
    return files;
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
    $('outlines').addEventListener('change', () => { page.outlines = $('outlines').checked; draw(); });
    $('actual-size').addEventListener('change', () => {
      $('stage').classList.toggle('actual', $('actual-size').checked);
      showSelection();
    });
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
      droppedFiles(event.dataTransfer).then(openFiles);
    });
    window.addEventListener('beforeunload', (event) => {
      if (!page.wasm || (sameBytes(fileBytes(SETTINGS), page.baseline[SETTINGS]) && sameBytes(fileBytes(COLOURS), page.baseline[COLOURS]))) return;
      event.preventDefault();
      event.returnValue = '';
    });
  }

  // ---- window.quillonStudio --------------------------------------------------------------

  function mustEdit(result) {
    if (!result.ok) throw new Error(result.message);
    return result.status;
  }

  function mustDraw() {
    if (!page.drawing) throw new Error('the page cannot draw: ' + $('status').textContent);
  }

  // The picture as a data: address of the PNG file quillon-preview writes.
  function pngAddress() {
    mustDraw();
    const wasm = page.wasm;
    const at = wasm._studio_png();
    const bytes = wasm.HEAPU8.subarray(at, at + wasm._studio_png_size());
    return 'data:image/png;base64,' + btoa(bytesToString(bytes));
  }

  function publicElement(found) {
    if (!found) return null;
    const [left, top, right, bottom] = found.box;
    return { name: found.name, title: found.title, keys: found.keys.slice(), box: { left, top, right, bottom } };
  }

  let ready;
  const api = {
    ready: null,          // a promise: resolved once the page can be used
    readyTime: null,      // milliseconds from the start of navigation to ready
    drawing: false,       // the page draws: render(), elementAt() and moveElement() work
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
    render() { return pngAddress(); },
    elements() { mustDraw(); return page.elements.map(publicElement); },
    elementAt(x, y) { mustDraw(); return publicElement(elementAt(Number(x), Number(y))); },
    moveElement(name, dx, dy) {
      mustDraw();
      return gestureCall(String(name), MOVE, () => moveGesture(Number(dx), Number(dy)));
    },
    scaleElement(name, factor) {
      mustDraw();
      if (!(Number(factor) > 0)) throw new RangeError('a scale is a number above 0, not ' + factor);
      return gestureCall(String(name), SCALE, () => scaleGesture(Number(factor)));
    },
    setOutlines(on) { $('outlines').checked = Boolean(on); page.outlines = Boolean(on); if (page.drawing) draw(); },
    redrawTimes() { return page.redrawTimes.slice(); },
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
    const missing = page.wasm.UTF8ToString(page.wasm._studio_start());
    loadFile(SETTINGS, shippedBytes(SETTINGS));
    loadFile(COLOURS, shippedBytes(COLOURS));
    page.state = json(page.wasm._studio_state());
    buildScreenControls();
    buildSwitches();
    buildColours();
    buildValues();
    updateDictionaries();
    wire();
    wireCanvas();
    applySize(page.width, page.height);
    applyScene(page.scene);
    page.drawing = missing === '';
    api.drawing = page.drawing;
    refresh();
    if (page.drawing) showStatus('The shipped files. Open your own with Open… or drop them on the page.');
    else showStatus('The page cannot draw: ' + missing + '.', true);
    api.readyTime = performance.now();
    ready.resolve(api);
  }

  start();
})();
