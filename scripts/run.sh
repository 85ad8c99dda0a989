#!/usr/bin/env bash
# Builds the program and starts its main window; extra arguments go to the program
# (for example -autostart).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELORIN_BUILD_TESTS=OFF -DVELORIN_BUILD_BENCH=OFF
cmake --build "$build" --target velorin -j "$(nproc)"

if [[ $(uname -s) == Linux && -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} && -z ${QT_QPA_PLATFORM:-} ]]; then
  cat >&2 <<'MSG'
No display found (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window cannot be shown.
Run it in a virtual X server instead (xvfb-run comes with scripts/deps.sh):

    xvfb-run -a -s "-screen 0 1400x900x24" bash scripts/run.sh

or, to run it without any display at all (nothing visible; useful as a smoke test):

    QT_QPA_PLATFORM=offscreen bash scripts/run.sh
MSG
  exit 1
fi
exec "$build/app/velorin" "$@"
