#!/usr/bin/env bash
# The real window's frames, under Xvfb when there is no display (no GPU there: the window draws with
# our own software renderer), SDL's dummy audio driver:
#   idle     — the landing screen with nothing moving: the share of one core the whole process and its
#              main thread take over 20 s (/proc/PID/stat), and how many frames were drawn meanwhile;
#   moving   — a built-in song played by itself for 20 s at 60 and at 120 frames a second: the
#              intervals between frames (p50, p99, max) as the game measures them.
# Usage: bench/window_frames.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
game="$build/bin/muvra"
out="$build/window-frames"
rm -rf "$out"
mkdir -p "$out"
display=()
if [ -z "${DISPLAY:-}" ]; then display=(xvfb-run -a -s "-screen 0 720x1280x24"); fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

ticks() {  # utime + stime of a process or a thread, in clock ticks
  awk '{ print $14 + $15 }' "$1" 2>/dev/null || echo 0
}

# A first launch makes the guest account; the second logs in by itself and stays on the landing
# screen with no script driving it.
printf 'tap guestButton\nexpect-scene Landing\nwait 2\n' >"$out/first.txt"
rm -rf "$out/data"
"${display[@]}" "$game" --data "$out/data" --script "$out/first.txt" >"$out/first.log" 2>&1 ||
  { echo "the first launch failed"; tail -5 "$out/first.log"; exit 1; }
"${display[@]}" "$game" --data "$out/data" --seconds 40 --frame-stats >"$out/idle.log" 2>&1 &
runner=$!
# The game is the runner's child (xvfb-run starts it) or the runner itself.
pid=""
for _ in $(seq 1 100); do
  pid=$(pgrep -n -f "^$game --data $out/data" || true)
  [ -n "$pid" ] && break
  sleep 0.1
done
[ -n "$pid" ] || { echo "the game did not start"; cat "$out/idle.log"; exit 1; }
sleep 15  # the start, the login and the landing screen's first seconds (its pictures, its tweens)
hz=$(getconf CLK_TCK)
p0=$(ticks "/proc/$pid/stat"); m0=$(ticks "/proc/$pid/task/$pid/stat"); t0=$(date +%s.%N)
sleep 20
p1=$(ticks "/proc/$pid/stat"); m1=$(ticks "/proc/$pid/task/$pid/stat"); t1=$(date +%s.%N)
wait "$runner" || true
awk -v p="$((p1 - p0))" -v m="$((m1 - m0))" -v hz="$hz" -v t0="$t0" -v t1="$t1" 'BEGIN {
  s = t1 - t0
  printf "idle landing screen over %.1f s: process %.2f %% of a core, main thread %.2f %%\n", s, 100 * p / hz / s, 100 * m / hz / s
}'
grep -h "^muvra: left on" "$out/idle.log" | sed 's/^muvra: /  /' || tail -5 "$out/idle.log"
grep -h "^muvra: frames" "$out/idle.log" | sed 's/^muvra: /  whole run: /' || true

for rate in 60 120; do
  rm -rf "$out/data"
  "${display[@]}" "$game" --data "$out/data" --auto --seconds 20 --frame-rate "$rate" --frame-stats \
    >"$out/moving$rate.log" 2>&1 || true
  echo "a song playing itself, $rate a second: $(grep -h '^muvra: frames' "$out/moving$rate.log" | sed 's/^muvra: //')"
done
