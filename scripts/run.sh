#!/usr/bin/env bash
# Builds the program alone (not its tests) on a fresh Debian 12 machine and starts it.
# Without a display, it runs under xvfb-run.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh" "$here/build" programme
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a "$here/build/src/app/cofrelis" "$@"
fi
exec "$here/build/src/app/cofrelis" "$@"
