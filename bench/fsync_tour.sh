#!/usr/bin/env bash
# Where a tour's disk syncs happen: muvra-sim's app plays flow scripts (the first launch, the home
# list scrolled and a run played to its results, a song bought, runs and the leaderboard), each on a
# fresh data folder, under strace -f, and the fsync and
# fdatasync calls are counted per thread. The goal: none on the main thread (the frame never waits for
# a disk); the writer thread and the cloud database's checkpointer make them.
# Usage: bench/fsync_tour.sh [BUILD_DIR]   (default build/release; strace must be installed)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
sim="$build/bin/muvra-sim"
out="$build/fsync-tour"
rm -rf "$out"
mkdir -p "$out"
total_main=0
total=0
for flow in first_launch_online home_scroll_and_play buy_song_with_diamonds leaderboard_after_runs; do
  trace="$out/$flow.trace"
  data="$out/data-$flow"
  strace -f -qq -e trace=execve,fsync,fdatasync,sync_file_range -o "$trace" \
    "$sim" app --data "$data" --script "tests/startup/flows/$flow.txt" >"$out/$flow.log" 2>&1 ||
    { echo "$flow failed:"; tail -5 "$out/$flow.log"; exit 1; }
  main=$(awk '/execve\(/ { print $1; exit }' "$trace")
  read -r all onmain < <(awk -v main="$main" '/(fsync|fdatasync|sync_file_range)\(/ {
      n++; if ($1 == main) m++ } END { print n + 0, m + 0 }' "$trace")
  threads=$(awk -v main="$main" '/(fsync|fdatasync|sync_file_range)\(/ && $1 != main { t[$1]++ }
      END { for (k in t) printf "%s%s: %d", (c++ ? ", " : ""), k, t[k] }' "$trace")
  echo "$flow: $all syncs, $onmain on the main thread${threads:+ (other threads: $threads)}"
  total=$((total + all))
  total_main=$((total_main + onmain))
done
echo "tour: $total syncs, $total_main on the main thread"
