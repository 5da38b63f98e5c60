#!/usr/bin/env bash
# Benchmark of name lookups without regard to letter case: a listing of N upper-case names of
# ZIP files that lie in the folder in lower case, run with /STARTUSEDIZ (each name is looked
# up in the folder; no GETDIZ.BAT, so none is run), for several N.
#
#   bash bench/lookup.sh [N ...]      default 5000 10000 20000
#
# Prints, for each N, the run's wall time, the time per entry and its system time. A lookup
# whose cost grows with the folder shows as a time per entry that grows with N.
set -euo pipefail
export LC_NUMERIC=C
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(5000 10000 20000)

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"
source "$root/bench/build.sh"
echo "Building the program (release) in build-bench/ ..."
build_release "$build" "$root"
program="$build/talvex"

work="$(mktemp -d /tmp/talvex-lookup-XXXXXX)"
trap 'rm -rf "$work"' EXIT

printf '%8s %10s %14s %10s\n' entries "wall s" "per entry us" "system s"
for n in "${sizes[@]}"; do
  area="$work/area-$n"
  mkdir -p "$area"
  (
    cd "$area"
    for ((i = 0; i < n; i++)); do
      name=$(printf 'file%05d' "$i")
      : >"$name.zip"
      printf '%-13s  %7s  01-%02d-93  An upload\r\n' "${name^^}.ZIP" 1000 $((i % 28 + 1))
    done >UPLOADS.LST
    printf '/STARTDIR=UPLOADS.LST /NEWDIR=NEW.DIR /NEWLEN=80 /STARTUSEDIZ /BATCH\r\n' >TALVEX.CFG
    sleep 1  # the folder's last change well in the past
    start=$EPOCHREALTIME
    /usr/bin/time -f '%S' -o time.txt "$program" >/dev/null
    end=$EPOCHREALTIME
    wall=$(echo "$end - $start" | bc -l)
    printf '%8d %10.3f %14.1f %10s\n' "$n" "$wall" "$(echo "$wall * 1000000 / $n" | bc -l)" \
      "$(cat time.txt)"
  )
done
