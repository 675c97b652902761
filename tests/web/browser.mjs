// What the browser tests share: Debian's chromium started as the machine's closed network
// wants it, and the web face started on a free loopback port.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

// The browser on PATH, or the one SAA1057_CHROMIUM names (users' browsers live elsewhere too).
function chromiumPath() {
  if (process.env.SAA1057_CHROMIUM) return process.env.SAA1057_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
}

export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'saa1057-chromium-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');  // chromium refuses root otherwise
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: 'new', args });
  const close = browser.close.bind(browser);
  browser.close = async () => { await close(); rmSync(profile, { recursive: true, force: true }); };
  return browser;
}

// Starts a program that prints "open URL" on standard error; resolves with the URL and the child.
export function startServer(program, args) {
  const child = spawn(program, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '';
  let err = '';
  child.stdout.on('data', (data) => { out += data; });
  return new Promise((resolve, reject) => {
    child.stderr.on('data', (data) => {
      err += data;
      const found = /open (\S+)/.exec(err);
      if (found) resolve({ url: found[1], child, output: () => out, errors: () => err });
    });
    child.on('exit', (status) => reject(new Error(`${program} ended with status ${status}: ${err}`)));
  });
}

// Until the page has every answer and the state it named.
export async function settled(page) {
  await page.waitForFunction(() => window.saa1057 && window.saa1057.settled(), { polling: 10, timeout: 10000 });
}

export function fail(message) {
  console.error(message);
  process.exitCode = 1;
}
