#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under a virtual display.
#   ./test.sh               RelWithDebInfo build in build/, all tests
#   ./test.sh --sanitize    AddressSanitizer + UBSan build in build-asan/, all tests
#   ./test.sh --fuzz SECS   clang + libFuzzer build in build-fuzz/, each fuzz target explores for SECS
#                           seconds from a random seed (a finding goes into the corpus with its fix)
#   ./test.sh --fuzz-check  the same build; every source and header compiled on its own for its
#                           syntax (target alone); each fuzz target runs its committed corpus and a
#                           fixed set of variants of it: the same commit gives the same answer; then
#                           the leak check's cases (CTest leaks.*) under the virtual display (CI runs this)
#   --build-only            with any of the above: install, configure and build, then stop
#   -j N, --jobs N          build and test with N jobs (default: SKEMIO_JOBS, else every core)
# Each test stage's log is kept in <build folder>/test-logs/ (see the end of the run).
set -euo pipefail
cd "$(dirname "$0")"

usage() { awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"; }
fail() { echo "test.sh: $1" >&2; echo "Run ./test.sh --help for the options." >&2; exit 2; }

# A whole number from 1 to 999999999 (leading zeros allowed): small enough for the tools
# that read it, which take a number out of range for no limit at all.
positive() { [[ "$1" =~ ^0*[1-9][0-9]{0,8}$ ]]; }

mode=plain
fuzz_seconds=0
build_only=0
# Variants per target in --fuzz-check, and the seed that makes them: a few minutes in all
# on two cores.
check_variants=5000
check_seed=1
jobs="${SKEMIO_JOBS:-}"
jobs_from="SKEMIO_JOBS"
while [ $# -gt 0 ]; do
  case "$1" in
    --sanitize)
      [ "$mode" = plain ] || fail "--sanitize, --fuzz and --fuzz-check are separate runs (fuzzing is sanitized anyway): choose one"
      mode=sanitize ;;
    --fuzz)
      [ "$mode" = plain ] || fail "--sanitize, --fuzz and --fuzz-check are separate runs (fuzzing is sanitized anyway): choose one"
      [ $# -ge 2 ] || fail "--fuzz needs a number of seconds"
      positive "$2" || fail "--fuzz needs a whole number of seconds from 1 to 999999999, not '$2'"
      mode=fuzz; fuzz_seconds=$((10#$2)); shift ;;
    --fuzz-check)
      [ "$mode" = plain ] || fail "--sanitize, --fuzz and --fuzz-check are separate runs (fuzzing is sanitized anyway): choose one"
      mode=fuzz-check ;;
    --build-only) build_only=1 ;;
    -j|--jobs)
      [ $# -ge 2 ] || fail "$1 needs a number of jobs"
      jobs="$2"; jobs_from="$1"; shift ;;
    -j*) jobs="${1#-j}"; jobs_from="-j" ;;
    -h|--help) usage; exit 0 ;;
    *) fail "unknown option: $1" ;;
  esac
  shift
done
if [ -z "$jobs" ]; then
  jobs=$(nproc)
