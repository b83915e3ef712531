#!/usr/bin/env bash
# Builds the benchmarks in build-bench/ (Release) and runs each, printing its figures.
#   ./bench.sh [filter]   run only benchmarks whose name matches the regular expression
# SKEMIO_JOBS=N builds with N jobs instead of every core.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSKEMIO_BENCH=ON -DSKEMIO_TESTS=OFF >/dev/null
cmake --build build-bench -j "${SKEMIO_JOBS:-$(nproc)}"
export LC_ALL=C.UTF-8
for program in build-bench/bench/bench_*; do
  [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  xvfb-run -a -s "-screen 0 1920x1080x24" "$program" ${1:+--benchmark_filter="$1"}
done
