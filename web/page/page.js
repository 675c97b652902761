// The window in the browser, built from the bench's description of it; every change comes from
// the bench's event stream, every action goes to the bench as one notification.
'use strict';

const token = document.querySelector('meta[name=saa1057-token]').content;
const $ = (id) => document.getElementById(id);
let desc = null;
let page = 0;          // this page's number on the bench, from its event stream
let state = null;      // the bench's state last shown
let awaited = 0;       // the state number the last answer named
let pending = 0;       // notifications not yet answered
let heldControl = false;
const controls = {};   // name: the control's description
const elements = {};   // name: its element
const edited = {};     // box name: typed and not entered
const pixels = (twips) => twips / desc.twipsPerPixel;

function refuse(line) {
  $('refusal').textContent = line;
}

async function notify(...lines) {
  pending++;
  try {
    const response = await fetch('/notify', {
      method: 'POST',
      headers: { 'x-saa1057-token': token, 'x-saa1057-page': String(page), 'content-type': 'text/plain' },
      body: lines.join('\n'),
    });
    const text = await response.text();
    if (!response.ok) {
      refuse(text.trim());
      return null;
    }
    refuse('');
    const answer = JSON.parse(text);
    awaited = Math.max(awaited, answer.seq);
    return answer;
  } catch (error) {
    refuse('The bench does not answer: ' + error.message);
    return null;
  } finally {
    pending--;
  }
}

function font(f) {
  const family = f.fixed ? '"Liberation Mono", monospace' : '"Liberation Sans Narrow", "Liberation Sans", Arial, sans-serif';
  return `${f.bold ? 'bold ' : ''}${(f.points * 96) / 72}px "${f.family}", ${family}`;
}

// ---- the scroll bars: arrows, trough and thumb, as the other faces draw them
function barFraction(name) {
  const bar = controls[name].bar;
  return (state ? state.values[name] - bar.lowest : 0) / (bar.highest - bar.lowest);
}

function placeThumb(name) {
  const element = elements[name];
  const vertical = controls[name].kind === 'VerticalScrollBar';
  const thumb = element.querySelector('.thumb');
  const trough = element.querySelector('.trough');
  const size = vertical ? trough.clientHeight : trough.clientWidth;
  const thickness = vertical ? trough.clientWidth : trough.clientHeight;
  const at = barFraction(name) * (size - thickness);
  Object.assign(thumb.style, vertical
    ? { top: `${at}px`, left: '0', width: '100%', height: `${thickness}px` }
    : { left: `${at}px`, top: '0', height: '100%', width: `${thickness}px` });
  element.setAttribute('aria-valuenow', String(state.values[name]));
}

// The value a point of the trough stands for, for a drag of the thumb.
function valueAt(name, event) {
  const c = controls[name];
  const vertical = c.kind === 'VerticalScrollBar';
  const trough = elements[name].querySelector('.trough').getBoundingClientRect();
  const size = vertical ? trough.height : trough.width;
  const thickness = vertical ? trough.width : trough.height;
  const offset = (vertical ? event.clientY - trough.top : event.clientX - trough.left) - thickness / 2;
  const fraction = Math.min(1, Math.max(0, offset / (size - thickness)));
  return Math.round(c.bar.lowest + fraction * (c.bar.highest - c.bar.lowest));
}

