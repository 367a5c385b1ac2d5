#!/usr/bin/env bash
# Node's JSON.parse on the very text bench_engine_parse reads, beside the game's reader, the reference
# simdjson walk and the old document reader: ROUNDS interleaved rounds of each, medians and ranges.
# Usage: bench/engine_parse_node.sh [build dir, default build/release] [rounds, default 30]
set -euo pipefail
build="${1:-build/release}"
rounds="${2:-30}"
bench="$build/bench/bench_engine_parse"
doc="$(mktemp --suffix=.json)"
trap 'rm -f "$doc"' EXIT
"$bench" --document="$doc"

node_round() {
  node -e '
    const text = require("fs").readFileSync(process.argv[1], "utf8");
    for (let i = 0; i < 20; i++) JSON.parse(text);  // warm up
    const times = [];
    for (let i = 0; i < 20; i++) {
      const t = process.hrtime.bigint();
      const doc = JSON.parse(text);
      times.push(Number(process.hrtime.bigint() - t) / 1e6);
      if (doc.titledata.length < 5000) process.exit(1);
    }
    times.sort((a, b) => a - b);
    console.log(times[times.length >> 1].toFixed(3));
  ' "$doc"
}

declare -A all
names=(game reference document node)
for ((r = 0; r < rounds; r++)); do
  out="$("$bench" --benchmark_filter='BM_ParseTileDocument' --benchmark_min_time=0.2 --benchmark_format=csv 2>/dev/null)"
  all[game]+="$(echo "$out" | awk -F, '$1=="\"BM_ParseTileDocument\"" {print $3}') "
  all[reference]+="$(echo "$out" | awk -F, '$1=="\"BM_ParseTileDocumentReference\"" {print $3}') "
  all[document]+="$(echo "$out" | awk -F, '$1=="\"BM_ParseTileDocumentThroughDocument\"" {print $3}') "
  all[node]+="$(node_round) "
done

for n in "${names[@]}"; do
  echo "${all[$n]}" | tr ' ' '\n' | grep -v '^$' | sort -g | awk -v name="$n" '
    { v[NR] = $1 }
    END { printf "%-10s median %8.3f ms  range %8.3f .. %8.3f ms  (%d rounds)\n", name, v[int((NR + 1) / 2)], v[1], v[NR], NR }'
done

# The targets as ratios of the same round's figures: Node's time over the game's, the game's over the
# reference walk's.
ratio() {
  paste -d' ' <(echo "${all[$1]}" | tr ' ' '\n' | grep -v '^$') <(echo "${all[$2]}" | tr ' ' '\n' | grep -v '^$') |
    awk '{ print $1 / $2 }' | sort -g | awk -v name="$3" '
    { v[NR] = $1 }
    END { printf "%-20s median %6.2f   range %6.2f .. %6.2f\n", name, v[int((NR + 1) / 2)], v[1], v[NR] }'
}
ratio node game "node / game"
ratio game reference "game / reference"
