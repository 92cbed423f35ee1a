// The page as a person meets it, in headless Chromium: each case types radii and answers into the
// page's terminal as its texts appear, and compares the rendered terminal with the Linux program's
// screen on an ordinary terminal for the same typing (tests/web/linux_screen.cpp), addresses
// masked; then checks what the page shows of the run's end.
//
//   node browser_test.js SITE LINUX_SCREEN LINUX_PROGRAM CHROMIUM
'use strict';
const path = require('path');
const { execFileSync } = require('child_process');
const { chromium } = require(path.join(__dirname, '../../web/node_modules/playwright-core'));
const { serve } = require('./serve.js');

const [site, linuxScreen, linuxProgram, chromiumPath] = process.argv.slice(2);
// Where a screenshot of the 205 session is saved, when asked for.
const screenshot = process.env.CERCHIO_WEB_SCREENSHOT;
const kRows = 30, kColumns = 100;

const kPrompt = 'Inserisci il raggio del cerchio:  ';
const kQuestion = 'Effettuare un calcolo con un nuovo raggio ?';
const kClosing = 'Premi un tasto per uscire del programma...';

// Each step waits for its text (once more than the steps before waited for it), then types.
const kCases = [
  { name: 'normal_dialogue', steps: [[kPrompt, '5\n'], [kQuestion, 'n\n'], [kClosing, '\n']], status: 0 },
  { name: 'two_radii', steps: [[kPrompt, '2.5\n'], [kQuestion, 's\n'], [kPrompt, '1e6\n'], [kQuestion, 'N\n'], [kClosing, '\n']], status: 0 },
  { name: 'question_repeated', steps: [[kPrompt, '5\n'], [kQuestion, 'x\n'], [kQuestion, '\n'], [kQuestion, 'n\n'], [kClosing, '\n']], status: 0 },
  { name: 'not_a_number_106_at_line_12', steps: [[kPrompt, 'abc\n']], status: 106, shows: 'main,  line 12 of cerchio.cpp' },
  { name: 'area_overflow_205_at_line_18', steps: [[kPrompt, '1e200\n']], status: 205, shows: 'main,  line 18 of cerchio.cpp' },
  { name: 'radius_overflow_205_at_line_12', steps: [[kPrompt, '1e400\n']], status: 205, shows: 'main,  line 12 of cerchio.cpp' },
  { name: 'overflow_inside_the_conversion', steps: [[kPrompt, '1e5000\n']], status: 205 },
];

const mask = (lines) => lines.map((line) => line.replace(/\$[0-9A-F]{8}/g, '$XXXXXXXX'));

function linuxSession(steps) {
  const args = [String(kRows), String(kColumns), linuxProgram];
  for (const [waitFor, send] of steps) args.push(waitFor, send);
  const [ending, ...lines] = execFileSync(linuxScreen, args, { encoding: 'latin1' }).split('\n');
  if (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
  return { ending, lines };
}

async function pageLines(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const term = cerchioPage.term;
    term.write('', () => {
      const b = term.buffer.active, out = [];
      for (let i = 0; i < b.length; i++) out.push(b.getLine(i).translateToString(true).replace(/ +$/, ''));
      while (out.length > 0 && out[out.length - 1] === '') out.pop();
      resolve(out);
    });
  }));
}

const count = (text, part) => text.split(part).length - 1;

async function typeSteps(page, steps) {
  const waited = {};
  for (const [waitFor, send] of steps) {
    waited[waitFor] = (waited[waitFor] || 0) + 1;
    const need = waited[waitFor];
    const deadline = Date.now() + 20000;
    for (;;) {
      const text = (await pageLines(page)).join('\n');
      const reading = await page.evaluate(() => cerchioPage.console !== null && cerchioPage.console.reading);
      // The rendered lines end without their blanks.
      if (count(text, waitFor.replace(/ +$/, '')) >= need && reading) break;
      if (Date.now() > deadline) throw new Error(`the page never showed ${JSON.stringify(waitFor)} (${need}) and waited`);
      await page.waitForTimeout(20);
    }
    for (const part of send.split(/(\n)/)) {
      if (part === '\n') await page.keyboard.press('Enter');
      else if (part !== '') await page.keyboard.type(part);
    }
  }
}