const kBarKeys = { ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up', ArrowDown: 'Down', PageUp: 'PageUp', PageDown: 'PageDown', Home: 'Home', End: 'End' };

function makeBar(c, element) {
  const vertical = c.kind === 'VerticalScrollBar';
  const [less, more] = vertical ? ['up', 'down'] : ['left', 'right'];
  element.classList.add('bar', vertical ? 'vertical' : 'horizontal');
  element.setAttribute('role', 'scrollbar');
  element.setAttribute('aria-orientation', vertical ? 'vertical' : 'horizontal');
  element.setAttribute('aria-valuemin', String(c.bar.lowest));
  element.setAttribute('aria-valuemax', String(c.bar.highest));
  const thickness = `${pixels(vertical ? c.place[2] : c.place[3])}px`;
  const arrow = (direction, glyph) => {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = `arrow ${direction}`;
    button.tabIndex = -1;
    button.setAttribute('aria-hidden', 'true');
    button.textContent = glyph;
    Object.assign(button.style, { width: thickness, height: thickness });
    button.addEventListener('mousedown', (event) => event.preventDefault());  // the focus stays
    button.addEventListener('click', () => notify(`arrow ${c.name} ${direction}`));
    return button;
  };
  const trough = document.createElement('div');
  trough.className = 'trough';
  const thumb = document.createElement('div');
  thumb.className = 'thumb';
  trough.append(thumb);
  element.append(arrow(less, vertical ? '▲' : '◀'), trough, arrow(more, vertical ? '▼' : '▶'));
  trough.addEventListener('mousedown', (event) => event.preventDefault());
  trough.addEventListener('pointerdown', (event) => {
    if (event.target === thumb) return;
    const t = thumb.getBoundingClientRect();
    const before = vertical ? event.clientY < t.top : event.clientX < t.left;
    notify(`page ${c.name} ${before ? less : more}`);
  });
  thumb.addEventListener('pointerdown', (event) => {
    thumb.setPointerCapture(event.pointerId);
    const shown = state.values[c.name];
    const follow = (move) => {
      state.values[c.name] = valueAt(c.name, move);
      placeThumb(c.name);
    };
    thumb.addEventListener('pointermove', follow);
    thumb.addEventListener('pointerup', (up) => {
      thumb.removeEventListener('pointermove', follow);
      const value = valueAt(c.name, up);
      state.values[c.name] = shown;
      dragTo(c.name, value);
    }, { once: true });
  });
  element.addEventListener('wheel', (event) => {
    event.preventDefault();
    const turn = wheelTurn(event);
    if (turn !== 0) notify(`wheel ${c.name} ${turn} ${event.deltaMode === 2 ? kPagePerNotch : kLinesPerNotch}`);
  }, { passive: false });
  element.addEventListener('keydown', (event) => {
    const key = kBarKeys[event.key];
    if (key) {
      event.preventDefault();
      notify(`key ${c.name} ${key}`);
    }
  });
}

// The thumb let go at a value: the one change of a drag.
function dragTo(name, value) {
  return notify(`drag ${name} ${value}`);
}

// ---- the lists: one line high, the selected item shown
function makeList(c, element) {
  element.classList.add('list');
  element.setAttribute('role', 'listbox');
  c.items.forEach((text, index) => {
    const option = document.createElement('div');
    option.setAttribute('role', 'option');
    option.id = `${c.name}-${index}`;
    option.textContent = text;
    option.addEventListener('click', (event) => {
      const selected = Number(element.dataset.selected);
      notify(`select ${c.name} ${event.ctrlKey && selected === index ? -1 : index}`);
    });
    element.append(option);
  });
  element.addEventListener('keydown', (event) => {
    const step = { ArrowUp: -1, ArrowDown: 1 }[event.key];
    if (step === undefined) return;
    event.preventDefault();
    const selected = Number(element.dataset.selected);
    const next = Math.min(c.items.length - 1, Math.max(0, selected < 0 ? 0 : selected + step));
    if (next !== selected) notify(`select ${c.name} ${next}`);
  });
}

function showSelected(name) {
  const element = elements[name];
  const position = state.values[name];
  element.dataset.selected = String(position);
  element.querySelectorAll('[role=option]').forEach((option, index) => {
    option.setAttribute('aria-selected', String(index === position));
  });
  const option = position >= 0 ? element.children[position] : null;
  if (option) {
    element.scrollTop = option.offsetTop;
    element.setAttribute('aria-activedescendant', option.id);
  } else {
    element.removeAttribute('aria-activedescendant');
  }
}

// ---- the boxes that tune: what was typed is the page's until the bench shows the box anew
function makeBox(c, element) {
  element.type = 'text';
  element.autocomplete = 'off';
  element.spellcheck = false;
  if (c.right) element.classList.add('right');
  if (!c.tunes) {
    element.readOnly = true;  // the word boxes take no typing
    return;
  }
  element.inputMode = 'decimal';
  element.addEventListener('input', () => { edited[c.name] = true; });
  // Where the focus went, told as the toolkits tell it; the bench decides whether that leaves the box.
  element.addEventListener('blur', (event) => {
    if (!edited[c.name]) return;
    const to = event.relatedTarget;
    const kind = to && $('menu').contains(to) ? 'menu' : to && $('Form1').contains(to) ? 'control' : 'elsewhere';
    notify(`left ${c.name} ${kind}`);
  });
  element.addEventListener('contextmenu', (event) => {
    event.preventDefault();
    const items = [[`${desc.tune.command}\t${desc.tune.key}`, openTune]];
    if (c.offersSweep) items.push([`${desc.sweep.command}\t${desc.sweep.key}`, openSweep]);
    openMenu(event.clientX, event.clientY, items);
  });
}

// Enter and Escape, told with the focused control (Form1 for none) before it handles them: the
// bench presses a button, tunes a box, puts a box back or stops a sweep, wherever the focus is.
function pressed(event) {
  if (event.key !== 'Enter' && event.key !== 'Escape') return;
  if ($('Form1').inert || $('tuneDialog').open || $('message').open || event.target.closest('#menu')) return;
  const inSweep = event.target.closest('#sweepDialog');
  const target = !inSweep && $('Form1').contains(event.target) && controls[event.target.id] ? event.target : null;
  if (inSweep && event.key === 'Enter') return;
  event.preventDefault();
  if (inSweep && !state.sweep.running) {
    $('sweepDialog').close();  // Escape ends a run first, then closes
    return;
  }
  notify(`pressed ${event.key} ${target ? target.id : 'Form1'}`, target && target.tagName === 'INPUT' ? target.value : '');
}

// The wheel's turn in eighths of a degree, 120 a notch: a notch is three lines, the usual desktop
// setting, or a hundred pixels as Chromium counts one, or one page; turned towards the operator
// (deltaY positive) is a negative turn.
const kNotch = 120;
const kLinesPerNotch = 3;
const kPixelsPerNotch = 100;
const kPagePerNotch = 0;
function wheelTurn(event) {
  const perNotch = [kPixelsPerNotch, kLinesPerNotch, 1][event.deltaMode];
  return Math.round((-event.deltaY * kNotch) / perNotch);
}

function makeButton(c, element) {
  element.type = 'button';
  element.addEventListener('click', () => notify(`click ${c.name}`));
}

const kMakers = {
  Frame: ['div', (c, e) => {
    e.classList.add('frame');
    const caption = document.createElement('span');
    caption.className = 'caption';
    e.append(caption);
    e.setAttribute('role', 'group');
  }],
  Label: ['div', (c, e) => { e.classList.add('label'); if (c.wraps) e.classList.add('wraps'); }],
  TextBox: ['input', makeBox],
  HorizontalScrollBar: ['div', makeBar],
  VerticalScrollBar: ['div', makeBar],
  PushButton: ['button', makeButton],
  ListBox: ['div', makeList],
};

function build() {
  const form = $('Form1');
  Object.assign(form.style, { width: `${pixels(desc.width)}px`, height: `${pixels(desc.height)}px`, font: font(desc.font) });
  $('title').textContent = desc.caption;
  document.title = desc.caption;
  elements.Form1 = form;
  for (const c of desc.controls) {
    controls[c.name] = c;
    if (c.kind === 'Window') continue;
    const [tag, make] = kMakers[c.kind];
    const element = document.createElement(tag);
    element.id = c.name;
    element.className = 'control';
    const [left, top, width, height] = c.place.map(pixels);
    Object.assign(element.style, { left: `${left}px`, top: `${top}px`, width: `${width}px`, height: `${height}px` });
    if (c.font) element.style.font = font(c.font);
    if (c.colours) Object.assign(element.style, { color: c.colours.text, backgroundColor: c.colours.background });
    element.tabIndex = -1;
    make(c, element);
    if (c.spoken) {
      element.setAttribute('aria-label', c.spoken.name);
      element.setAttribute('aria-description', c.spoken.description);
      element.title = c.spoken.description;
    }
    elements[c.name] = element;
    elements[c.container].append(element);
  }
  desc.tabOrder.forEach((name, index) => { elements[name].tabIndex = index + 1; });
  buildDialogs();
  scale();
  window.addEventListener('resize', scale);
}

// The window scaled as a whole to the width of the screen (a phone in portrait) or to its
// height, whichever is less, never below its own size on a wide screen.
function scale() {
  const win = $('window');
  const width = win.offsetWidth;
  const height = win.offsetHeight;
  const room = Math.min((document.documentElement.clientWidth - 8) / width,
    desc.simulate ? Infinity : (window.innerHeight - 40) / height);
  const factor = Math.max(room, Math.min(1, room)) > 0 ? room : 1;
  win.style.transform = `scale(${factor})`;
  $('stage').style.height = `${height * factor}px`;
  $('stage').style.width = `${width * factor}px`;
}

// ---- what a face shows, read back from the page: the same for every face's runner
function shown(name) {
  const c = controls[name];
  const element = elements[name];
  switch (c.kind) {
    case 'Window': return $('title').textContent;
    case 'Frame': return element.querySelector('.caption').textContent;
    case 'TextBox': return element.value;
    case 'HorizontalScrollBar':
    case 'VerticalScrollBar': return element.getAttribute('aria-valuenow');
    case 'ListBox': return element.dataset.selected;
    default: return element.textContent;
  }
}

const shownAnew = {};  // box name: the times the bench had shown its text, as last seen
function showState(next) {
  state = next;
  for (const c of desc.controls) {
    const text = state.texts[c.name];
    const element = elements[c.name];
    if (c.kind === 'Frame') element.querySelector('.caption').textContent = text;
    else if (c.kind === 'TextBox') {
      // What the bench shows anew replaces what was typed, as a box's own text does.
      if (!edited[c.name] || state.shownAnew[c.name] !== shownAnew[c.name]) {
        delete edited[c.name];
        element.value = text;
      }
      shownAnew[c.name] = state.shownAnew[c.name];
    }
    else if (c.kind.endsWith('ScrollBar')) placeThumb(c.name);
    else if (c.kind === 'ListBox') showSelected(c.name);
    else if (c.kind !== 'Window') element.textContent = text;
  }
  const footer = elements.Label6;
  footer.title = state.footer.tip;
  Object.assign(footer.style, state.footer.notSent
    ? { color: desc.notSent.text, backgroundColor: desc.notSent.background } : { color: '', backgroundColor: '' });
  showControl();
  showDialog();
  showSweepState();
  showMonitor();
}

// ---- one operator at a time
function showControl() {
  const mine = state.holder === page;
  const other = state.holder !== 0 && !mine;
  if (heldControl && other) refuse('Another page took control; this one shows each change and may take it back.');
  heldControl = mine;
  $('Form1').inert = other;
  $('take').hidden = !other;
  $('controlText').textContent = mine ? 'This page has control of the bench.'
    : other ? 'Another page has control: this one shows each change.'
      : 'No page has control: the first to act takes it.';
}

let dialogShown = null;
function showDialog() {
  const message = $('message');
  if (state.dialog && state.holder === page && dialogShown !== state.dialog) {
    dialogShown = state.dialog;
    $('messageText').textContent = state.dialog;
    if (!message.open) message.showModal();
  } else if (!state.dialog && message.open) {
    message.close();
  }
  if (!state.dialog) dialogShown = null;
}

// ---- Tune to… and Sweep…
let tuneUnit = 0;
function buildDialogs() {
  $('tuneTitle').textContent = desc.tune.title;
  desc.tune.units.forEach((caption, index) => {
    const label = document.createElement('label');
    const radio = document.createElement('input');
    radio.type = 'radio';
    radio.name = 'unit';
    radio.id = index === 0 ? 'optMHz' : 'optRatio';
    radio.addEventListener('change', () => { tuneUnit = index; presentTuning(); });
    label.append(radio, ` ${caption}`);
    $('tuneUnits').append(label, ' ');
  });
  $('tuneOk').addEventListener('click', tune);
  $('tuneCancel').addEventListener('click', () => $('tuneDialog').close());
  $('txtTune').addEventListener('keydown', (event) => {
    if (event.key === 'Enter') { event.preventDefault(); tune(); }
  });
  $('messageOk').addEventListener('click', () => { $('message').close(); });
  $('message').addEventListener('close', () => { if (state.dialog && state.holder === page) notify('closed'); });
  $('take').addEventListener('click', () => notify('take'));

  $('sweepTitle').textContent = desc.sweep.title;
  desc.sweep.boxes.forEach((caption, index) => {
    const label = document.createElement('label');
    const box = document.createElement('input');
    box.type = 'text';
    box.id = ['txtStart', 'txtStop', 'txtStep', 'txtDwell', 'txtRepeat'][index];
    box.value = desc.sweep.first[index];
    box.autocomplete = 'off';
    label.append(`${caption} `, box);
    $('sweepBoxes').append(label);
  });
  $('cmdStart').textContent = desc.sweep.start;
  $('cmdStop').textContent = desc.sweep.stop;
  $('cmdStart').addEventListener('click', async () => {
    const boxes = [...$('sweepBoxes').querySelectorAll('input')].map((box) => box.value);
    const answer = await notify('sweep', ...boxes);
    if (answer && answer.refused) $('lblSweep').textContent = answer.refused;
  });
  $('cmdStop').addEventListener('click', () => notify('stop'));
  $('sweepClose').addEventListener('click', () => $('sweepDialog').close());
  document.addEventListener('keydown', pressed);
  document.addEventListener('keydown', (event) => {
    if (!event.ctrlKey || event.altKey || $('Form1').inert) return;
    const key = event.key.toLowerCase();
    if (key === desc.tune.letter.toLowerCase()) { event.preventDefault(); openTune(); }
    if (key === desc.sweep.letter.toLowerCase()) { event.preventDefault(); openSweep(); }
  });
  document.addEventListener('click', () => { $('menu').hidden = true; });
}

function presentTuning() {
  $('txtTune').value = tuneUnit === 0 ? state.texts.txtFM : state.texts.txtDiv;
  $('txtTune').select();
}

function openTune() {
  closeMenu();
  tuneUnit = 0;
  $('optMHz').checked = true;
  $('lblProblem').textContent = '';
  if (!$('tuneDialog').open) $('tuneDialog').showModal();
  presentTuning();
}

async function tune() {
  const answer = await notify(tuneUnit === 0 ? 'tune' : 'tune ratio', $('txtTune').value);
  if (!answer) return;
  if (answer.refused) $('lblProblem').textContent = answer.refused;
  else $('tuneDialog').close();
}

function openSweep() {
  closeMenu();
  if (!$('sweepDialog').open) $('sweepDialog').show();
  $('txtStart').focus();
}

function showSweepState() {
  if (state.sweep.line) $('lblSweep').textContent = state.sweep.line;
  $('cmdStart').disabled = state.sweep.running;
  $('cmdStop').disabled = !state.sweep.running;
}

function openMenu(x, y, items) {
  const menu = $('menu');
  menu.replaceChildren(...items.map(([text, act]) => {
    const item = document.createElement('li');
    item.setAttribute('role', 'menuitem');
    item.tabIndex = -1;
    item.textContent = text.replace('\t', '   ');
    item.addEventListener('click', act);
    item.addEventListener('keydown', (event) => { if (event.key === 'Enter') act(); });
    return item;
  }));
  Object.assign(menu.style, { left: `${x}px`, top: `${y}px` });
  menu.hidden = false;
  menu.firstChild.focus();
}

function closeMenu() {
  $('menu').hidden = true;
}

// ---- the bus monitor (with --simulate): what the chip holds and the last frame
function showMonitor() {
  const m = state.monitor;
  $('monitor').hidden = !m;
  if (!m) return;
  const notYet = 'not received yet';
  const rows = [['Word A', m.wordA ?? notYet], ['Ratio (N)', m.ratio ?? notYet],
    ['Frequency', m.mhz ? `${m.mhz} MHz` : notYet], ['Word B', m.wordB ?? notYet],
    ['Frames received', m.frames], ['Last fault', m.fault ?? 'none']];
  $('monitorRows').replaceChildren(...rows.flatMap(([name, value]) => {
    const dt = document.createElement('dt');
    dt.textContent = `${name}:`;
    const dd = document.createElement('dd');
    dd.textContent = String(value);
    return [dt, dd];
  }));
  $('frameLine').textContent = m.line ?? '';
  drawTrace(m.trace ?? '');
}

function drawTrace(samples) {
  const svg = $('trace');
  const lines = [['clock', 4, '#0000c0'], ['data', 2, '#008000'], ['enable', 1, '#a00000']];
  const width = 600;
  const step = samples.length > 1 ? width / (samples.length - 1) : width;
  svg.replaceChildren(...lines.map(([name, bit, colour], row) => {
    const path = document.createElementNS('http://www.w3.org/2000/svg', 'path');
    const high = row * 30 + 6;
    const low = row * 30 + 24;
    let d = '';
    [...samples].forEach((digit, index) => {
      const y = (Number(digit) & bit) ? high : low;
      d += index === 0 ? `M0 ${y}` : `H${index * step} V${y}`;
    });
    path.setAttribute('d', d);
    path.setAttribute('stroke', colour);
    path.setAttribute('fill', 'none');
    path.setAttribute('aria-label', name);
    return path;
  }));
}

// ---- the event stream
function listen() {
  const events = new EventSource('/events');
  events.addEventListener('page', (event) => { page = Number(event.data); });
  events.onmessage = (event) => { showState(JSON.parse(event.data)); };
  events.onerror = () => { $('controlText').textContent = 'The bench does not answer; trying again…'; };
}

async function start() {
  const response = await fetch('/description');
  desc = await response.json();
  build();
  listen();
  elements[desc.tabOrder[0]].focus();
}

// For the tests and for scripts: what the page shows, whether it has caught up, and the thumb
// let go at a value as a drag ends.
window.saa1057 = {
  shown: () => Object.fromEntries(desc.controls.map((c) => [c.name, shown(c.name)])),
  settled: () => page !== 0 && state !== null && pending === 0 && state.seq >= awaited,
  page: () => page,
  dragTo,
};

start();
