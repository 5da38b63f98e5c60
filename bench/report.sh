#!/usr/bin/env bash
# What the run report and the configuration check cost.
#
#   bash bench/report.sh [--entries N] [--runs R]
#
# Builds the release program in build-bench/ (as bench/run.sh does) and merges the generated
# upload listing (a fifth of N entries) into the generated master of N entries (default
# 1,000,000) in interleaved rounds without and with /REPORT=, printing the medians, the ratio
# and the report's block. Then it prints the peak resident memory of `talvex --check` on
# configurations of growing size, one of a single line and one of many lines, which must not
# grow with the file.
set -euo pipefail
export LC_NUMERIC=C

entries=1000000
runs=15
while [[ $# -gt 0 ]]; do
  case "$1" in
    --entries) entries="$2"; shift ;;
    --runs) runs="$2"; shift ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "report.sh: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done
uploads=$((entries / 5))

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"
source "$root/bench/build.sh"
echo "Building the program (release) in build-bench/ ..."
build_release "$build" "$root"
bin="$build/talvex"
gen="$build/gen_dirs"
build_tool gen_dirs "$gen"

data="$build/report-data/$entries"
mkdir -p "$data"
if [[ ! -f "$data/MASTER.DIR" ]]; then
  echo "Making the data ($entries master entries, $uploads uploads) ..."
  "$gen" "$data/MASTER.DIR" "$data/UPLOADS.LST" "$entries" "$uploads" 19930112
fi
cp "$root/bench/TALVEX.CFG" "$data/TALVEX.CFG"
cd "$data"

run_plain() { "$bin" TALVEX.CFG >transcript.txt 2>&1; }
run_report() { rm -f BENCH.RPT; "$bin" TALVEX.CFG /REPORT=BENCH.RPT >transcript_report.txt 2>&1; }
declare -A times=()
timed() {
  local start end
  start=$EPOCHREALTIME
  "run_$1"
  end=$EPOCHREALTIME
  times[$1]+="$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }') "
}
median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{ v[NR] = $1 } END {
  if (NR % 2) printf "%.4f", v[(NR + 1) / 2]; else printf "%.4f", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

run_plain; run_report
cmp -s transcript.txt transcript_report.txt || { echo "report.sh: the transcripts differ" >&2; exit 1; }
echo "Timing $runs rounds ..."
for ((round = 0; round < runs; round++)); do
  if ((round % 2)); then timed plain; timed report; else timed report; timed plain; fi
done
plain="$(median "${times[plain]}")"
report="$(median "${times[report]}")"
echo
printf '%-28s %8s s\n' "merge without /REPORT=" "$plain"
printf '%-28s %8s s\n' "merge with /REPORT=" "$report"
awk -v a="$plain" -v b="$report" 'BEGIN { printf "%-28s %8.3f\n", "with / without", b / a }'
echo
echo "The report of the last round:"
tr -d '\r' <BENCH.RPT

# --- --check memory ---------------------------------------------------------------------------
peak_kb() {
  /usr/bin/time -f %M -o peak.txt "$bin" --check "$1" >/dev/null 2>&1 || true
  tail -n 1 peak.txt
}
echo
printf '%-40s %10s\n' "talvex --check on" "peak KB"
for mb in 1 16 128; do
  head -c $((mb << 20)) /dev/zero | tr '\0' 'x' >one-line.cfg
  printf '%-40s %10s\n' "one line of $mb MiB" "$(peak_kb one-line.cfg)"
  # yes ends by a broken pipe once head has enough.
  { yes '/STARTDIR=UPLOADS.LST /RNU' || true; } | head -c $((mb << 20)) >many-lines.cfg
  printf '%-40s %10s\n' "$mb MiB of lines, a finding on each" "$(peak_kb many-lines.cfg)"
done
rm -f one-line.cfg many-lines.cfg
