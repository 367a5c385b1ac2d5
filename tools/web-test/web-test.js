#!/usr/bin/env node
// The browser build tested in a real browser: Debian's chromium, headless, driven through the DevTools
// protocol (puppeteer-core, no browser of its own), with a phone's screen and touch. It serves
// build/web with the game's own content server on loopback, then
//   - runs the flow scripts of tests/startup/flows in the page (the game's script runner, exposed to the
//     page as muvraRunScript), each in a fresh browser profile, as the native flow test runs them;
//   - pictures the splash, home, a run, the results and the shop at two phone shapes and compares each
//     with the native software renderer's picture of the same script (muvra-sim app), within a bound;
//   - reloads the page and finds the hearts, diamonds and best score the player had;
//   - checks every replay the native build recorded (tests/replay/recorded) in the page, to the same summary;
//   - measures the time to the splash and to the home list, the download, and the frame time.
// Prints one line per check and "N passed, N failed"; exits 1 on any failure, 2 when it cannot run.
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { spawn, spawnSync } = require("child_process");

const root = path.resolve(__dirname, "../..");
const args = Object.fromEntries(
  process.argv.slice(2).map((a, i, all) => (a.startsWith("--") ? [a.slice(2), all[i + 1]] : null)).filter(Boolean));
const web = path.resolve(args.web || path.join(root, "build/web"));
const bin = path.resolve(args.bin || path.join(root, "build/debug/bin"));
const out = path.resolve(args.out || path.join(root, "build/web-test"));
const only = args.only ? new RegExp(args.only) : null;
const flowsDir = path.join(root, "tests/startup/flows");
const chromium = args.chromium || "/usr/bin/chromium";

// A mean difference per colour channel (0-255) over the picture, and the share of pixels whose
// largest channel difference passes 64: what a different rasteriser of the same layout, and a native
// picture taken at 720 pixels wide and scaled down, stay within. Measured: 0.5-6.3 and 0.1-4.8 %; the
// home page varies most from run to run, its posters arriving over the network in wall-clock time.
// Another screen, or the same one laid out for another shape, is 22-53 and 11-39 %.
const BOUND = { mean: 10, farShare: 0.08, far: 64 };

function cannotRun(why) {
  console.error("web-test: cannot run: " + why);
  process.exit(2);
}

let puppeteer;
try {
  puppeteer = require(path.join(__dirname, "node_modules/puppeteer-core"));
} catch (e) {
  cannotRun("puppeteer-core is not installed (tools/web-test/setup.sh): " + e.message);
}
for (const f of ["index.html", "muvra.js", "muvra.wasm", "muvra.data"])
  if (!fs.existsSync(path.join(web, f))) cannotRun(path.join(web, f) + " missing (scripts/web builds it)");
for (const f of ["muvra-content", "muvra-sim"])
  if (!fs.existsSync(path.join(bin, f))) cannotRun(path.join(bin, f) + " missing (the debug build makes it)");
const unit = path.resolve(args.unit || path.join(root, "build/web-build/out/muvra-web-tests.js"));
if (!fs.existsSync(unit)) cannotRun(unit + " missing (scripts/web builds it)");
if (!fs.existsSync(chromium)) cannotRun(chromium + " missing (scripts/bootstrap installs chromium)");