elif positive "$jobs"; then
  jobs=$((10#$jobs))
else
  fail "$jobs_from needs a positive whole number of jobs, not '$jobs'"
fi

./scripts/install-deps.sh
export LC_ALL=C.UTF-8

# Runs a command on a virtual display of its own, which goes when the command ends. The
# display takes no TCP connections and only the clients that hold its cookie, and has no
# GLX: nothing here draws with OpenGL, and the toolkit's probe of it would cost every test
# program's start about as much as the rest of its start-up.
on_display() {
  local dir auth pipe cookie server display result=0
  dir=$(mktemp -d -t skemio-display.XXXXXX)
  auth="$dir/auth"
  pipe="$dir/number"
  mkfifo "$pipe"
  # The server takes every cookie of its file whatever display the entry names; the
  # clients look for their display's own, which is added once the number is known.
  cookie=$(mcookie)
  : > "$auth"
  xauth -q -f "$auth" add :0 . "$cookie"
  Xvfb -displayfd 3 -auth "$auth" -nolisten tcp -extension GLX -screen 0 1920x1080x24 \
    3>"$pipe" >"$dir/server.log" 2>&1 &
  server=$!
  if ! read -r display < "$pipe" || [ -z "$display" ]; then
    echo "test.sh: the virtual display did not start:" >&2
    cat "$dir/server.log" >&2
    kill "$server" 2>/dev/null || true
    rm -rf "$dir"
    return 1
  fi
  xauth -q -f "$auth" add ":$display" . "$cookie"
  DISPLAY=":$display" XAUTHORITY="$auth" "$@" || result=$?
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -rf "$dir"
  return $result
}

case "$mode" in
  plain)
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j "$jobs"
    dir=build ;;
  sanitize)
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSKEMIO_SANITIZE=ON >/dev/null
    cmake --build build-asan -j "$jobs"
    # Whole stacks for every allocation: the desktop libraries keep no frame pointers, and
    # tests/lsan.supp names their functions, which a stack cut at their first frame lacks.
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:fast_unwind_on_malloc=0"
    export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    dir=build-asan ;;
  fuzz|fuzz-check)
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKEMIO_FUZZ=ON >/dev/null
    cmake --build build-fuzz -j "$jobs"
    [ "$build_only" -eq 0 ] || exit 0
    export ASAN_OPTIONS="detect_leaks=1"
    export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
    # Each target works in a temporary folder (a copy of its corpus, or the variants it
    # runs), so the corpus in the source tree stays as committed; the folder goes however
    # the run ends.
    work=""
    alone=""
    trap '[ -z "$work" ] || rm -rf "$work"; [ -z "$alone" ] || kill "$alone" 2>/dev/null || true' EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    status=0
    if [ "$mode" = fuzz-check ]; then
      # The unity batches let a file that misses an include compile while a neighbour in its
      # batch has it, so every source and header is compiled on its own as well
      # (tests/checks/compile_alone.cmake). The fuzz targets below run one at a time: this
      # runs beside them, on the cores they leave idle, and its output waits in a log until
      # they are done. It is ninja itself, which takes its compiles with it when stopped.
      echo "== every source and header compiled alone, beside the fuzz targets (build-fuzz/alone.log)"
      ninja -C build-fuzz -j "$jobs" -k 0 alone > build-fuzz/alone.log 2>&1 &
      alone=$!
    fi
    count=0
    failed=0
    for target in build-fuzz/tests/fuzz/fuzz_*; do
      [ -x "$target" ] || continue
      name=$(basename "$target")
      corpus="tests/fuzz/corpus/${name#fuzz_}"
      work=$(mktemp -d -t "skemio-$name.XXXXXX")
      log="build-fuzz/$name.log"
      common=(-rss_limit_mb=2048 -print_final_stats=0 -artifact_prefix="build-fuzz/$name-")
      if [ "$mode" = fuzz ]; then
        [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/ 2>/dev/null || true
        echo "== $name for ${fuzz_seconds}s"
        run=("$target" -max_total_time="$fuzz_seconds" -timeout=10 "${common[@]}" "$work")
      else
        # The corpus and its variants, in name order, each run once. libFuzzer's own
        # mutations follow coverage, which differs from run to run with the addresses
        # the program gets, so they would not give the same answer twice. The time limit
        # leaves room for a slow machine: the answer must not depend on its speed.
        mkdir "$work/variants" "$work/again" "$work/none"
        build-fuzz/tests/fuzz/corpus_variants "$corpus" "$work/variants" "$check_variants" "$check_seed"
        build-fuzz/tests/fuzz/corpus_variants "$corpus" "$work/again" "$check_variants" "$check_seed"
        if ! diff -rq "$work/variants" "$work/again" >/dev/null; then
          echo "FAILED: $name: two makings of its variants differ, so this stage would not repeat"
          status=1; failed=$((failed + 1)); count=$((count + 1)); rm -rf "$work"; work=""; continue
        fi
        { find "$corpus" -maxdepth 1 -type f 2>/dev/null | LC_ALL=C sort
          find "$work/variants" -maxdepth 1 -type f | LC_ALL=C sort; } | paste -sd, - > "$work/inputs"
        echo "== $name: corpus and $check_variants variants (seed $check_seed)"
        run=("$target" -runs=0 -seed="$check_seed" -shuffle=0 -timeout=60 -seed_inputs=@"$work/inputs" "${common[@]}"
             "$work/none")
      fi
      if ! "${run[@]}" 2>"$log"; then
        echo "FAILED: $name (see $log)"; tail -40 "$log"; status=1
        failed=$((failed + 1))
      fi
      rm -rf "$work"
      work=""
      count=$((count + 1))
    done
    echo "fuzz: $((count - failed)) passed, $failed failed; each target's log is build-fuzz/fuzz_<name>.log"
    if [ "$mode" = fuzz-check ]; then
      # The leak check's own cases (tests/checks/leak_probe.cpp): tests/lsan.supp still lets
      # a leak of our code in a callback of the toolkit or cairo be reported, and hides
      # the libraries' own.
      echo "== leak check with tests/lsan.supp"
      on_display ctest --test-dir build-fuzz -L '^leaks$' --output-on-failure --timeout 300 || status=1
      echo "== every source and header compiled alone"
      if wait "$alone"; then
        echo "each compiles on its own"
      else
        # Every failure with the compiler's messages, not the first alone; no progress lines.
        grep -v '^\[[0-9]*/[0-9]*\] ' build-fuzz/alone.log || true
        echo "FAILED: a source or header above does not compile on its own: include what it uses"
        status=1
      fi
      alone=""
    fi
    exit $status ;;
esac
[ "$build_only" -eq 0 ] || exit 0

cd "$dir"
# The two stages run side by side, each on a display of its own and from a folder of its own
# (test-stages/<stage>/, whose CTestTestfile.cmake names the build folder), so that each
# ctest keeps its own run log and list of failures. They keep theirs in test-logs/:
# <stage>.log as printed, <stage>-full.log with every test's whole output. The failures of
# both stages are what ctest --rerun-failed runs next, from the build folder.
logs=$PWD/test-logs
temporary=Testing/Temporary
mkdir -p "$logs" "$temporary"
rm -f "$temporary/LastTestsFailed.log" "$logs"/*.log "$logs"/*.failed
stage() {
  local name=$1; shift
  local folder=test-stages/$name result=0
  rm -rf "$folder"
  mkdir -p "$folder"
  printf 'subdirs("%s")\n' "$PWD" > "$folder/CTestTestfile.cmake"
  (cd "$folder" && on_display ctest --output-on-failure --timeout 300 --output-log "$logs/$name.log" "$@") || result=1
  [ ! -f "$folder/$temporary/LastTest.log" ] || mv "$folder/$temporary/LastTest.log" "$logs/$name-full.log"
  [ ! -f "$folder/$temporary/LastTestsFailed.log" ] || mv "$folder/$temporary/LastTestsFailed.log" "$logs/$name.failed"
  return $result
}

# The tests are listed once before the stages start: a program's list is made when ctest
# first reads it, which two stages must not do at once.
on_display ctest -N > /dev/null
status=0
# Tests that move the pointer and type run one at a time, on their display alone: another
# test program's window appearing there would take their input. They wait on the display
# server more than on the processor, so the others run meanwhile.
stage display-input -j 1 -L display_input > "$logs/display-input.out" 2>&1 &
input=$!
stage shared-display -j "$jobs" -LE display_input || status=1
wait "$input" || status=1
cat "$logs/display-input.out"
rm -f "$logs/display-input.out"
cat "$logs"/*.failed > "$temporary/LastTestsFailed.log" 2>/dev/null || true
[ -s "$temporary/LastTestsFailed.log" ] || rm -f "$temporary/LastTestsFailed.log"
rm -f "$logs"/*.failed
echo "Test logs: $dir/test-logs/ (shared-display and display-input; *-full.log hold every test's output)"
exit $status
