#!/usr/bin/env bash
# Builds the benchmarks and prints their figures.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh" "$here/build" tout
export QT_QPA_PLATFORM=offscreen
for b in "$here"/build/bench/*/cofrelis_bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b"
done
