#!/usr/bin/env node
// The web game proved in headless Chromium, as a player on a phone meets it: a new player's first start,
// the tutorial, Level 1 won by taps that reach the page as touch events, the results card's picture the
// same, pixel for pixel, as the desktop build's; the page reloaded with the win kept, then started again
// with the server stopped (the service worker serves it); a browser that refuses the storage gets the
// game's alert and a game that goes on. Any page error fails the run. Screenshots of
// the page at a phone's viewport and a tablet's, and the start-up figures, go to the output folder.
//
// With --bench it measures instead: the level frame's cost at 1080x2400 against copying a full screen in
// the same page, and the start-up to the first Home frame, cold and warm.
//
// Usage: node run.mjs --site build-web/site --desktop build/app/lumeko --out DIR [--bench]
// Chromium: LUMEKO_CHROMIUM, else chromium on PATH. Exit status 0 when every check passed.
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "..", "..");
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const site = path.resolve(option("--site", path.join(root, "build-web", "site")));
// Absolute: the desktop build runs in a folder of its own, where a relative path would name nothing.
const desktop = path.resolve(option("--desktop", path.join(root, "build", "app", "lumeko")));
const out = path.resolve(option("--out", path.join(root, "build-web", "test-out")));
const bench = args.includes("--bench");
fs.mkdirSync(out, { recursive: true });