// The flows the native test runs, with the same expectations.
const FLOWS = [
  { name: "FirstLaunchOnline", script: "first_launch_online.txt", code: 0, has: "ok   screenshot landing_shop" },
  { name: "FirstLaunchOfflineThenNetworkOn", script: "first_launch_offline.txt", offline: true, code: 0,
    has: "ok   expect-scene Landing" },
  { name: "SecondLaunchOffline", script: "second_launch_offline.txt", offline: true, afterFirstLaunch: true, code: 0,
    has: "ok   expect-scene Landing" },
  { name: "BackKeyOnLanding", script: "back_key_on_landing.txt", code: 0, has: "ok   tap playButton" },
  { name: "HomeScrollAndPlay", script: "home_scroll_and_play.txt", code: 0,
    has: "ok   expect-text itemLastPlay/lbSongTitle Frère Jacques" },
  { name: "BuySongWithDiamonds", script: "buy_song_with_diamonds.txt", code: 0, has: "ok   screenshot bought_song" },
  // The native test reads the offset from the game's information lines; the page's console keeps
  // to warnings, so here the script's end is what is checked.
  { name: "CalibrateOffset", script: "calibrate_offset.txt", code: 0, has: "ok   expect-popup ContinuePopup" },
  { name: "ShopBuysLives", script: "shop_buy_lives.txt", code: 0, has: "ok   expect-text diamondButton/lbDiamond 30" },
  { name: "LeaderboardAfterRuns", script: "leaderboard_after_runs.txt", code: 0,
    has: "ok   expect-text row0/totalScore 68500" },
  { name: "DailyRewardByTheServersDate", script: "daily_reward_server_date.txt", code: 0, has: "ok   tap day1/btnClaim" },
  { name: "AFailedExpectationStopsTheScript", script: "wrong_expectation.txt", code: 1,
    has: "FAIL line 3: expect-scene Landing: the scene is NewSplashScreen" },
];
const SHAPES = [
  { name: "412x915", width: 412, height: 915, aspect: "9:20" },
  { name: "360x640", width: 360, height: 640, aspect: "9:16" },
];

let passed = 0, failed = 0;
const figures = {};
function check(name, ok, detail) {
  if (ok) passed++;
  else failed++;
  console.log((ok ? "ok   " : "FAIL ") + name + (detail ? ": " + detail : ""));
}

function startServer() {
  return new Promise((resolve, reject) => {
    const port = 20000 + Math.floor(Math.random() * 20000);
    const server = spawn(path.join(bin, "muvra-content"), ["serve", "--root", web, "--port", String(port)],
                         { stdio: ["ignore", "pipe", "pipe"] });
    let tries = 0;
    const probe = () => {
      require("http").get(`http://127.0.0.1:${port}/index.html`, (res) => {
        res.resume();
        resolve({ server, base: `http://127.0.0.1:${port}/` });
      }).on("error", () => {
        if (++tries > 100 || server.exitCode !== null) reject(new Error("the content server did not start"));
        else setTimeout(probe, 100);
      });
    };
    probe();
  });
}

async function openGame(context, base, shape, query) {
  const page = await context.newPage();
  const log = [];
  page.on("console", (m) => log.push(m.text()));
  page.on("pageerror", (e) => log.push("page error: " + e.message));
  await page.setViewport({ width: shape.width, height: shape.height, deviceScaleFactor: 1, isMobile: true,
                           hasTouch: true });
  const began = Date.now();
  // Held until the script runs, and seeded as muvra-sim is: the same frames as a headless run.
  await page.goto(base + "index.html?held&seed=1" + (query ? "&" + query : ""), { waitUntil: "load" });
  await page.waitForFunction("window.muvraStartedAt !== undefined || !document.getElementById('problem').hidden",
                             { timeout: 60000 });
  const problem = await page.$eval("#problem", (p) => (p.hidden ? "" : p.textContent));
  if (problem) throw new Error("the page reports: " + problem);
  return { page, log, startedMs: Date.now() - began };
}

async function runScript(page, text) {
  return page.evaluate((t) => window.muvraRunScript(t), text);
}

function scriptOutput(log) {
  return log.join("\n");
}

