// The web face on the virtual chip in Debian's chromium: two pages and one operator; the
// refusals of requests without the token, with a wrong one, from another site or by another
// name, each with nothing sent; the wheel over the ratio's slider; Escape during a sweep; the
// operator's page closed mid-sweep.
//   node pages.mjs SAA1057_WEB
import http from 'node:http';
import { launch, startServer, settled, fail } from './browser.mjs';

const server = await startServer(process.argv[2], ['--simulate', '--listen', '127.0.0.1:0']);
const address = new URL(server.url);
const token = address.searchParams.get('token');
const frames = () => server.output().split('\n').filter((line) => line !== '');
const sleep = (ms) => new Promise((resolve) => { setTimeout(resolve, ms); });

function expect(what, actual, expected) {
  if (process.env.SAA1057_TRACE) console.error('check:', what);
  if (JSON.stringify(actual) !== JSON.stringify(expected)) {
    fail(`${what}: ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
  }
}

// A request as any program may make it, with the headers given.
function request(method, path, headers, body = '') {
  return new Promise((resolve, reject) => {
    const sent = http.request({ host: address.hostname, port: address.port, method, path, headers }, (response) => {
      let text = '';
      response.on('data', (data) => { text += data; });
      response.on('end', () => resolve({ status: response.statusCode, text: text.trim() }));
    });
    sent.on('error', reject);
    sent.end(body);
  });
}

const browser = await launch();
try {
  const first = await browser.newPage();
  const second = await browser.newPage();
  for (const page of [first, second]) {
    page.on('pageerror', (error) => fail(`the page failed: ${error.message}`));
    await page.setViewport({ width: 390, height: 844 });
    await page.goto(server.url);
    await settled(page);
  }
  expect('the start-up frame', frames(), ['A 0010101000110000 ratio=10800 mhz=108']);
  const shown = (page, name) => page.evaluate((n) => window.saa1057.shown()[n], name);
  const banner = (page) => page.$eval('#controlText', (text) => text.textContent);

  // The first page to act holds control; the second sees the change and cannot act. A page
  // is brought to the front before it is clicked, as a person's would be.
  await first.bringToFront();
  // Found by the names a screen reader says, as the other faces give them.
  await first.click('::-p-aria(REFH toggle)');
  await first.click('::-p-aria([name="Send Word \'B\'"][role="button"])');
  const spoken = async (name, role) => (await first.$$(`::-p-aria([name="${name}"][role="${role}"])`)).length;
  expect('the controls by their spoken names and roles', [
    await spoken('Frequency in MHz', 'textbox'), await spoken('Ratio N', 'textbox'),
    await spoken('Division ratio N', 'scrollbar'), await spoken('Bus speed, 50 fastest to 1000 slowest', 'scrollbar'),
    await spoken('Current (mA)', 'listbox'), await spoken('Word B', 'textbox')], [1, 1, 1, 1, 1, 1]);
  await settled(first);
  await second.waitForFunction(() => window.saa1057.shown().lblREFH === '1.25 Khz Reference frequency');
  expect('the second page sees the first one\'s word B', await shown(second, 'txtB'), '1110000100000000');
  expect('the holder is told', await banner(first), 'This page has control of the bench.');
  expect('the watcher is told', await banner(second), 'Another page has control: this one shows each change.');
  expect('its controls are inert', await second.$eval('#Form1', (form) => form.inert), true);
  const sentSoFar = frames().length;
  await second.bringToFront();
  await second.click('#cmdSend');
  await second.keyboard.down('Control');
  await second.keyboard.press('g');
  await second.keyboard.up('Control');
  expect('no Tune to… on the watching page', await second.$eval('#tuneDialog', (dialog) => dialog.open), false);
  const secondPage = await second.evaluate(() => window.saa1057.page());
  const asked = await second.evaluate(async (t, n) => {
    const response = await fetch('/notify', { method: 'POST', headers: { 'x-saa1057-token': t, 'x-saa1057-page': String(n) }, body: 'send' });
    return [response.status, (await response.text()).trim()];
  }, token, secondPage);
  expect('the bench refuses the watcher', asked,
    [409, 'Refused: another page has control; take control to act here. Nothing was sent.']);
  expect('nothing sent by the watching page', frames().length, sentSoFar);

  // The second page takes control; the first is told and cannot act.
  await second.click('#take');
  await settled(second);
  await first.waitForFunction(() => document.getElementById('Form1').inert);
  expect('the former holder is told', await first.$eval('#refusal', (text) => text.textContent),
    'Another page took control; this one shows each change and may take it back.');
  await second.click('#cmdSLA');
  await second.click('#cmdSend');
  await settled(second);
  expect('the new holder\'s word B', frames().slice(sentSoFar),
    ['B 1110000110000000 reference="1.25 Khz Reference frequency" current="0.023" load-mode="Load mode - synchronous" phase-mode="Automatic off" current-switching="Current always on" test-pin="1"']);

  // Refusals, each with nothing sent.
  const host = address.host;
  const cookie = `saa1057_token=${token}`;
  const cases = [
    ['no token', 'POST', '/notify', { host, 'x-saa1057-page': String(secondPage) }, 403, 'Refused: no valid token in the request\'s x-saa1057-token header; reload the page from the address saa1057-web printed.'],
    ['a wrong token', 'POST', '/notify', { host, 'x-saa1057-token': 'f'.repeat(64), 'x-saa1057-page': String(secondPage) }, 403, 'Refused: no valid token in the request\'s x-saa1057-token header; reload the page from the address saa1057-web printed.'],
    ['the cookie alone', 'POST', '/notify', { host, cookie, 'x-saa1057-page': String(secondPage) }, 403, 'Refused: no valid token in the request\'s x-saa1057-token header; reload the page from the address saa1057-web printed.'],
    ['a foreign Origin', 'POST', '/notify', { host, origin: 'http://example.com', 'x-saa1057-token': token, 'x-saa1057-page': String(secondPage) }, 403, 'Refused: a request from another site (Origin http://example.com); only this server\'s own page may act.'],
    ['another name (DNS rebinding)', 'POST', '/notify', { host: `example.com:${address.port}`, 'x-saa1057-token': token, 'x-saa1057-page': String(secondPage) }, 421, `Refused: the request's Host (example.com:${address.port}) is not this server's name; open the address saa1057-web printed.`],
    ['the window without the token', 'GET', '/description', { host }, 403, 'Refused: no valid token; open the address saa1057-web printed, with its token.'],
    ['the events without the token', 'GET', '/events', { host }, 403, 'Refused: no valid token; open the address saa1057-web printed, with its token.'],
  ];
  for (const [what, method, path, headers, status, text] of cases) {
    expect(what, await request(method, path, headers, 'send'), { status, text });
  }
  const login = await request('GET', '/', { host });
  expect('the login page serves no window', [login.status, login.text.includes('page.js')], [200, false]);
  expect('nothing sent by a refused request', frames().length, sentSoFar + 1);

  // The wheel over the ratio's slider, one notch towards the operator: three arrow steps of 10,
  // one frame.
  const bar = await (await second.$('#hscDiv .trough')).boundingBox();
  await second.mouse.move(bar.x + bar.width / 2, bar.y + bar.height / 2);
  await second.mouse.wheel({ deltaY: 100 });
  await settled(second);
  await first.waitForFunction(() => window.saa1057.shown().hscDiv === '10830');
  expect('one notch of the wheel, one frame', frames().slice(sentSoFar + 1),
    ['A 0010101001001110 ratio=10830 mhz=135.375 outside-rated-input="70 to 120 MHz"']);

  // Sweep… on the chip's 12.5 kHz grid by now, where the band's start, 87.5 MHz, is below the ratios.
  const sweep = async () => {
    await second.keyboard.down('Control');
    await second.keyboard.press('r');
    await second.keyboard.up('Control');
    await second.waitForSelector('#sweepDialog[open]');
    await second.$eval('#txtStart', (box) => { box.value = '98.2'; });
    await second.$eval('#txtDwell', (box) => { box.value = '50ms'; });
    await second.$eval('#txtRepeat', (box) => { box.value = 'forever'; });
    const from = frames().length;
    await second.click('#cmdStart');
    for (let waited = 0; frames().length < from + 3; waited += 20) {
      if (waited > 10000) throw new Error(`the sweep did not run: ${await second.$eval("#lblSweep", (label) => label.textContent)}`);
      await sleep(20);
    }
    return from;
  };
  const stoppedAfter = async (page, from) => {
    const atStop = frames().length;
    await sleep(500);
    expect('no frame after the sweep stopped', frames().length, atStop);
    const sweepLines = frames().slice(from);
    expect('every frame of the sweep whole', sweepLines.every((line) => /^A [01]{16} ratio=\d+ mhz=[\d.]+$/.test(line)), true);
    expect('the sweep from its start', sweepLines[0], 'A 0001111010110000 ratio=7856 mhz=98.2');
    const stopped = await page.$eval('#lblSweep', (label) => label.textContent);
    if (!stopped.startsWith(`Stopped after step ${sweepLines.length} `)) fail(`the sweep's end as the page shows it: ${stopped}`);
  };

  // Escape stops a sweep wherever the focus is: here on the bus speed's slider.
  const escaped = await sweep();
  await second.focus('#scvDel');
  await second.keyboard.press('Escape');
  await settled(second);
  await stoppedAfter(second, escaped);
  expect('the slider did not take the Escape', await shown(second, 'scvDel'), '100');

  // The operator's page closed mid-sweep: the frame on the wire finishes, no frame follows, the
  // other page sees control free and the sweep stopped.
  const swept = await sweep();
  await second.close();
  await first.waitForFunction(() => document.getElementById('controlText').textContent.startsWith('No page has control'), { timeout: 5000 });
  await stoppedAfter(first, swept);
} catch (error) {
  fail(error.stack);
} finally {
  await browser.close();
}
server.child.kill('SIGTERM');
const status = await new Promise((resolve) => { server.child.on('exit', (code) => resolve(code)); });
expect('the server ends cleanly on SIGTERM', [status, server.errors().split('\n').length], [0, 2]);
