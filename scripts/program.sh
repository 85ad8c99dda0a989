# Shared by run.sh and demo.sh (sourced, from the repository's top folder): building the program
# and making sure there is a display to show its window on.

# velorin_build TESTS TARGET...: installs what is missing, then builds the targets in build/release;
# TESTS (ON or OFF) says whether the test fixtures are part of the build.
velorin_build() {
  local tests=$1
  shift
  bash scripts/deps.sh
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELORIN_BUILD_TESTS="$tests" \
    -DVELORIN_BUILD_BENCH=OFF
  cmake --build build/release --target "$@" -j "$(nproc)"
}

# velorin_require_display SCRIPT: stops with advice when no display can show the window.
velorin_require_display() {
  local script=$1
  if [[ $(uname -s) == Linux && -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} && -z ${QT_QPA_PLATFORM:-} ]]; then
    cat >&2 <<MSG
No display found (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window cannot be shown.
Run it in a virtual X server instead (xvfb-run comes with scripts/deps.sh):

    xvfb-run -a -s "-screen 0 1400x900x24" bash $script

or, to run it without any display at all (nothing visible; useful as a smoke test):

    QT_QPA_PLATFORM=offscreen bash $script
MSG
    exit 1
  fi
}