async function flows(browser, base) {
  for (const flow of FLOWS) {
    if (only && !only.test(flow.name)) continue;
    const context = await browser.createBrowserContext();
    try {
      let game = await openGame(context, base, SHAPES[0]);
      if (flow.afterFirstLaunch) {
        const first = await runScript(game.page, fs.readFileSync(path.join(flowsDir, "first_launch_online.txt"), "utf8"));
        if (first.code !== 0) throw new Error("the first launch failed: " + first.failure);
        await new Promise((r) => setTimeout(r, 1500));  // the page saves the data folder every second
        await game.page.close();
        game = await openGame(context, base, SHAPES[0], flow.offline ? "offline" : "");
      } else if (flow.offline) {
        await game.page.close();
        game = await openGame(context, base, SHAPES[0], "offline");
      }
      const result = await runScript(game.page, fs.readFileSync(path.join(flowsDir, flow.script), "utf8"));
      const text = scriptOutput(game.log);
      const ok = result.code === flow.code && text.includes(flow.has);
      check("flow " + flow.name, ok, ok ? "" : `exit ${result.code} (${result.failure})\n` + text.slice(-3000));
    } catch (e) {
      check("flow " + flow.name, false, e.message);
    } finally {
      await context.close();
    }
  }
}

// The page's pictures are data URLs of PNGs; the comparison runs in a page too (a canvas reads both).
async function compare(browser, webPng, nativePng, width, height) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (a, b, w, h, far) => {
      const load = (src) => new Promise((ok, no) => { const i = new Image(); i.onload = () => ok(i); i.onerror = no; i.src = src; });
      const [x, y] = await Promise.all([load(a), load(b)]);
      const pixels = (img) => {
        const c = document.createElement("canvas");
        c.width = w; c.height = h;
        const g = c.getContext("2d");
        g.imageSmoothingQuality = "high";
        g.drawImage(img, 0, 0, w, h);
        return g.getImageData(0, 0, w, h).data;
      };
      const p = pixels(x), q = pixels(y);
      let sum = 0, farCount = 0;
      for (let i = 0; i < p.length; i += 4) {
        let most = 0;
        for (let k = 0; k < 3; k++) { const d = Math.abs(p[i + k] - q[i + k]); sum += d; most = Math.max(most, d); }
        if (most > far) farCount++;
      }
      return { mean: sum / (w * h * 3), farShare: farCount / (w * h), size: [x.width, x.height, y.width, y.height] };
    }, webPng, nativePng, width, height, BOUND.far);
  } finally {
    await page.close();
  }
}

async function screens(browser, base) {
  const script = fs.readFileSync(path.join(root, "tests/web/shots.txt"), "utf8");
  for (const shape of SHAPES) {
    // The native software renderer's pictures of the same script and shape.
    const nativeDir = path.join(out, "native-" + shape.name);
    fs.rmSync(nativeDir, { recursive: true, force: true });
    fs.mkdirSync(nativeDir, { recursive: true });
    const { server: content, base: contentBase } = await startContent();
    const sim = spawnSync(path.join(bin, "muvra-sim"),
      ["app", "--content", contentBase, "--data", path.join(nativeDir, "data"), "--aspect", shape.aspect,
       "--screenshots", nativeDir, "--script", path.join(root, "tests/web/shots.txt")], { encoding: "utf8" });
    content.kill();
    if (sim.status !== 0) {
      check("native pictures " + shape.name, false, (sim.stdout + sim.stderr).slice(-2000));
      continue;
    }
    const context = await browser.createBrowserContext();
    try {
      const game = await openGame(context, base, shape);
      const result = await runScript(game.page, script);
      if (result.code !== 0) {
        check("pictures " + shape.name, false, result.failure + "\n" + scriptOutput(game.log).slice(-2000));
        continue;
      }
      const shots = await game.page.evaluate(() => Module.muvraShots);
      for (const name of ["splash", "home", "shop", "run", "results"]) {
        const webShot = shots[name];
        fs.writeFileSync(path.join(out, `web-${shape.name}-${name}.png`), Buffer.from(webShot.split(",")[1], "base64"));
        const nativeShot = "data:image/png;base64," + fs.readFileSync(path.join(nativeDir, name + ".png")).toString("base64");
        const d = await compare(browser, webShot, nativeShot, shape.width, shape.height);
        const ok = d.mean <= BOUND.mean && d.farShare <= BOUND.farShare;
        check(`picture ${name} at ${shape.name} like the native one`, ok,
              `mean difference ${d.mean.toFixed(2)} (bound ${BOUND.mean}), ${(100 * d.farShare).toFixed(2)}% pixels ` +
              `off by more than ${BOUND.far} (bound ${100 * BOUND.farShare}%)`);
      }
      if (shape === SHAPES[0]) {
        figures.gameFrames = JSON.parse(await game.page.evaluate(() => Module.ccall("muvra_frame_figures", "string", [], [])));
        figures.renderer = await game.page.evaluate(() => {
          const gl = document.createElement("canvas").getContext("webgl2");
          const info = gl.getExtension("WEBGL_debug_renderer_info");
          return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER);
        });
        await reload(context, base, shape, game);
      }
    } catch (e) {
      check("pictures " + shape.name, false, e.message);
    } finally {
      await context.close();
    }
  }
}

