// The game in a phone's browser, played as a player would: headless Chromium at a phone's size
// with touch, the page served over HTTP. The page opens upright (390x844) and the menu shows;
// the phone turns sideways, as the page asks, and Play leads to a level, whose guide a new player
// reads through; two fingers on gas and steering move the tractor; what the game saved survives a
// reload of the page; and a second tab of the game leaves the first one's saves alone.
//   node smoke.js --page DIR [--browser PATH] [--shot FILE]
// playwright-core comes from the web dependency prefix (NODE_PATH); the browser from apt.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { serve } = require('../../app/web/serve.js');

// The scenes own these object paths; the test keeps every one it touches here.
const menuPlay = 'Canvas/Main/Play';
const paths = {
  privacyNotice: 'Canvas/Privacy',
  // From a first start to a level, as a player taps through the menu: the privacy notice, Play,
  // the vehicle the player has, its colour, level 1, sunny weather and daytime.
  menuToLevel: ['Canvas/Privacy/Card/Accept', menuPlay, 'Canvas/Store/Buy', 'Canvas/Colors/Go',
                'Canvas/LevelSelection/List/Content/Level1', 'Canvas/LevelSelection/Go', 'Canvas/Weather/Card/Sunny',
                'Canvas/DayAndNight/Card/Day'],
  levelDescription: 'Canvas/Description',
  levelOk: 'Canvas/Description/OK',
  // The guide's notes and the hints share one message panel: OK goes on, the last note closes.
  note: 'Canvas/Notification',
  noteOk: 'Canvas/Notification/Frame/Buttons/Action',
  noteClose: 'Canvas/Notification/Frame/Buttons/Close',
  saveNotice: 'SaveNotice/Canvas/Panel',
  settings: 'Canvas/Main/Settings',
  music: 'Canvas/Settings/Card/Music',
  musicKey: 'float:IsMusicAuio',
  gas: 'Canvas/GamePlay/Controls/Buttons/Gas',
  steer: 'Canvas/GamePlay/Controls/Buttons/Right',
  vehicle: 'Tractor',
  // Written by the level selection.
  savedKey: 'int:CurrentLevel',
};
const phone = { width: 390, height: 844, deviceScaleFactor: 2 };
// The settings store says how many keys it read back when it opens, and when another game holds
// its folder.
const storeOpened = /settings: opened .* \(keys: (\d+)\)/;
const storeInUse = 'in use by another running game';
// The guide's notes before its last, each coming a few seconds after the last OK.
const guideNotes = 4;
const firstFrameBudgetMs = 3000;

function option(args, name, fallback) {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
}