async function waitForEnd(page) {
  await page.waitForFunction(() => cerchioPage.state === 'ended' || cerchioPage.state === 'failed', null, { timeout: 20000 });
  return page.evaluate(() => ({ state: cerchioPage.state, status: cerchioPage.status,
    shown: document.getElementById('status').textContent, again: !document.getElementById('again').hidden }));
}

function same(actual, expected) {
  return actual.length === expected.length && actual.every((line, i) => line === expected[i]);
}

(async () => {
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true,
    args: ['--no-sandbox', '--proxy-server=127.0.0.1:9', '--proxy-bypass-list=127.0.0.1'] });
  const page = await browser.newPage({ viewport: { width: 1100, height: 800 } });
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(url);
  let passed = 0, failed = 0, first = true;
  const check = (name, ok, detail) => {
    if (ok) { passed++; console.log(`[ OK ] ${name}`); } else { failed++; console.log(`[FAIL] ${name}\n${detail}`); }
  };

  for (const c of kCases) {
    try {
      if (!first) {
        await page.click('#again');
      }
      first = false;
      const expected = linuxSession(c.steps);
      await typeSteps(page, c.steps);
      const end = await waitForEnd(page);
      const shown = mask(await pageLines(page));
      const wanted = mask(expected.lines);
      check(`${c.name}: the terminal shows what the Linux program's terminal shows`, same(shown, wanted),
            `page:\n${shown.join('\n')}\nLinux:\n${wanted.join('\n')}`);
      check(`${c.name}: the run's number is ${c.status}, as the Linux program's status`,
            end.state === 'ended' && end.status === c.status && expected.ending === `status ${c.status}` &&
            end.shown.includes(String(c.status)) && end.again,
            JSON.stringify({ end, linux: expected.ending }));
      if (c.shows) check(`${c.name}: the report names ${c.shows}`, shown.some((l) => l.endsWith(c.shows)), shown.join('\n'));
      if (c.name === 'area_overflow_205_at_line_18' && screenshot) await page.screenshot({ path: screenshot });
    } catch (error) {
      check(`${c.name}`, false, String(error && error.stack || error));
    }
  }

  // The closing prompt waits for its line: the run does not end until Enter.
  try {
    await page.click('#again');
    await typeSteps(page, [[kPrompt, '5\n'], [kQuestion, 'n\n']]);
    await page.waitForFunction((closing) => {
      const b = cerchioPage.term.buffer.active;
      let text = '';
      for (let i = 0; i < b.length; i++) text += b.getLine(i).translateToString(true) + '\n';
      return text.includes(closing) && cerchioPage.console.reading;
    }, kClosing, { timeout: 20000 });
    await page.waitForTimeout(1000);
    const still = await page.evaluate(() => cerchioPage.state);
    await page.keyboard.type('anything');
    await page.waitForTimeout(300);
    const beforeEnter = await page.evaluate(() => cerchioPage.state);
    await page.keyboard.press('Enter');
    const end = await waitForEnd(page);
    check('closing_prompt_waits_for_its_line', still === 'running' && beforeEnter === 'running' && end.status === 0,
          JSON.stringify({ still, beforeEnter, end }));
  } catch (error) {
    check('closing_prompt_waits_for_its_line', false, String(error && error.stack || error));
  }

  check('no error in the page', errors.length === 0, errors.join('\n'));
  await browser.close();
  server.close();
  console.log(`browser tests: ${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
})().catch((error) => { console.log(String(error && error.stack || error)); process.exit(1); });
