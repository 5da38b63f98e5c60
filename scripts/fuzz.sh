#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz/ (CMake option TALVEX_FUZZ, in build-fuzz/) and runs
# each for a while on a copy of its seed corpus.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]    SECONDS per target (default 60); TARGET: by default
#                                            every target of the build (build-fuzz/fuzz_targets.txt)
#
# A working corpus is kept in build-fuzz/corpus-<target>/ (the seeds of tests/fuzz/corpus/<target>/
# are copied into it first); crash inputs land in build-fuzz/artifacts/. Exits non-zero when a
# target crashes or a check fails. Needs clang++ with libFuzzer, CMake and Ninja (scripts/setup.sh).
set -euo pipefail

cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
out=build-fuzz
cxx="${CXX_FUZZ:-clang++}"
jobs="${FUZZ_BUILD_JOBS:-2}"

case "$seconds" in ''|*[!0-9]*) echo "fuzz.sh: SECONDS must be a number" >&2; exit 2 ;; esac
for tool in "$cxx" cmake ninja; do
  command -v "$tool" >/dev/null || { echo "fuzz.sh: $tool not found (run scripts/setup.sh)" >&2; exit 2; }
done

# The build as CMakePresets.json states it (preset "fuzz", in build-fuzz/).
cmake --preset fuzz -DCMAKE_CXX_COMPILER="$cxx" >/dev/null

# The targets the build defines: "NAME MAX_LEN DICT" a line.
declare -A max_len dict
known=()
while read -r name length dictionary; do
  [ "$dictionary" = "-" ] && dictionary=""  # a target without a dictionary
  known+=("$name"); max_len[$name]="$length"; dict[$name]="$dictionary"
done <"$out/fuzz_targets.txt"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${known[@]}")
for target in "${targets[@]}"; do
  [ -n "${max_len[$target]+set}" ] || { echo "fuzz.sh: unknown target $target (targets: ${known[*]})" >&2; exit 2; }
done

cmake --build "$out" -j"$jobs" --target "${targets[@]/%/_fuzzer}"

# A damaged archive header may make the archive library ask malloc for many gigabytes, which
# the C library refuses on an ordinary machine (the library then reports the archive
# unreadable). Under AddressSanitizer such a request would instead be granted and its shadow
# memory written, gigabytes of it; so large C allocations are refused here as they are outside.
# C++ allocations of the program's own code still fail loudly (new throws).
export ASAN_OPTIONS="${ASAN_OPTIONS:-allocator_may_return_null=1:max_allocation_size_mb=1024}"

mkdir -p "$out/artifacts"
status=0
for target in "${targets[@]}"; do
  corpus="$out/corpus-$target"
  mkdir -p "$corpus"
  cp -n tests/fuzz/corpus/"$target"/* "$corpus"/ 2>/dev/null || true
  log="$out/$target.log"
  echo "== fuzzing $target for ${seconds}s (log: $log)"
  set +e
  "$out/${target}_fuzzer" "$corpus" -max_total_time="$seconds" -max_len="${max_len[$target]}" \
    -timeout=10 -print_final_stats=1 ${dict[$target]:+"-dict=${dict[$target]}"} \
    -artifact_prefix="$out/artifacts/$target-" >"$log" 2>&1
  result=$?
  set -e
  grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)' "$log" || true
  if [ "$result" != 0 ]; then
    echo "== $target FAILED (status $result); the end of its log:"
    tail -n 40 "$log"
    status=1
  fi
done
exit "$status"