const PHONE = { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
// A phone of the desktop build's own default size (540x960 pixels) at density 1, where the page's own
// pixels are the canvas's too.
const PHONE_540 = { viewport: { width: 540, height: 960 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
const TABLET = { viewport: { width: 800, height: 1280 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

let failures = 0;
let passes = 0;
const check = (ok, what, detail = "") => {
  if (ok) passes++;
  else failures++;
  console.log(`${ok ? "ok  " : "FAIL"} ${what}${detail ? ": " + detail : ""}`);
  return ok;
};
const note = (text) => console.log(`     ${text}`);

function findChromium() {
  for (const name of [process.env.LUMEKO_CHROMIUM, "chromium", "chromium-browser"]) {
    if (!name) continue;
    if (name.includes("/")) {
      if (fs.existsSync(name)) return name;
      continue;
    }
    const found = spawnSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).stdout.trim();
    if (found) return found;
  }
  throw new Error("no chromium: set LUMEKO_CHROMIUM or install Debian's chromium (scripts/install-deps.sh)");
}

// Debian's Chromium, never a browser of Playwright's own. Its sandbox cannot start as root, so only then
// does it go (Playwright passes --no-sandbox itself when the sandbox is off); each run has a fresh profile.
async function openBrowser(device, profile) {
  return chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    chromiumSandbox: process.getuid() !== 0,
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--autoplay-policy=user-gesture-required"],
    ...device,
  });
}

function startServer() {
  const server = spawn("python3", [path.join(root, "scripts", "web", "serve.py"), site, "0"],
                       { env: { ...process.env, LUMEKO_SERVE_QUIET: "1" }, stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((resolve, reject) => {
    server.stdout.once("data", (d) => resolve({ server, url: d.toString().trim() }));
    server.once("exit", (code) => reject(new Error(`the server stopped (${code})`)));
  });
}

// The game's side, through the functions the web module exports for its tests (app/web/main.cpp).
function game(page) {
  const call = (fn, type, argTypes, values) =>
    page.evaluate(([f, t, a, v]) => (window.Module && Module.calledRun ? Module.ccall(f, t, a, v) : null),
                  [fn, type, argTypes, values]);
  const floats = (fn, p, n) =>
    page.evaluate(([f, pathText, count]) => {
      if (!window.Module || !Module.calledRun) return null;
      const buf = Module._malloc(4 * count);
      const ok = Module.ccall(f, "number", ["string", "number"], [pathText, buf]);
      const v = Array.from(HEAPF32.subarray(buf >> 2, (buf >> 2) + count));
      Module._free(buf);
      return ok ? v : null;
    }, [fn, p, n]);
  return {
    scene: () => call("lumeko_scene", "string", [], []),
    text: (p) => call("lumeko_text", "string", ["string"], [p]),
    active: async (p) => (await call("lumeko_active", "number", ["string"], [p])) === 1,
    secure: (key) => call("lumeko_secure", "string", ["string"], [key]),
    int: (key) => call("lumeko_int", "number", ["string", "number"], [key, -1]),
    locate: (p) => floats("lumeko_locate", p, 2),
    rect: (p) => floats("lumeko_rect", p, 4),
    async screenshot(file) {
      const png = await page.evaluate(() => {
        if (!Module.ccall("lumeko_screenshot", "number", ["string"], ["/tmp/shot.png"])) return null;
        const bytes = FS.readFile("/tmp/shot.png");
        let text = "";
        for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        return btoa(text);
      });
      if (png) fs.writeFileSync(file, Buffer.from(png, "base64"));
      return png !== null;
    },
  };
}

async function until(what, test, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < end) {
    try {
      last = await test();
      if (last) return check(true, what);
    } catch (e) {
      last = e.message;
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  check(false, what, `not within ${seconds} s (last: ${JSON.stringify(last)})`);
  return false;
}

// A tap of one finger at a point of the canvas (canvas pixels), sent as the browser's touch events.
async function tap(page, g, objectPath) {
  const at = await g.locate(objectPath);
  if (!check(at !== null, `${objectPath} is on the screen`)) return false;
  const [x, y] = await page.evaluate(([cx, cy]) => {
    const c = document.getElementById("canvas");
    const r = c.getBoundingClientRect();
    return [r.left + (cx * r.width) / c.width, r.top + (cy * r.height) / c.height];
  }, at);
  await page.touchscreen.tap(x, y);
  return true;
}

// Counts the input events that reach the canvas, so that the run can tell touches from mouse clicks.
const COUNT_INPUT = () => {
  window.lumekoInput = { touchstart: 0, mousedown: 0, pointerTouch: 0 };
  document.addEventListener("touchstart", () => window.lumekoInput.touchstart++, true);
  document.addEventListener("mousedown", () => window.lumekoInput.mousedown++, true);
  document.addEventListener("pointerdown", (e) => { if (e.pointerType === "touch") window.lumekoInput.pointerTouch++; }, true);
};

// Page errors, console errors, a crash, and the module's own abort (the page records it in lumekoErrors).
function watchErrors(page, errors) {
  page.on("pageerror", (e) => errors.push(`page error: ${e.message}`));
  page.on("close", () => {});
  errors.collect = async () => {
    if (page.isClosed()) return;
    const own = await page.evaluate(() => window.lumekoErrors || []).catch(() => []);
    for (const e of own) if (!errors.includes(`page: ${e}`)) errors.push(`page: ${e}`);
  };
  page.on("console", (m) => { if (m.type() === "error") errors.push(`console error: ${m.text()}`); });
  page.on("crash", () => errors.push("the page crashed"));
}

const startupMs = (page) =>
  page.evaluate(() => {
    const m = performance.getEntriesByName("lumeko-first-frame")[0];
    return m ? m.startTime : null;
  });

async function waitForHome(page, g, what) {
  return until(what, async () => (await g.scene()) === "Home", 30);
}

// Compares two PNG files pixel by pixel inside the page (a browser decodes PNG exactly), over `rect`
// (left, top, width, height) or the whole picture.
async function comparePngs(page, a, b, rect) {
  return page.evaluate(async ([da, db, r]) => {
    const load = (data) => new Promise((res, rej) => {
      const img = new Image();
      img.onload = () => res(img);
      img.onerror = rej;
      img.src = "data:image/png;base64," + data;
    });
    const [ia, ib] = await Promise.all([load(da), load(db)]);
    if (ia.width !== ib.width || ia.height !== ib.height) return { sizes: [ia.width, ia.height, ib.width, ib.height] };
    const pixels = (img) => {
      const c = document.createElement("canvas");
      c.width = img.width;
      c.height = img.height;
      const ctx = c.getContext("2d");
      ctx.drawImage(img, 0, 0);
      const [x, y, w, h] = r || [0, 0, img.width, img.height];
      return ctx.getImageData(x, y, w, h).data;
    };
    const pa = pixels(ia), pb = pixels(ib);
    const [, , w] = r || [0, 0, ia.width];
    let differ = 0;
    const box = [Infinity, Infinity, -1, -1];
    for (let i = 0; i < pa.length; i += 4) {
      if (pa[i] === pb[i] && pa[i + 1] === pb[i + 1] && pa[i + 2] === pb[i + 2]) continue;
      differ++;
      const x = (i / 4) % w, y = Math.floor(i / 4 / w);
      box[0] = Math.min(box[0], x); box[1] = Math.min(box[1], y);
      box[2] = Math.max(box[2], x); box[3] = Math.max(box[3], y);
    }
    return differ ? { differ, total: pa.length / 4, within: box } : { differ, total: pa.length / 4 };
  }, [fs.readFileSync(a).toString("base64"), fs.readFileSync(b).toString("base64"), rect]);
}

function desktopReference(name, width, height) {
  const dir = path.join(out, `desktop-${name}`);
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  const run = spawnSync(desktop, ["--headless", "--size", `${width}x${height}`, "--seed", "7", "--scene", "Home",
                                  "--data-dir", path.join(dir, "data"), "--script", path.join(here, "level1_desktop.txt")],
                        { cwd: dir, encoding: "utf8", env: { ...process.env, SDL_VIDEODRIVER: "dummy", SDL_AUDIODRIVER: "dummy" } });
  check(run.status === 0, "the desktop build plays the same road",
        run.status === 0 ? "" : run.error ? String(run.error) : (run.stderr || "").slice(-400));
  return path.join(dir, "desktop-results.png");
}

// The player's road: a new player's first start, the tutorial, Level 1 won by touch, the results card's
// picture against the desktop's at the same size, pixel for pixel.
async function playRoad(page, g, url, name, device) {
    // A new player's first start: the tutorial greets them.
  await page.goto(`${url}?fixed-step&seed=7`);
  if (!(await waitForHome(page, g, "a new player's first start reaches Home"))) return null;
  note(`start-up to the first Home frame on a first visit: ${(await startupMs(page))?.toFixed(0)} ms`);
  await until("the tutorial greets a new player", () => g.active("Canvas/Tutor/Page1"));
  const size = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
  const { width, height } = device.viewport;
  check(size[0] === Math.floor(width * device.deviceScaleFactor) && size[1] === Math.floor(height * device.deviceScaleFactor),
        `the canvas fills the ${name}'s screen at its pixel density`, `${size[0]}x${size[1]}`);
  await page.waitForTimeout(500);
  await page.screenshot({ path: path.join(out, `${name}-home-tutorial.png`) });

  // Sound waits for the player's first touch where the browser requires it (headless Chromium lets it
  // start at once) and runs from then on.
  note(`sound before the first touch: ${JSON.stringify(await page.evaluate(() => window.lumekoAudioStates()))}`);
  // The tutorial, paged by touch, and its hand that starts Level 1.
  await tap(page, g, "Canvas/Tutor/Next");
  await until("the first touch starts the sound", () =>
    page.evaluate(() => window.lumekoAudioStates().length > 0 && window.lumekoAudioStates().every((s) => s === "running")), 5);
  await until("Next shows the tutorial's second page", () => g.active("Canvas/Tutor/Page2"));
  await tap(page, g, "Canvas/Tutor/Prev");
  await until("Back shows the first page again", () => g.active("Canvas/Tutor/Page1"));
  await tap(page, g, "Canvas/Tutor/Prev");
  await until("Back on the first page goes round to the last", () => g.active("Canvas/Tutor/Page3"));
  await tap(page, g, "Canvas/Tutor/Page3/Hand");
  await until("the hand starts Level 1", async () => (await g.scene()) === "Level 1");

  // Level 1 won by taps: the ramp in the slot, then Play.
  await page.waitForTimeout(2600);
  // The first level's own pages greet a new player; this one closes them and plays.
  await until("Level 1's pages greet a new player", () => g.active("Level/Canvas/Tutor/Page1"), 5);
  await tap(page, g, "Level/Canvas/Tutor/Page1/Card/Close");
  await until("Close puts them away", async () => !(await g.active("Level/Canvas/Tutor")), 5);
  await tap(page, g, "World/Slot");
  await until("a tap on the slot opens the palette", () => g.active("Level/Canvas/Palette"));
  await page.screenshot({ path: path.join(out, `${name}-level1-palette.png`) });
  await tap(page, g, "Level/Canvas/Palette/Sheet/Buttons/Ramp");
  await until("the ramp costs 100 of the 150 coins", async () => (await g.text("Level/Canvas/HUD/Coins/Label")) === "50");
  await until("the palette closes", async () => !(await g.active("Level/Canvas/Palette")));
  await tap(page, g, "Level/Canvas/Play");
  await until("the level is won", () => g.active("Level/Canvas/Results"), 30);
  check((await g.text("Level/Canvas/Results/Card/Caption")) === "Perfect", "a perfect win",
        await g.text("Level/Canvas/Results/Card/Caption"));
  check((await g.text("Level/Canvas/Results/Card/Keys/Value")) === "2", "both keys");
  const input = await page.evaluate(() => window.lumekoInput);
  check(input.touchstart >= 8 && input.mousedown === 0,
        "every tap reached the page as a touch, none as a mouse press", JSON.stringify(input));

  // The results card's picture, once the offer to double the gems has run out, against the desktop's.
  await until("the offer to double the gems runs out", async () => !(await g.active("Level/Canvas/Results/Card/Earned/Double")), 15);
  await page.waitForTimeout(1000);
  const webShot = path.join(out, `${name}-web-results.png`);
  check(await g.screenshot(webShot), "the game's own screenshot in the browser");
  const shown = path.join(out, `${name}-level1-results.png`);
  await page.screenshot({ path: shown });
  if (device.deviceScaleFactor === 1) {
    // What the canvas shows is what the game drew: at density 1 the page's pixels are the canvas's, so the
    // page's own screenshot must equal the game's (the colour order, the changed rectangles).
    const onCanvas = await comparePngs(page, shown, webShot, null);
    check(onCanvas.differ === 0, "the page shows exactly the pixels the game drew", JSON.stringify(onCanvas));
  }
  const card = await g.rect("Level/Canvas/Results/Card");
  const desktopShot = desktopReference(name, size[0], size[1]);
  if (fs.existsSync(desktopShot) && card) {
    const r = card.map(Math.round);
    const cardDiff = await comparePngs(page, webShot, desktopShot, r);
    const whole = await comparePngs(page, webShot, desktopShot, null);
    const what = `the results card at ${size[0]}x${size[1]} is pixel-identical to the desktop build's`;
    check(cardDiff.differ === 0, what, JSON.stringify({ card: r, ...cardDiff }));
    note(`whole screen at ${size[0]}x${size[1]}: ${whole.differ} of ${whole.total} pixels differ`);
  }
  return size;

}

async function playerRun() {
  const { server, url } = await startServer();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "lumeko-chromium-"));
  const browser = await openBrowser(PHONE, profile);
  const errors = [];
  let serverStopped = false;
  try {
    await browser.addInitScript(COUNT_INPUT);
    const page = browser.pages()[0] || (await browser.newPage());
    watchErrors(page, errors);
    const g = game(page);
    // Fixed frames of 1/60 s, as the desktop's headless run has: the same play gives the same picture.
    const address = `${url}?fixed-step&seed=7`;

    const size = await playRoad(page, g, url, "phone", PHONE);
    if (!size) return;
    // Saved: the page reloaded, the win is still there and the tutorial is not shown again.
    await until("the service worker controls the page", () =>
      page.evaluate(() => navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)), 20);
    await page.reload();
    if (await waitForHome(page, g, "the reloaded page reaches Home")) {
      const warm = await startupMs(page);
      check((await g.secure("IsUserWinLevel1")) === "1", "the win is still there after a reload");
      check((await g.secure("LevelReceivedKeysNumber1")) === "2", "so are its two keys");
      await page.waitForTimeout(300);
      check(!(await g.active("Canvas/Tutor")), "the tutorial shows once per installation");
      note(`start-up to the first Home frame reloaded: ${warm?.toFixed(0)} ms`);
      await page.screenshot({ path: path.join(out, "phone-home-after-win.png") });

      // The settings' sound and music toggles, by touch, saved as the desktop saves them.
      const sfx = await g.int("sfx"), music = await g.int("music");
      await tap(page, g, "Canvas/Header/Settings");
      await until("the gear opens the settings", () => g.active("Canvas/Settingd"));
      await tap(page, g, "Canvas/Settingd/Window/SoundRow/Sound");
      await until("the sound toggle switches the sound", async () => (await g.int("sfx")) === (sfx === 0 ? 1 : 0), 5);
      await tap(page, g, "Canvas/Settingd/Window/MusicRow/Music");
      await until("the music toggle switches the music", async () => (await g.int("music")) !== music && (await g.int("music")) !== -1, 5);
      await page.screenshot({ path: path.join(out, "phone-settings.png") });
    }

    // The tablet's look, while the server is still up (a browser of its own).
    await tabletShots(url);

    // Offline: the server stopped, the service worker serves the whole game.
    server.kill();
    serverStopped = true;
    await new Promise((r) => setTimeout(r, 300));
    const offline = await fetch(url).then(() => false, () => true);
    check(offline, "the server is down");
    await page.reload();
    if (await waitForHome(page, g, "the game starts offline from the service worker's cache")) {
      check((await g.secure("IsUserWinLevel1")) === "1", "offline, the win is still there");
    }
    // The back key: the browser's back is the game's (twice quickly at Home asks whether to leave).
    await page.waitForTimeout(1600);
    await page.evaluate(() => history.back());
    await page.waitForTimeout(150);
    await page.evaluate(() => history.back());
    await until("the browser's back, twice, opens the exit dialog at Home", () => g.active("Canvas/ExitDialog"), 5);
  } finally {
    await errors.collect();
    check(errors.length === 0, "no page error", errors.slice(0, 5).join(" | "));
    await browser.close();
    if (!serverStopped) server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// The same road on a phone of the desktop's default size at density 1, where what the page shows must be
// what the game drew.
async function exactRun() {
  const { server, url } = await startServer();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "lumeko-chromium-"));
  const browser = await openBrowser(PHONE_540, profile);
  const errors = [];
  try {
    await browser.addInitScript(COUNT_INPUT);
    const page = browser.pages()[0] || (await browser.newPage());
    watchErrors(page, errors);
    await playRoad(page, game(page), url, "phone540", PHONE_540);
  } finally {
    await errors.collect();
    check(errors.length === 0, "no page error at 540x960", errors.slice(0, 5).join(" | "));
    await browser.close();
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// A browser that refuses the storage (a private window, a user's setting): the game still starts and
// plays, and the player is told once that progress cannot be saved, as on a desktop with a read-only disk.
async function refusedStorageRun() {
  const { server, url } = await startServer();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "lumeko-chromium-"));
  const browser = await openBrowser(PHONE_540, profile);
  const errors = [];
  try {
    await browser.addInitScript(() => Object.defineProperty(window, "indexedDB", { value: undefined }));
    const page = browser.pages()[0] || (await browser.newPage());
    watchErrors(page, errors);
    const g = game(page);
    await page.goto(`${url}?seed=7`);
    if (await waitForHome(page, g, "without the browser's storage the game still starts")) {
      await until("the player is told that progress cannot be saved", async () =>
        (await g.text("Canvas/Alert/Window/Message")).startsWith("Your progress cannot be saved right now."), 10);
      await page.screenshot({ path: path.join(out, "no-storage-alert.png") });
      await tap(page, g, "Canvas/Alert/Window/Close");
      await until("the alert closes and the game goes on", async () =>
        !(await g.active("Canvas/Alert")) && (await g.scene()) === "Home", 5);
    }
  } finally {
    await errors.collect();
    check(errors.length === 0, "no page error without storage", errors.slice(0, 5).join(" | "));
    await browser.close();
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function tabletShots(url) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "lumeko-chromium-"));
  const browser = await openBrowser(TABLET, profile);
  const errors = [];
  try {
    const page = browser.pages()[0] || (await browser.newPage());
    watchErrors(page, errors);
    const g = game(page);
    await page.goto(`${url}?seed=7`);
    if (await waitForHome(page, g, "a tablet's first start reaches Home")) {
      await page.waitForTimeout(800);
      await page.screenshot({ path: path.join(out, "tablet-home-tutorial.png") });
    }
    await errors.collect();
    check(errors.length === 0, "no page error on the tablet", errors.slice(0, 5).join(" | "));
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function benchRun() {
  const { server, url } = await startServer();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "lumeko-chromium-"));
  // 1080x2400: a phone of 360x800 CSS pixels at density 3.
  const browser = await openBrowser({ viewport: { width: 360, height: 800 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, profile);
  const errors = [];
  try {
    const page = browser.pages()[0] || (await browser.newPage());
    watchErrors(page, errors);
    const g = game(page);
    await page.goto(`${url}?fixed-step&seed=7`);
    await waitForHome(page, g, "Home");
    const cold = await startupMs(page);
    await until("worker", () => page.evaluate(() => navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)), 20);
    const warm = [];
    for (let i = 0; i < 5; i++) {
      await page.reload();
      await waitForHome(page, g, "Home again");
      warm.push(await startupMs(page));
    }
    warm.sort((a, b) => a - b);
    // Level 1 with its ramp, playing: the frames a player waits on.
    await page.goto(`${url}?fixed-step&seed=7&scene=Level%201`);
    await until("Level 1", async () => (await g.scene()) === "Level 1", 30);
    await page.waitForTimeout(2600);
    if (await g.active("Level/Canvas/Tutor/Page1")) await tap(page, g, "Level/Canvas/Tutor/Page1/Card/Close");
    await page.waitForTimeout(500);
    await tap(page, g, "World/Slot");
    await until("palette", () => g.active("Level/Canvas/Palette"));
    await tap(page, g, "Level/Canvas/Palette/Sheet/Buttons/Ramp");
    await until("palette closed", async () => !(await g.active("Level/Canvas/Palette")));
    await tap(page, g, "Level/Canvas/Play");
    await page.waitForTimeout(100);
    const size = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
    const measure = (frames, whole) => page.evaluate(([n, w]) => {
      const buf = Module._malloc(16);
      Module.ccall("lumeko_bench_frames", null, ["number", "number", "number"], [n, w, buf]);
      const v = [HEAPF64[buf >> 3], HEAPF64[(buf >> 3) + 1]];
      Module._free(buf);
      return v;
    }, [frames, whole]);
    const playing = await measure(120, 0);
    const whole = await measure(60, 1);
    const copy = await page.evaluate(([w, h]) => Module.ccall("lumeko_bench_copy", "number", ["number", "number", "number"], [w, h, 60]), size);
    const fmt = (v) => v.toFixed(2);
    console.log(`screen ${size[0]}x${size[1]}`);
    console.log(`full-screen copy (memcpy)          ${fmt(copy)} ms`);
    console.log(`level frame, playing   median ${fmt(playing[0])} ms  mean ${fmt(playing[1])} ms  ${fmt(playing[0] / copy)}x the copy`);
    console.log(`level frame, all drawn median ${fmt(whole[0])} ms  mean ${fmt(whole[1])} ms  ${fmt(whole[0] / copy)}x the copy`);
    console.log(`start-up to the first Home frame: ${fmt(cold)} ms cold, ${fmt(warm[2])} ms warm (median of 5)`);
    check(playing[0] <= 4 * copy, "a playing level frame costs at most 4 copies of the screen");
    check(warm[2] < 1500, "warm start-up under 1.5 s");
  } finally {
    await errors.collect();
    check(errors.length === 0, "no page error", errors.slice(0, 5).join(" | "));
    await browser.close();
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

const sizes = ["lumeko.js", "lumeko.wasm", "lumeko.data", "index.html", "sw.js", "manifest.webmanifest",
               "icon-192.png", "icon-512.png", "icon-maskable-512.png"]
  .map((f) => path.join(site, fs.existsSync(path.join(site, f + ".gz")) && !f.endsWith(".png") ? f + ".gz" : f))
  .reduce((sum, f) => sum + fs.statSync(f).size, 0);
note(`download: ${(sizes / 1e6).toFixed(2)} MB compressed`);
check(sizes < 4e6, "the download is under 4 MB compressed");

try {
  if (bench) {
    await benchRun();
  } else {
    await playerRun();
    await exactRun();
    await refusedStorageRun();
  }
} catch (e) {
  check(false, "the run finished", e.stack || String(e));
}
console.log(`${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
