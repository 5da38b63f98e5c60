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
# It then prints the floor of a scan: listing and stat-ing the folder (find -printf) and
# reading every central directory (zip_list), each timed once. The scan and --audit runs are
# timed here once the program reads /SCANDIR=.
set -euo pipefail
export LC_NUMERIC=C

uploads=20000
entries=1000000
while [[ $# -gt 0 ]]; do
  case "$1" in
    --uploads) uploads="$2"; shift ;;
    --entries) entries="$2"; shift ;;
    -h|--help) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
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
echo "  list and stat the folder:     $(seconds find UPLOADS -maxdepth 1 -type f -printf '%s %T@ %f\n') s"
echo "  read every central directory: $(seconds "$build/zip_list" UPLOADS/*.zip) s"
