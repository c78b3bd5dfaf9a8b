#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tessitype.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"
if [ ! -x "$build/tessitype" ]; then
  echo "run.sh: the desktop program is not built yet; the libraries, tessitype-convert and the tests are." >&2
  exit 0
fi
exec "$build/tessitype" "$@"
