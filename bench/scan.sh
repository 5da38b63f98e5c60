#!/usr/bin/env bash
# The data of the folder-scan benchmark: an upload folder of ZIP files, each with a
# FILE_ID.DIZ, and a master directory in date order to scan them into.
#
#   bash bench/scan.sh [--uploads N] [--entries M]   (defaults: 20000 uploads, 1000000 entries)
#
# Builds the release program and the generators in build-bench/, and makes, in
# build-bench/scan-data/ (made again only when a count changes):
#   UPLOADS/       N ZIP files (bench/gen_uploads.cpp): FILE_ID.DIZ, README.TXT and PROGRAM.EXE
#                  of 2 to 8 KiB each, file times over 1980 to 1999, every hundredth a copy of
#                  the one before it
#   MASTER.DIR     an 80-column master of M entries in date order (bench/gen_dirs.cpp)
# It then times, once each: the floor of a scan (listing and stat-ing the folder with find
# -printf, reading every central directory with zip_list, and the plain merge of one entry
# into the master), the scan itself (/SCANDIR= /STARTUSEDIZ /BUILTINDIZ into a copy of the
# master in place) with its peak memory, the floor of an audit (listing the folder and
# sha256sum of the files that share a size) and `talvex --audit` of the same area. It prints
# the figures, the ratios to their floors (goal: at most 2) and the memory limit
# (8 MiB + 300 bytes a file). Run it on an idle machine: it prints the load average.
set -euo pipefail
export LC_NUMERIC=C

uploads=20000
entries=1000000
while [[ $# -gt 0 ]]; do
  case "$1" in
    --uploads) uploads="$2"; shift ;;
    --entries) entries="$2"; shift ;;
    -h|--help) sed -n '2,21p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "scan.sh: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done
(( uploads >= 1 && entries >= 1 )) || { echo "scan.sh: need counts >= 1" >&2; exit 2; }

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"
source "$root/bench/build.sh"
echo "Building the program (release) in build-bench/ ..."
build_release "$build" "$root"
build_tool gen_uploads "$build/gen_uploads" -larchive
build_tool gen_dirs "$build/gen_dirs"
build_tool zip_list "$build/zip_list" -larchive

data="$build/scan-data"
if [[ "$(cat "$data/made" 2>/dev/null)" != "$uploads $entries" ]]; then
  echo "Making $uploads ZIP uploads and a master of $entries entries in build-bench/scan-data/ ..."
  rm -rf "$data"
  mkdir -p "$data/UPLOADS"
  "$build/gen_uploads" "$data/UPLOADS" "$uploads"
  # gen_dirs writes an upload listing beside the master; the scan does not read it.
  "$build/gen_dirs" "$data/MASTER.DIR" "$data/UNUSED.LST" "$entries" 1
  rm -f "$data/UNUSED.LST"
  echo "$uploads $entries" >"$data/made"
fi
cd "$data"

seconds() {
  local start end
  start=$EPOCHREALTIME
  "$@" >/dev/null
  end=$EPOCHREALTIME
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}
echo "Floor of a scan of $uploads uploads (one run each, load $(cut -d' ' -f1 /proc/loadavg)):"
list=$(seconds find UPLOADS -maxdepth 1 -type f -printf '%s %T@ %f\n')
central=$(seconds "$build/zip_list" UPLOADS/*.zip)
echo "  list and stat the folder:     $list s"
echo "  read every central directory: $central s"

bin="$build/talvex"
printf '%s\r\n' '/SCANDIR=UPLOADS /MERGETO=WORK.DIR /NEWDIR=WORK.DIR /STARTUSEDIZ /BUILTINDIZ' \
  '/BATCH' '/RUN' >SCAN.CFG
printf '%s\r\n' '/STARTDIR=ONE.LST /MERGETO=WORK.DIR /NEWDIR=WORK.DIR /BATCH' '/RUN' >PLAIN.CFG
printf '%s\r\n' 'ONE.ZIP          1,000  01-02-93  One entry' >ONE.LST
# The audited area is one whose listing holds its folder: the uploads scanned into a master of
# their own (the generated master lists no file of the folder, and would give a finding a line).
printf '%s\r\n' '/SCANDIR=UPLOADS /NEWDIR=AREA.DIR /NEWLEN=80 /BATCH' '/RUN' >AREA.CFG
printf '%s\r\n' '/SCANDIR=UPLOADS /MERGETO=AREA.DIR' '/RUN' >AUDIT.CFG
rm -f AREA.DIR
"$bin" AREA.CFG >/dev/null

cp MASTER.DIR WORK.DIR
plain=$(seconds "$bin" PLAIN.CFG)
echo "  plain merge of one entry:     $plain s"
cp MASTER.DIR WORK.DIR
scan=$(seconds "$bin" SCAN.CFG)
cp MASTER.DIR WORK.DIR
if [[ -x /usr/bin/time ]]; then
  /usr/bin/time -f %M -o peak.txt "$bin" SCAN.CFG >/dev/null 2>&1
  peak="$(tail -n 1 peak.txt)"
else
  peak="$(python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$bin" SCAN.CFG)"
fi

# The audit's floor: list the folder, then hash the files whose size another file shares.
find UPLOADS -maxdepth 1 -type f -printf '%s %p\n' | sort -n |
  awk '{ if ($1 == last) { if (!printed) print prev; print $2; printed = 1 } else printed = 0;
         last = $1; prev = $2 }' >same-size.txt
hash=$(seconds xargs -a same-size.txt -d '\n' sha256sum)
audit=$(seconds "$bin" --audit AUDIT.CFG || true)

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
scan_floor=$(awk -v a="$list" -v b="$central" -v c="$plain" 'BEGIN { printf "%.3f", a + b + c }')
audit_floor=$(awk -v a="$list" -v b="$hash" 'BEGIN { printf "%.3f", a + b }')
limit=$(( 8192 + uploads * 300 / 1024 ))
echo "Scan with /BUILTINDIZ:          $scan s, $(ratio "$scan" "$scan_floor") x its floor of $scan_floor s"
echo "  peak memory:                  $peak KB (limit $limit KB)"
echo "Audit:                          $audit s, $(ratio "$audit" "$audit_floor") x its floor of $audit_floor s"
echo "  of which sha256sum of $(wc -l <same-size.txt) same-size files: $hash s"
