#!/usr/bin/env bash
# Builds the program and starts its main window; extra arguments go to the program
# (for example -autostart).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/program.sh
velorin_build OFF velorin
velorin_require_display scripts/run.sh
exec build/release/app/velorin "$@"
