// The web face over loopback, on the virtual chip, in Debian's chromium with ten pages open:
// from a click in the operator's page to the frame on the wire (its line on the server's
// standard output, written as the frame ends), and from there to every page showing it; the
// server's memory with none and ten pages open, and its processor time while they idle.
// Prints one JSON object.   node web_bench.mjs SAA1057_WEB
import { readFileSync } from 'node:fs';
import { launch, startServer, settled } from '../tests/web/browser.mjs';

const PAGES = 10;
const CLICKS = 40;
const IDLE_SECONDS = 10;
const now = () => performance.timeOrigin + performance.now();
const sleep = (ms) => new Promise((resolve) => { setTimeout(resolve, ms); });
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const status = (pid) => readFileSync(`/proc/${pid}/status`, 'utf8');
const rssKiB = (pid) => Number(/VmRSS:\s+(\d+)/.exec(status(pid))[1]);
const cpuSeconds = (pid) => {
  const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return (Number(fields[11]) + Number(fields[12])) / 100;  // utime + stime, in clock ticks of 1/100 s
};

const server = await startServer(process.argv[2], ['--simulate', '--listen', '127.0.0.1:0']);
const pid = server.child.pid;
const frameTimes = [];
server.child.stdout.on('data', () => frameTimes.push(now()));
await sleep(300);
const memoryAlone = rssKiB(pid);
const browser = await launch();
const pages = [];
for (let i = 0; i < PAGES; i++) {
  // A context of its own for each page, as ten devices would be: a browser keeps at most six
  // connections to one server, and each page's event stream holds one.
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  // Each state a page shows, with when it showed it: after the page's own handler ran.
  await page.evaluateOnNewDocument(() => {
    window.shownStates = [];
    const Original = window.EventSource;
    window.EventSource = class extends Original {
      set onmessage(handler) {
        super.onmessage = (event) => {
          handler(event);
          window.shownStates.push([JSON.parse(event.data).values.hscDiv, performance.timeOrigin + performance.now()]);
        };
      }
    };
  });
  await page.goto(server.url);
  await settled(page);
  pages.push(page);
}
const operator = pages[0];
await operator.bringToFront();
await operator.evaluate(() => {
  window.clicks = [];
  document.addEventListener('click', (event) => window.clicks.push(performance.timeOrigin + event.timeStamp), true);
});
const toWire = [];
const toPages = [];
for (let i = 0; i < CLICKS; i++) {
  const framesBefore = frameTimes.length;
  const direction = i % 2 === 0 ? 'right' : 'left';
  await operator.click(`#hscDiv .arrow.${direction}`);
  while (frameTimes.length === framesBefore) await sleep(1);
  const frameAt = frameTimes[framesBefore];
  const clickAt = (await operator.evaluate(() => window.clicks.at(-1)));
  const value = 10800 + (i % 2 === 0 ? 10 : 0);
  const shownAt = await Promise.all(pages.map((page) => page.waitForFunction(
    (v) => window.shownStates.some(([shown]) => shown === v) && window.shownStates.at(-1)[0] === v,
    { polling: 5 }, value).then(() => page.evaluate(() => window.shownStates.at(-1)[1]))));
  toWire.push(frameAt - clickAt);
  toPages.push(Math.max(...shownAt) - frameAt);
}
const memoryWithPages = rssKiB(pid);
const cpuBefore = cpuSeconds(pid);
await sleep(IDLE_SECONDS * 1000);
const idleShare = (cpuSeconds(pid) - cpuBefore) / IDLE_SECONDS;
await browser.close();
server.child.kill('SIGTERM');
console.log(JSON.stringify({
  pages: PAGES, clicks: CLICKS,
  click_to_wire_ms: median(toWire), click_to_wire_worst_ms: Math.max(...toWire),
  wire_to_pages_ms: median(toPages), wire_to_pages_worst_ms: Math.max(...toPages),
  memory_alone_kib: memoryAlone, memory_pages_kib: memoryWithPages, idle_core_share: idleShare,
}));
