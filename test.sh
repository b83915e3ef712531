#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under a virtual display.
#   ./test.sh               RelWithDebInfo build in build/, all tests
#   ./test.sh --sanitize    AddressSanitizer + UBSan build in build-asan/, all tests
#   ./test.sh --fuzz SECS   clang + libFuzzer build in build-fuzz/, each fuzz target for SECS seconds
set -euo pipefail
cd "$(dirname "$0")"

mode=plain
fuzz_seconds=0
while [ $# -gt 0 ]; do
  case "$1" in
    --sanitize) mode=sanitize ;;
    --fuzz) mode=fuzz; fuzz_seconds="${2:?--fuzz needs a number of seconds}"; shift ;;
    -h|--help) sed -n 2,6p "$0"; exit 0 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
  shift
done

./scripts/install-deps.sh
jobs=$(nproc)
export LC_ALL=C.UTF-8

case "$mode" in
  plain)
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j "$jobs"
    dir=build ;;
  sanitize)
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSKEMIO_SANITIZE=ON >/dev/null
    cmake --build build-asan -j "$jobs"
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
    export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    dir=build-asan ;;
  fuzz)
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKEMIO_FUZZ=ON >/dev/null
    cmake --build build-fuzz -j "$jobs"
    export ASAN_OPTIONS="detect_leaks=1"
    export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
    status=0
    count=0
    failed=0
    for target in build-fuzz/tests/fuzz/fuzz_*; do
      [ -x "$target" ] || continue
      name=$(basename "$target")
      corpus="tests/fuzz/corpus/${name#fuzz_}"
      work=$(mktemp -d)
      [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/ 2>/dev/null || true
      echo "== $name for ${fuzz_seconds}s"
      if ! "$target" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
           -artifact_prefix="build-fuzz/$name-" "$work" 2>"build-fuzz/$name.log"; then
        echo "FAILED: $name (see build-fuzz/$name.log)"; tail -40 "build-fuzz/$name.log"; status=1
        failed=$((failed + 1))
      fi
      rm -rf "$work"
      count=$((count + 1))
    done
    echo "fuzz: $((count - failed)) passed, $failed failed"
    exit $status ;;
esac

cd "$dir"
# Tests that move the pointer and type run on a display of their own, one at a time:
# another test program's window appearing on the shared display would take their input.
status=0
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j "$jobs" --timeout 300 -LE display_input || status=1
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j 1 --timeout 300 -L display_input || status=1
exit $status
