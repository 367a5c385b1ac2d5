#!/usr/bin/env bash
# Holds the game's note lists against npm's midi-file for MIDI files made by other people.
#   tools/midi-check/check.sh [MUVRA_CONTENT] [FILE.mid...]
# Without files it takes every file of Debian's openttd-openmsx (scripts/bootstrap installs it).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
tool="${1:-$root/build/debug/bin/muvra-content}"
shift || true
"$here/setup.sh" >/dev/null
files=("$@")
if [ ${#files[@]} -eq 0 ]; then
  files=(/usr/share/games/openttd/baseset/openmsx/*.mid)
fi
[ -e "${files[0]}" ] || { echo "midi-check: no MIDI files (install openttd-openmsx)" >&2; exit 1; }
status=0
for f in "${files[@]}"; do
  if ! "$tool" notes "$f" | node "$here/compare.js" "$f"; then status=1; fi
done
exit $status
