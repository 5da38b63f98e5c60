#!/usr/bin/env bash
# Benchmark of the listing readers and writers, each against cat of the same bytes.
#
#   bash bench/listings.sh [--entries N] [--master M] [--runs R]
#                          (defaults: 200,000 FILES.BBS entries, 1,000,000 master entries,
#                           2 rounds)
#
# Builds the release program and its listing driver (bench/listing_io.cpp) in build-bench/,
# makes the data in build-bench/listings-data/ (made again only when a size changes): a
# FILES.BBS by bench/gen_files_bbs.py and an EKD master by bench/gen_dirs.cpp. Then times, in
# rounds after one warm-up round, and prints the medians:
#   read      the FILES.BBS reader over the listing; floor: cat LISTING > /dev/null, and
#             beside it cat LISTING > FILE (the reader hands on entries, not nothing)
#   FORMAT    each export of the master (filesbbs, descript, json, newfiles, allfiles, html)
#             written to a file; floors: cat MASTER > OUT, and cat of what it wrote
# Under each figure a line gives its ratio to its floor (for the reader to both floors).
# Run it on an idle machine: it waits (up to five minutes) for the load average to fall below
# 1.0 and prints it with the figures, and the processor time other processes used meanwhile.
set -euo pipefail
export LC_NUMERIC=C  # a "." in $EPOCHREALTIME and in printf's numbers

entries=200000
master_entries=1000000
runs=2
while [[ $# -gt 0 ]]; do
  case "$1" in
    --entries) entries="$2"; shift 2 ;;
    --master) master_entries="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    *) echo "usage: bash bench/listings.sh [--entries N] [--master M] [--runs R]" >&2; exit 64 ;;
  esac
done

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"
source "$root/bench/build.sh"
build_release "$build" "$root"
cmake --build "$build" --target listing_io >>"$build/cmake.log" 2>&1 ||
  { tail -n 40 "$build/cmake.log" >&2; exit 1; }
io="$build/listing_io"
gen="$build/gen_dirs"
build_tool gen_dirs "$gen"

data="$build/listings-data"
mkdir -p "$data"
stamp="$entries $master_entries $(cksum <"$root/bench/gen_files_bbs.py") $(cksum <"$gen")"
if [[ ! -f "$data/stamp" || "$(cat "$data/stamp")" != "$stamp" ]]; then
  echo "making the data ($entries FILES.BBS entries, $master_entries master entries)..."
  python3 "$root/bench/gen_files_bbs.py" "$data/FILES.BBS" "$entries"
  "$gen" "$data/MASTER" "$data/UPLOADS" "$master_entries" 1
  echo "$stamp" >"$data/stamp"
fi

# seconds COMMAND...: the wall-clock seconds of one run of COMMAND, output discarded.
seconds() {
  local start end
  start=$EPOCHREALTIME
  "$@" >/dev/null
  end=$EPOCHREALTIME
  echo "$end - $start" | bc -l
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

formats=(filesbbs descript json newfiles allfiles html)
declare -A times
wait_for_idle
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"
cpu_before="$(cpu_times)"
for ((round = 0; round <= runs; ++round)); do
  read_time=$(seconds "$io" read-filesbbs "$data/FILES.BBS")
  read_floor=$(seconds cat "$data/FILES.BBS")
  read_floor_file=$(seconds sh -c 'cat "$1" >"$2"' cat "$data/FILES.BBS" "$data/OUT.read.cat")
  export_floor=$(seconds sh -c 'cat "$1" >"$2"' cat "$data/MASTER" "$data/OUT.cat")
  if ((round > 0)); then  # round 0 warms the caches
    times[read]+="$read_time "
    times[read_floor]+="$read_floor "
    times[read_floor_file]+="$read_floor_file "
    times[export_floor]+="$export_floor "
  fi
  for format in "${formats[@]}"; do
    t=$(seconds "$io" export "$format" "$data/MASTER" "$data/OUT.$format")
    # A second floor: cat of the bytes the export wrote (JSON and HTML write more than they
    # read).
    c=$(seconds sh -c 'cat "$1" >"$2"' cat "$data/OUT.$format" "$data/OUT.$format.cat")
    if ((round > 0)); then
      times[$format]+="$t "
      times[$format.cat]+="$c "
    fi
  done
done
load_after="$(cut -d' ' -f1-3 /proc/loadavg)"
others="$(others_share "$cpu_before" "$(cpu_times)")"

m() { tr ' ' '\n' <<<"${times[$1]}" | grep . | median; }
echo "load average before: $load_before, after: $load_after; other processes used $others" \
  "cores during the rounds; $runs rounds, medians in seconds"
# ratio TIME FLOOR: TIME / FLOOR with one decimal ("-" for a floor of 0).
ratio() { awk -v t="$1" -v f="$2" 'BEGIN { if (f > 0) printf "%.1f", t / f; else printf "-" }'; }
printf '  %-10s %9.3f   floor %-30s %9.3f\n' read "$(m read)" "cat FILES.BBS ($entries entries)" \
  "$(m read_floor)"
printf '  %-10s %9s   floor %-30s %9.3f\n' "" "" "cat FILES.BBS > FILE" "$(m read_floor_file)"
printf '  %-10s %9s   ratio %sx to cat > /dev/null, %sx to cat > FILE\n' "" "" \
  "$(ratio "$(m read)" "$(m read_floor)")" "$(ratio "$(m read)" "$(m read_floor_file)")"
for format in "${formats[@]}"; do
  printf '  %-10s %9.3f   floor %-30s %9.3f\n' "$format" "$(m "$format")" \
    "cat MASTER ($master_entries entries)" "$(m export_floor)"
  printf '  %-10s %9s   floor %-30s %9.3f\n' "" "" "cat OUT > COPY (what it wrote)" \
    "$(m "$format.cat")"
  printf '  %-10s %9s   ratio %sx to cat MASTER > OUT, %sx to cat OUT > COPY\n' "" "" \
    "$(ratio "$(m "$format")" "$(m export_floor)")" "$(ratio "$(m "$format")" "$(m "$format.cat")")"
done
rm -f "$data"/OUT.*.cat
"$io" read-filesbbs "$data/FILES.BBS"
