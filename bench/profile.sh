#!/usr/bin/env bash
# Profile of one TALVEX run of the benchmark merge (see run.sh), to find where the time goes.
#
#   bash bench/profile.sh [--entries N]     default 100,000 master entries, N/5 uploads
#
# Builds the release program with debug information in build-bench-prof/, makes the data with
# the benchmark's generator, then profiles one run: with perf when the hardware counters are
# available, otherwise with valgrind's callgrind (slow, hence the smaller default size). Prints
# the functions that cost the most, inclusive and exclusive.
set -euo pipefail

entries=100000
while [[ $# -gt 0 ]]; do
  case "$1" in
    --entries) entries="$2"; shift ;;
    *) echo "profile.sh: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done
uploads=$((entries / 5))

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench-prof"
source "$root/bench/build.sh"
echo "Building the program (release, with debug information) in build-bench-prof/ ..."
build_release "$build" "$root" -DCMAKE_CXX_FLAGS="-g -fno-omit-frame-pointer"
build_tool gen_dirs "$build/gen_dirs"

work="$build/data-$entries"
mkdir -p "$work"
cd "$work"
"$build/gen_dirs" MASTER.DIR UPLOADS.LST "$entries" "$uploads"
cp "$root/bench/TALVEX.CFG" TALVEX.CFG

if perf stat -e instructions true 2>&1 | grep -q '[0-9] *instructions'; then
  echo "Profiling with perf ..."
  perf record -q -g -o perf.data "$build/talvex" TALVEX.CFG >/dev/null
  perf report -i perf.data --stdio --no-children 2>/dev/null | grep -v '^$' | head -n 60
else
  echo "Hardware counters unavailable: profiling with callgrind ($entries master entries) ..."
  rm -f callgrind.out
  valgrind --tool=callgrind --callgrind-out-file=callgrind.out "$build/talvex" TALVEX.CFG \
    >/dev/null 2>callgrind.log
  echo
  echo "== exclusive cost (instructions), top functions =="
  callgrind_annotate callgrind.out 2>/dev/null | sed -n '/^Ir/,$p' | head -n 30
  echo
  echo "== inclusive cost (instructions), top functions =="
  callgrind_annotate --inclusive=yes callgrind.out 2>/dev/null | sed -n '/^Ir/,$p' | head -n 30
fi
