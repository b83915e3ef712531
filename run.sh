#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor.
#   ./run.sh [option]... [document]...   (see README "The command line"; SKEMIO_JOBS=N builds with N jobs instead of every core)
set -euo pipefail
# The documents' names are the user's, relative to where the script was started: the build
# runs in the source folder, the editor where the user is.
here="$(cd "$(dirname "$0")" && pwd)"
(
  cd "$here"
  ./scripts/install-deps.sh
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "${SKEMIO_JOBS:-$(nproc)}"
)
if [ ! -x "$here/build/skemio" ]; then
  echo "The editor itself is not built yet: the libraries and their tests are (run ./test.sh)." >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Skemio needs a display to run. ./test.sh runs every test without one, under a virtual display." >&2
  exit 1
fi
export GDK_BACKEND="${GDK_BACKEND:-x11}"
exec "$here/build/skemio" "$@"
