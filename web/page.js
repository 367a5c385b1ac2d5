// The page around the game: checks what the browser offers, shows a loading bar while the program
// and its first files arrive, keeps the data folder in IndexedDB, starts the sound on the first touch
// (browsers let a page play sound only after one), and reports a problem in words.
(function () {
  "use strict";
  var loading = document.getElementById("loading");
  var progress = document.getElementById("progress");
  var status = document.getElementById("status");
  var problem = document.getElementById("problem");
  var soundHint = document.getElementById("sound");

  function showProblem(text) {
    problem.textContent = text;
    problem.hidden = false;
    loading.hidden = true;
  }

  var probe = document.createElement("canvas");
  if (!probe.getContext("webgl2")) {
    showProblem("Muvra needs WebGL 2, which this browser does not offer (or has switched off). " +
                "Try a current Chrome, Firefox or Safari.");
    return;
  }
  function goFullScreen() {
    var el = document.documentElement;
    var ask = el.requestFullscreen || el.webkitRequestFullscreen;
    if (!ask || document.fullscreenElement) return;
    var asked = ask.call(el, { navigationUI: "hide" });
    if (asked && asked.then) asked.then(function () {
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock("portrait").catch(function () {});
    }).catch(function () {});
  }

  var AudioContextType = window.AudioContext || window.webkitAudioContext;
  var audio = null;
  if (!AudioContextType) {
    soundHint.textContent = "This browser has no Web Audio: the game plays without sound.";
    soundHint.hidden = false;
  } else {
    audio = new AudioContextType({ latencyHint: "interactive" });
    // Sound starts at the first touch, key or click; on a phone the page goes full screen, upright.
    var unlock = function (event) {
      if (audio.state !== "running") audio.resume();
      if (event.type === "touchend" && window.matchMedia("(pointer: coarse)").matches) goFullScreen();
      soundHint.hidden = true;
      ["touchend", "mousedown", "keydown"].forEach(function (t) { window.removeEventListener(t, unlock, true); });
    };
    ["touchend", "mousedown", "keydown"].forEach(function (t) { window.addEventListener(t, unlock, true); });
  }

  var saving = false, saveAgain = false;
  function saveData() {
    if (!window.Module || !Module.FS) return;
    if (saving) { saveAgain = true; return; }
    saving = true;
    Module.FS.syncfs(false, function (err) {
      saving = false;
      if (err) console.warn("The data folder was not saved: " + err);
      if (saveAgain) { saveAgain = false; saveData(); }
    });
  }

  var steps = 0;
  window.Module = {
    canvas: document.getElementById("canvas"),
    muvraAudio: audio,
    muvraSaveData: saveData,
    muvraProblem: showProblem,
    muvraStarted: function () {
      loading.hidden = true;
      if (audio && audio.state !== "running") {
        // Shown over the splash's empty top for a few seconds, or until the first touch.
        soundHint.hidden = false;
        setTimeout(function () { soundHint.hidden = true; }, 6000);
      }
      window.muvraStartedAt = performance.now();
      // Saved every second as well as when the game saves, and when the tab is hidden or closed.
      setInterval(saveData, 1000);
      document.addEventListener("visibilitychange", function () { if (document.hidden) saveData(); });
      window.addEventListener("pagehide", saveData);
    },
    preRun: [function () {
      // The data folder lives in IndexedDB: read back before the game starts.
      Module.FS.mkdir("/data");
      Module.FS.mount(Module.FS.filesystems.IDBFS, {}, "/data");
      Module.addRunDependency("data");
      Module.FS.syncfs(true, function (err) {
        if (err) console.warn("The data folder could not be read: " + err);
        Module.removeRunDependency("data");
      });
    }],
    setStatus: function (text) {
      // "Downloading data... (received/total)" while the first files arrive.
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) progress.style.width = Math.round(100 * m[1] / m[2]) + "%";
      if (text) status.textContent = text.replace(/\s*\(.*\)/, "") || "Loading…";
    },
    monitorRunDependencies: function (left) {
      steps = Math.max(steps, left);
      if (left === 0) { progress.style.width = "100%"; status.textContent = "Starting…"; }
    },
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); },
    onAbort: function (what) { showProblem("Muvra stopped: " + what); },
  };
  // The flow scripts run in the page: the same runner the headless game uses.
  window.muvraRunScript = function (text) {
    return Module.ccall("muvra_run_script", "number", ["string"], [text], { async: true }).then(function (code) {
      return { code: code, failure: Module.ccall("muvra_script_failure", "string", [], []) };
    });
  };
  var script = document.createElement("script");
  script.src = "muvra.js";
  script.onerror = function () { showProblem("The game could not be downloaded. Check the connection and reload."); };
  document.body.appendChild(script);
})();