// The player's hearts, diamonds and best score, as the shots script left them, after a reload.
async function reload(context, base, shape, game) {
  const read = `
expect-scene Landing
expect-text heartButton/lbLife 19
expect-text diamondButton/lbDiamond 45
expect-text itemLastPlay/bestRow/lbSongHighScore 16
`;
  await new Promise((r) => setTimeout(r, 1500));  // the page saves the data folder every second
  await game.page.reload({ waitUntil: "load" });
  await game.page.waitForFunction("window.muvraStartedAt !== undefined", { timeout: 60000 });
  const after = await runScript(game.page, read);
  check("a reload keeps the hearts (19), the diamonds (45) and the best score (16)", after.code === 0,
        after.code === 0 ? "" : after.failure + "\n" + scriptOutput(game.log).slice(-1500));
  // On the page's one thread the analytics and the log are written in the frame; they are kept too.
  const files = await game.page.evaluate(() => {
    const read = (f) => { try { return Module.FS.readFile(f, { encoding: "utf8" }); } catch (e) { return ""; } };
    return { analytics: read("/data/analytics_engine.jsonl"), log: read("/data/logs/muvra.log") };
  });
  const lines = files.analytics.split("\n").filter((l) => l);
  let parsed = 0;
  for (const l of lines) { try { JSON.parse(l); parsed++; } catch (e) {} }
  const runEnds = lines.filter((l) => l.includes("song_end") || l.includes("song_result") || l.includes("end")).length;
  check("the analytics lines and the log were written on the page's one thread and kept",
        lines.length > 0 && parsed === lines.length && files.log.includes("started in the page"),
        `${lines.length} analytics lines (${parsed} read as JSON, ${runEnds} about a run's end), log of ${files.log.length} bytes`);
}

const sceneOf = (page) => page.evaluate(() => (window.Module && Module.ccall ? Module.ccall("muvra_current_scene", "string", [], []) : ""));

async function until(page, what, ms) {
  const began = Date.now();
  for (;;) {
    const scene = await sceneOf(page).catch(() => "");
    if (scene === what) return Date.now() - began;
    if (Date.now() - began > ms) throw new Error(`not on ${what} after ${ms} ms (on "${scene}")`);
    await new Promise((r) => setTimeout(r, 20));
  }
}

