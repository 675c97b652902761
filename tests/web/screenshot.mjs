// Draws the README's picture of the web face on a phone-sized screen: the window on the virtual
// chip after the same short session as the panel's picture (98.2 MHz, REFH 1.25 kHz, 2.3 mA,
// word B sent), with the bus monitor below.
//   node screenshot.mjs SAA1057_WEB PICTURE
import { launch, startServer, settled } from './browser.mjs';

const [program, picture] = process.argv.slice(2);
const server = await startServer(program, ['--simulate', '--listen', '127.0.0.1:0']);
const browser = await launch();
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await page.goto(server.url);
  await settled(page);
  await page.evaluate(() => window.saa1057.dragTo('hscDiv', 9820));
  await settled(page);
  await page.tap('#cmdREFH');
  await page.tap('#lstCurrent-4');
  await page.tap('#cmdSend');
  await settled(page);
  await page.screenshot({ path: picture, fullPage: true });
} finally {
  await browser.close();
  server.child.kill('SIGTERM');
}