function browserPath(given) {
  if (given) return given;
  for (const name of ['chromium-headless-shell', 'chromium']) {
    for (const dir of (process.env.PATH || '').split(':')) {
      const file = path.join(dir, name);
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error('no chromium-headless-shell or chromium on PATH (scripts/install-web-deps installs it)');
}

let failures = 0;
let passes = 0;
function check(what, ok, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  if (ok) passes++;
  else failures++;
  return ok;
}

class Game {
  constructor(page) {
    this.page = page;
    this.touch = null;
  }

  async probe(request) {
    return this.page.evaluate((r) => JSON.parse(Module.ccall('furrow_probe', 'string', ['string'], [r])), request);
  }

  async read(source) {
    const reply = await this.probe('read ' + source);
    return reply.ok ? reply.value : undefined;
  }

  // True once the object is active in the scene (or, with `active` false, once it is not), false if
  // that does not come within the time.
  async shows(objectPath, timeoutMs = 20000, active = true) {
    const end = Date.now() + timeoutMs;
    while (Date.now() < end) {
      if ((await this.read(`${objectPath}:Object.activeInHierarchy`)) === active) return true;
      await this.page.waitForTimeout(50);
    }
    return false;
  }

  // The centre of an object on screen, in the page's CSS pixels.
  async point(objectPath) {
    const reply = await this.probe('point ' + objectPath);
    if (!reply.ok) throw new Error(reply.message);
    return this.page.evaluate((p) => {
      const r = Module.canvas.getBoundingClientRect();
      return { x: r.left + (p.x * r.width) / Module.canvas.width, y: r.top + (p.y * r.height) / Module.canvas.height };
    }, reply);
  }

  // Puts fingers down on objects (all at once, as one touch list) or lifts them all.
  async fingers(objectPaths) {
    if (!this.touch) this.touch = await this.page.context().newCDPSession(this.page);
    const touchPoints = [];
    for (const [i, p] of objectPaths.entries()) touchPoints.push({ ...(await this.point(p)), id: i + 1 });
    await this.touch.send('Input.dispatchTouchEvent', { type: touchPoints.length ? 'touchStart' : 'touchEnd', touchPoints });
  }

  async tap(objectPath) {
    await this.fingers([objectPath]);
    await this.page.waitForTimeout(100);
    await this.fingers([]);
  }

  async started() {
    await this.page.waitForFunction(() => typeof Module !== 'undefined' && Module.firstFrameMs !== undefined, null,
                                    { timeout: 60000 });
    return this.page.evaluate(() => Module.firstFrameMs);
  }

  // Resizes the window; true once the canvas has followed it, in device pixels.
  async turned(width, height) {
    await this.page.setViewportSize({ width, height });
    return this.page.waitForFunction(
      ([w, h]) => Module.canvas.width === Math.round(w * devicePixelRatio) && Module.canvas.height === Math.round(h * devicePixelRatio),
      [width, height], { timeout: 10000 }).then(() => true, () => false);
  }
}

// Taps through the menu into a level; false, after saying where it stopped, if a step never shows.
async function playFromMenu(game) {
  for (const step of paths.menuToLevel) {
    if (!(await game.shows(step))) return check(`the menu shows ${step}`, false);
    await game.tap(step);
  }
  return check('the menu leads to a level', await game.shows(paths.levelDescription));
}

// A fresh store's first level opens the guide, whose notes lie over the driving controls: a new
// player reads them through, OK after OK, and closes the last one.
async function readGuide(game) {
  for (let i = 0; i < guideNotes; i++) {
    if (!(await game.shows(paths.noteOk))) return check(`the guide shows its note ${i + 1}`, false);
    await game.tap(paths.noteOk);
    if (!(await game.shows(paths.note, 5000, false))) return check(`OK closes the guide's note ${i + 1}`, false);
  }
  if (!(await game.shows(paths.noteClose))) return check('the guide shows its last note', false);
  await game.tap(paths.noteClose);
  return check('a new player reads the guide through', await game.shows(paths.note, 5000, false));
}

async function position(game) {
  const p = { x: await game.read(`${paths.vehicle}:World.position.x`), z: await game.read(`${paths.vehicle}:World.position.z`) };
  if (p.x === undefined || p.z === undefined) throw new Error(`no position for '${paths.vehicle}'`);
  return p;
}

async function play(page, url, shot, log) {
  const game = new Game(page);
  await page.goto(url);
  const firstFrame = await game.started();
  check(`first frame within ${firstFrameBudgetMs} ms`, firstFrame <= firstFrameBudgetMs, `${Math.round(firstFrame)} ms`);
  const keysAtStart = log.map((line) => line.match(storeOpened)).filter(Boolean).map((m) => Number(m[1]));
  check('a fresh browser starts with an empty store', keysAtStart.length === 1 && keysAtStart[0] === 0, String(keysAtStart));

  check('the menu shows, with its privacy notice first', await game.shows(paths.privacyNotice));
  check('upright, the page asks to turn the phone', await page.isVisible('#turn'));
  check('sideways, the canvas fills the screen at the device pixel ratio', await game.turned(phone.height, phone.width));
  check('sideways, the page no longer asks', !(await page.isVisible('#turn')));

  if (!(await playFromMenu(game)) || !(await readGuide(game))) return;
  await game.tap(paths.levelOk);
  if (!check('OK starts it with the driving controls', await game.shows(paths.gas))) return;
  // Level 1 starts beside the implement to hitch: its hint lies over the pedals until closed.
  if (!check('the hitching hint shows once the level runs', await game.shows(paths.noteClose, 5000))) return;
  await game.tap(paths.noteClose);
  if (!check('Close clears the hint off the controls', await game.shows(paths.note, 5000, false))) return;

  const before = await position(game);
  // Right of the start heading, whichever way the level starts: positive yaw turns clockwise from above.
  const right = { x: await game.read(`${paths.vehicle}:World.forward.z`), z: -(await game.read(`${paths.vehicle}:World.forward.x`)) };
  await game.fingers([paths.gas]);
  await game.fingers([paths.gas, paths.steer]);
  await page.waitForTimeout(3000);
  const after = await position(game);
  await game.fingers([]);
  const moved = Math.hypot(after.x - before.x, after.z - before.z);
  check('gas and steering held together move the tractor', moved > 2, `${moved.toFixed(1)} m`);
  const rightward = (after.x - before.x) * right.x + (after.z - before.z) * right.z;
  check('the tractor turned to the right', rightward > 0, `${rightward.toFixed(2)} m to the right of the start heading`);
  if (shot) {
    fs.mkdirSync(path.dirname(shot), { recursive: true });
    await page.screenshot({ path: shot });
  }

  const saved = await game.read(paths.savedKey);
  log.length = 0;
  await page.reload();
  await game.started();
  const reopened = log.map((line) => line.match(storeOpened)).filter(Boolean).map((m) => Number(m[1]));
  check('the saves survive a reload of the page', reopened.length === 1 && reopened[0] > 0, `${reopened} keys read back`);
  check('the saved level reads back', (await game.read(paths.savedKey)) === saved, String(saved));
}

// A second tab of the game in the browser that plays in `first`: it reads the saves, says on screen
// that it cannot save, and what it changes never reaches the storage; once both tabs are gone, a new
// one saves again. `open` opens a tab in that browser, its log in the array it is given.
async function secondTab(first, url, open) {
  const log = [];
  const second = await open(log);
  const game = new Game(second);
  await second.goto(url);
  await game.started();
  await game.turned(phone.height, phone.width);
  const saved = await new Game(first).read(paths.savedKey);
  check('a second tab reads the saves', (await game.read(paths.savedKey)) === saved, String(saved));
  check('a second tab says the saves are in use', log.some((line) => line.includes(storeInUse)) &&
        (await game.shows(paths.saveNotice)));
  await game.tap(paths.settings);
  await game.shows(paths.music);
  await game.tap(paths.music);
  const changed = (await game.read(paths.musicKey)) === 0;
  // Long enough for a save the tab should not make to reach the storage.
  await second.waitForTimeout(1000);
  await second.close();
  await first.close();

  log.length = 0;
  const next = await open(log);
  const nextGame = new Game(next);
  await next.goto(url);
  await nextGame.started();
  check('what the second tab changed never reached the storage', changed && (await nextGame.read(paths.musicKey)) === 1,
        `changed: ${changed}`);
  check('with both tabs gone, a new tab has the saves to itself', !log.some((line) => line.includes(storeInUse)) &&
        (await nextGame.read(`${paths.saveNotice}:Object.activeInHierarchy`)) === false);
  await next.close();
}

// A browser that refuses the page its storage (a private window, a full disk): the game still
// starts and plays from fresh settings, and says once that it cannot save.
async function withoutStorage(page, url, log) {
  await page.addInitScript(() => {
    indexedDB.open = () => {
      throw new DOMException('storage refused', 'SecurityError');
    };
  });
  const game = new Game(page);
  await page.goto(url);
  await game.started();
  await game.turned(phone.height, phone.width);
  check('without storage the game still starts and plays', await playFromMenu(game));
  const said = (text) => log.filter((line) => line.includes(text)).length;
  check('without storage it says it cannot read the saves', said('cannot read the browser storage') === 1);
  check('without storage it says once that it cannot save', said('cannot write to the browser storage') === 1);
}

async function main(args) {
  const pageDir = option(args, '--page');
  if (!pageDir) throw new Error('usage: node smoke.js --page DIR [--browser PATH] [--shot FILE]');
  const server = await serve(pageDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: browserPath(option(args, '--browser')),
    // No GPU here: WebGL 2 runs on SwiftShader, which Chromium only offers when asked.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  });
  const errors = [];
  // A fresh browser profile at the phone's size.
  const newBrowser = () => browser.newContext({
    viewport: { width: phone.width, height: phone.height },
    deviceScaleFactor: phone.deviceScaleFactor,
    isMobile: true,
    hasTouch: true,
  });
  // A tab in `context`; the game's log (its console) lands in `log`.
  const openPage = async (context, log) => {
    const page = await context.newPage();
    page.on('console', (m) => {
      log.push(m.text());
      if (m.type() === 'error') errors.push(m.text());
    });
    page.on('pageerror', (e) => errors.push(e.message));
    return page;
  };
  try {
    const phoneBrowser = await newBrowser();
    const log = [];
    const page = await openPage(phoneBrowser, log);
    await play(page, url, option(args, '--shot'), log);
    await secondTab(page, url, (tabLog) => openPage(phoneBrowser, tabLog));
    log.length = 0;
    await withoutStorage(await openPage(await newBrowser(), log), url, log);
  } catch (error) {
    check('the smoke test ran to its end', false, error.message);
  } finally {
    await browser.close();
    server.close();
  }
  if (failures > 0 && errors.length > 0) console.log('page errors:\n  ' + errors.join('\n  '));
  console.log(`${passes} passed, ${failures} failed`);
  process.exit(failures > 0 ? 1 : 0);
}

main(process.argv.slice(2));
