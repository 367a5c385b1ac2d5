#!/usr/bin/env bash
# Installs the second MIDI reader (npm's midi-file) into tools/midi-check/node_modules. Idempotent.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ -f "$here/node_modules/midi-file/package.json" ]; then
  echo "midi-check: midi-file present"
  exit 0
fi
command -v npm >/dev/null || { echo "midi-check: npm missing (scripts/bootstrap installs it)" >&2; exit 1; }
npm install --prefix "$here" --no-audit --no-fund --loglevel=error
[ -f "$here/node_modules/midi-file/package.json" ] || { echo "midi-check: npm did not install midi-file" >&2; exit 1; }
echo "midi-check: midi-file installed"