// The page as a player opens it: its own frames, a finger on the glass, the sound from that touch.
async function play(browser, base) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const log = [];
    page.on("console", (m) => log.push(m.text()));
    await page.setViewport({ width: 412, height: 915, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    const began = Date.now();
    await page.goto(base + "index.html");
    await until(page, "NewSplashScreen", 60000);
    figures.splashMs = Date.now() - began;
    await new Promise((r) => setTimeout(r, 500));
    const before = await page.evaluate(() => Module.muvraAudio ? Module.muvraAudio.state : "none");
    // "Play as guest" on the splash (its place on a 412 × 915 screen), touched through the page.
    const touched = Date.now();
    await page.touchscreen.tap(206, 744);
    await until(page, "Landing", 30000);
    figures.guestToHomeMs = Date.now() - touched;
    check("a touch on the page logs in as a guest", true);
    await new Promise((r) => setTimeout(r, 1500));
    const sound = await page.evaluate(() => ({
      state: Module.muvraAudio ? Module.muvraAudio.state : "none",
      started: Module.ccall("muvra_sounds_started", "number", [], []),
      stats: Module.muvraAudioStats || { elements: 0, buffers: 0 },
    }));
    check("the menu's music plays through an audio element that keeps its key when its rate changes",
          sound.stats.elements > 0 && sound.stats.pitchKept, JSON.stringify(sound.stats));
    // Headless Chromium lets the context run before any touch, whatever the autoplay policy says, so
    // the rule itself (page.js resumes the context on the first touch) is not proven here.
    check("the sound plays through Web Audio after the first touch", sound.state === "running" && sound.started > 0,
          `Web Audio ${before} before the touch, ${sound.state} after; ${sound.started} voices started`);
    // A second launch logs in by itself: the time to the home list.
    await new Promise((r) => setTimeout(r, 1200));
    const again = Date.now();
    await page.reload();
    await until(page, "Landing", 60000);
    figures.reloadToHomeMs = Date.now() - again;
  } catch (e) {
    check("the page as a player opens it", false, e.message);
  } finally {
    await context.close();
  }
}

// Every replay the native debug build recorded (tests/replay/recorded: each shipped song by three
// players on three screens) checked in the page on its bare board, as the native suite checks them:
// it must come to the summary it recorded. The song's tile document is the page's own: the built-in
// songs' from the data it started with, the others' fetched from the cdn beside it. A mismatch prints
// both summaries.
const RECORDED = path.resolve(args.replays || path.join(root, "tests/replay/recorded"));
async function replays(browser, base) {
  const names = fs.readdirSync(RECORDED).filter((f) => f.endsWith(".mvr")).sort();
  const context = await browser.createBrowserContext();
  try {
    const { page } = await openGame(context, base, SHAPES[0]);
    const times = [];
    let matching = 0;
    for (const name of names) {
      const m = /^(.+)_(perfect|miss-after-\d+|human-\d+)_([0-9.x]+)\.mvr$/.exec(name);
      if (!m) {
        check("replay " + name + " in the page", false, "a kept replay's name this test does not read");
        continue;
      }
      const replay = fs.readFileSync(path.join(RECORDED, name)).toString("base64");
      const v = await page.evaluate(async (song, replay64) => {
        const builtIn = "/muvra/assets/songs/" + song + ".bytes";
        let doc;
        if (Module.FS.analyzePath(builtIn).exists) doc = Module.FS.readFile(builtIn);
        else {
          const res = await fetch("cdn/songs/" + song + ".bytes");
          if (!res.ok) return { played: false, error: "cdn/songs/" + song + ".bytes: HTTP " + res.status };
          doc = new Uint8Array(await res.arrayBuffer());
        }
        const bytes = Uint8Array.from(atob(replay64), (c) => c.charCodeAt(0));
        const r = Module._malloc(bytes.length), d = Module._malloc(doc.length);
        Module.HEAPU8.set(bytes, r);
        Module.HEAPU8.set(doc, d);
        const began = performance.now();
        const json = Module.ccall("muvra_check_replay", "string", ["number", "number", "number", "number"],
                                  [r, bytes.length, d, doc.length]);
        const ms = performance.now() - began;
        Module._free(r);
        Module._free(d);
        return Object.assign(JSON.parse(json), { ms });
      }, m[1], replay);
      if (v.ms !== undefined) times.push({ name, ms: v.ms });
      if (v.matches) matching++;
      else
        check("replay " + name + " comes to its recorded summary in the page", false,
              v.played ? "recorded " + v.recorded + "\nreplayed " + v.replayed : "refused: " + v.error);
    }
    const total = times.reduce((a, t) => a + t.ms, 0);
    const longest = times.reduce((a, t) => (t.ms > a.ms ? t : a), { ms: 0 });
    figures.replays = { count: names.length, matching, totalMs: total, meanMs: times.length ? total / times.length : 0,
                        longest, each: times };
    check(`the ${names.length} kept replays come to their recorded summaries in the page`,
          names.length > 0 && matching === names.length,
          `${matching} of ${names.length} match; ${(total / 1000).toFixed(1)} s in all, the longest ${longest.name} ` +
            `${longest.ms.toFixed(0)} ms`);
  } catch (e) {
    check("the kept replays in the page", false, e.message);
  } finally {
    await context.close();
  }
}

