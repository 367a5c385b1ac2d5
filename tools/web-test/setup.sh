#!/usr/bin/env bash
# Installs the DevTools client (npm's puppeteer-core, which downloads no browser: the test drives the
# system's chromium) into tools/web-test/node_modules. Idempotent.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ -f "$here/node_modules/puppeteer-core/package.json" ]; then
  echo "web-test: puppeteer-core present"
  exit 0
fi
command -v npm >/dev/null || { echo "web-test: npm missing (scripts/bootstrap installs it)" >&2; exit 1; }
PUPPETEER_SKIP_DOWNLOAD=1 npm install --prefix "$here" --no-audit --no-fund --loglevel=error
[ -f "$here/node_modules/puppeteer-core/package.json" ] || { echo "web-test: npm did not install puppeteer-core" >&2; exit 1; }
echo "web-test: puppeteer-core installed"
