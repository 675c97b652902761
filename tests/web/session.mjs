// Drives the web face through an operator session with real clicks and keys and reports what
// the page shows after each action to web_script_runner, which prints the transcript.
//   node session.mjs URL      (the address with the token, from web_script_runner)
import { launch, settled } from './browser.mjs';

const url = process.argv[2];
const base = new URL(url).origin;
const post = (path, body) => fetch(base + path, { method: 'POST', body });

const browser = await launch();
let status = 0;
try {
  const page = await browser.newPage();
  page.on('pageerror', (error) => { console.error(`the page failed: ${error.message}`); status = 1; });
  await page.setViewport({ width: 800, height: 900 });
  await page.goto(url);
  await settled(page);
  const actions = await (await fetch(`${base}/test/actions`)).json();
  await report(page, 'start', [], '');
  for (const action of actions) {
    const refused = await perform(page, action);
    await settled(page);
    await report(page, 'step', await closeDialogs(page), refused);
  }
} catch (error) {
  console.error(`session.mjs: ${error.stack}`);
  status = 1;
} finally {
  await browser.close();
}
process.exit(status);

async function report(page, first, dialogs, refused) {
  const shown = await page.evaluate(() => window.saa1057.shown());
  const lines = [first, ...Object.entries(shown).map(([name, text]) => `${name}\t${text}`),
    ...dialogs.map((message) => `dialog\t${message}`)];
  if (refused) lines.push(`refused\t${refused}`);
  await post('/test/step', `${lines.join('\n')}\n`);
}

// Each message dialog that is up: its text, then OK.
async function closeDialogs(page) {
  const seen = [];
  while (await page.$eval('#message', (dialog) => dialog.open)) {
    seen.push(await page.$eval('#messageText', (text) => text.textContent));
    await page.click('#messageOk');
    await settled(page);
  }
  return seen;
}

async function withKey(page, key, act) {
  await page.keyboard.down(key);
  await act();
  await page.keyboard.up(key);
}

// A point in the trough between the thumb and the end the direction points to.
async function troughPoint(page, name, towardsMore) {
  return page.$eval(`#${name}`, (bar, more) => {
    const trough = bar.querySelector('.trough').getBoundingClientRect();
    const thumb = bar.querySelector('.thumb').getBoundingClientRect();
    const vertical = bar.classList.contains('vertical');
    const along = vertical
      ? (more ? (thumb.bottom + trough.bottom) / 2 : (trough.top + thumb.top) / 2)
      : (more ? (thumb.right + trough.right) / 2 : (trough.left + thumb.left) / 2);
    const across = vertical ? trough.left + trough.width / 2 : trough.top + trough.height / 2;
    return vertical ? { x: across, y: along } : { x: along, y: across };
  }, towardsMore);
}

async function perform(page, a) {
  const selector = `#${a.control}`;
  switch (a.verb) {
    case 'click':  // the button's click, as the other runners give it: the focus stays
      await page.$eval(selector, (button) => button.click());
      return '';
    case 'select':
      if (a.number < 0) {
        const selected = await page.$eval(selector, (list) => Number(list.dataset.selected));
        if (selected >= 0) await withKey(page, 'Control', () => page.click(`${selector}-${selected}`));
      } else {
        await page.$eval(`${selector}-${a.number}`, (item) => item.parentElement.scrollTo(0, item.offsetTop));
        await page.click(`${selector}-${a.number}`);
      }
      return '';
    case 'arrow':
      await page.click(`${selector} .arrow.${a.direction}`);
      return '';
    case 'page': {
      const at = await troughPoint(page, a.control, a.direction === 'right' || a.direction === 'down');
      await page.mouse.click(at.x, at.y);
      return '';
    }
    case 'drag':  // the thumb let go at the value, as the scroll bar's own release gives it
      await page.evaluate((name, value) => window.saa1057.dragTo(name, value), a.control, a.number);
      return '';
    case 'key':
      await page.focus(selector);
      await page.keyboard.press(a.key);
      return '';
    case 'tune':
      return tune(page, a);
    case 'type':
      await page.focus(selector);
      await page.$eval(selector, (box) => box.select());
      await page.keyboard.type(a.text);
      return '';
    case 'enter':
    case 'escape':
    case 'leave':
      await page.focus(selector);
      await page.keyboard.press({ enter: 'Enter', escape: 'Escape', leave: 'Tab' }[a.verb]);
      return '';
    case 'fails':
    case 'works':
      await post('/test/port', a.verb);
      return '';
    default:
      throw new Error(`no such action ${a.verb}`);
  }
}

// Ctrl+G, the unit, the text typed over what the box offers, Enter; a refusal read and
// the dialog closed with Escape.
async function tune(page, a) {
  await page.focus('#Form1 [tabindex="1"]');
  await withKey(page, 'Control', () => page.keyboard.press('g'));
  await page.waitForSelector('#tuneDialog[open]');
  if (a.ratio) await page.click('#optRatio');
  await page.click('#txtTune', { clickCount: 3 });
  await page.keyboard.press('Delete');
  await page.keyboard.type(a.text);
  await page.keyboard.press('Enter');
  await settled(page);
  if (!(await page.$eval('#tuneDialog', (dialog) => dialog.open))) return '';
  const refused = await page.$eval('#lblProblem', (label) => label.textContent);
  await page.keyboard.press('Escape');
  return refused;
}