function sizes() {
  const files = ["index.html", "page.js", "page.css", "muvra.js", "muvra.wasm", "muvra.data"];
  const out = {};
  let total = 0, gz = 0;
  for (const f of files) {
    const bytes = fs.readFileSync(path.join(web, f));
    const packed = zlib.gzipSync(bytes, { level: 9 }).length;
    out[f] = { bytes: bytes.length, gzip: packed };
    total += bytes.length;
    gz += packed;
  }
  out.total = { bytes: total, gzip: gz };
  return out;
}

function startContent() {
  // The native run's content server: the same cdn/ the page has beside it.
  return new Promise((resolve, reject) => {
    const port = 20000 + Math.floor(Math.random() * 20000);
    const server = spawn(path.join(bin, "muvra-content"), ["serve", "--root", path.join(web, "cdn"), "--port", String(port)],
                         { stdio: "ignore" });
    let tries = 0;
    const probe = () => require("http").get(`http://127.0.0.1:${port}/catalogue.json`, (res) => {
      res.resume();
      resolve({ server, base: `http://127.0.0.1:${port}` });
    }).on("error", () => (++tries > 100 ? reject(new Error("no content server")) : setTimeout(probe, 100)));
    probe();
  });
}

// The web pieces' own checks (tools/web-test/unit), in Node on the same toolchain.
function unitChecks() {
  const run = spawnSync(process.execPath, [unit], { encoding: "utf8" });
  const text = (run.stdout || "") + (run.stderr || "");
  const m = /^(\d+) passed, (\d+) failed$/m.exec(text);
  const ok = run.status === 0 && m && Number(m[1]) > 0 && m[2] === "0";
  check("the web pieces' own checks" + (m ? ` (${m[1]} passed, ${m[2]} failed)` : ""), ok,
        ok ? "" : text.split("\n").filter((l) => !l.startsWith("ok")).join("\n").slice(-2000));
}

(async () => {
  fs.mkdirSync(out, { recursive: true });
  unitChecks();
  const { server, base } = await startServer();
  const flags = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist", "--mute-audio",
                 // As a phone browser: a page plays sound only after a touch.
                 "--autoplay-policy=user-gesture-required"];
  if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox");
  let browser;
  try {
    browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: flags, protocolTimeout: 600000 });
  } catch (e) {
    server.kill();
    cannotRun("chromium did not start: " + e.message);
  }
  try {
    await flows(browser, base);
    if (!only || only.test("pictures")) await screens(browser, base);
    if (!only || only.test("play")) await play(browser, base);
    if (!only || only.test("replays")) await replays(browser, base);
    figures.download = sizes();
  } catch (e) {
    check("the browser test", false, e.stack);
  } finally {
    await browser.close();
    server.kill();
  }
  fs.writeFileSync(path.join(out, "figures.json"), JSON.stringify(figures, null, 2));
  console.log("web-test: figures in " + path.join(out, "figures.json"));
  console.log(`web-test: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})();
