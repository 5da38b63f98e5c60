#!/usr/bin/env bash
# Benchmark of the DIZ import: 2,000 ZIP uploads, each with a FILE_ID.DIZ and two other
# members, described through the shipped GETDIZ.BAT and through /BUILTINDIZ.
#
#   bash bench/diz.sh [--archives N] [--runs R] [--upper-names]
#                                     (defaults: 2000 archives, 5 rounds, lower-case names)
#
# The archives' names on disk are in lower case, as uploads on Linux usually are, unless
# --upper-names gives them as the listing writes them (no lookup without regard to case).
# Builds the release program in build-bench/, makes the archives with zip in
# build-bench/diz-data/ (made again only when the count changes), then times, in interleaved
# rounds (each in another order) after one warm-up round, and prints the medians:
#   getdiz    /STARTUSEDIZ with the shipped examples/GETDIZ.BAT (unzip)
#   builtin   /STARTUSEDIZ /BUILTINDIZ
#   plain     the same listing without /STARTUSEDIZ
#   cdread    reading every archive's central directory in one process (libarchive), the
#             least any reader of the archives has to do
# It checks that the getdiz and builtin runs write byte-identical new directories, and prints
# the speed-up of builtin over getdiz, how builtin compares with plain + cdread, and the peak
# resident memory of the builtin run.
set -euo pipefail
export LC_NUMERIC=C

archives=2000
runs=5
upper=no
while [[ $# -gt 0 ]]; do
  case "$1" in
    --archives) archives="$2"; shift ;;
    --runs) runs="$2"; shift ;;
    --upper-names) upper=yes ;;
    -h|--help) sed -n '2,22p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "diz.sh: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done
(( runs >= 1 && archives >= 1 )) || { echo "diz.sh: need --runs >= 1 and --archives >= 1" >&2; exit 2; }
command -v zip >/dev/null && command -v unzip >/dev/null ||
  { echo "diz.sh: needs zip and unzip (bash scripts/setup.sh)" >&2; exit 2; }

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"
source "$root/bench/build.sh"
echo "Building the program (release) in build-bench/ ..."
build_release "$build" "$root"
bin="$build/talvex"
lister="$build/zip_list"
build_tool zip_list "$lister" -larchive

data="$build/diz-data"
if [[ "$(cat "$data/made" 2>/dev/null)" != "$archives $upper" ]]; then
  echo "Making $archives ZIP files in build-bench/diz-data/ ..."
  rm -rf "$data"
  mkdir -p "$data/work"
  (
    cd "$data/work"
    : >../UPLOADS.LST
    for ((i = 1; i <= archives; i++)); do
      name=$(printf 'UPL%05d' "$i")
      printf 'Upload %d: a useful program\r\nVersion %d.%d, released to the public\r\n' \
        "$i" $((i % 9 + 1)) $((i % 7)) >FILE_ID.DIZ
      printf 'Read me for upload %d\r\n' "$i" >README.TXT
      head -c 4096 /dev/urandom >PROGRAM.EXE
      if [[ $upper == yes ]]; then file="$name.ZIP"; else file="${name,,}.zip"; fi
      zip -q "../$file" README.TXT FILE_ID.DIZ PROGRAM.EXE
      printf '%-12s  %8s  01-02-93  Own description\r\n' "$name.ZIP" "5,000" >>../UPLOADS.LST
    done
  )
  rm -rf "$data/work"
  cp "$root/examples/GETDIZ.BAT" "$data/GETDIZ.BAT"
  common="/STARTDIR=UPLOADS.LST /NEWLEN=76 /BATCH"
  printf '%s /STARTUSEDIZ /NEWDIR=GETDIZ.DIR\r\n' "$common" >"$data/GETDIZ.CFG"
  printf '%s /STARTUSEDIZ /BUILTINDIZ /NEWDIR=BUILTIN.DIR\r\n' "$common" >"$data/BUILTIN.CFG"
  printf '%s /NEWDIR=PLAIN.DIR\r\n' "$common" >"$data/PLAIN.CFG"
  echo "$archives $upper" >"$data/made"
fi
cd "$data"

run_getdiz() { "$bin" GETDIZ.CFG >/dev/null 2>&1; }
run_builtin() { "$bin" BUILTIN.CFG >/dev/null 2>&1; }
run_plain() { "$bin" PLAIN.CFG >/dev/null 2>&1; }
run_cdread() { "$lister" ./*.[zZ][iI][pP] >/dev/null; }

declare -A times=()
timed() {
  local start end
  start=$EPOCHREALTIME
  "run_$1" || { echo "diz.sh: the $1 run failed" >&2; exit 1; }
  end=$EPOCHREALTIME
  times[$1]+="$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }') "
}
median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{ v[NR] = $1 } END {
  if (NR % 2) printf "%.4f", v[(NR + 1) / 2]; else printf "%.4f", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

names=(getdiz builtin plain cdread)
echo "Warm-up round ..."
for name in "${names[@]}"; do timed "$name"; done
times=()
if cmp -s GETDIZ.DIR BUILTIN.DIR; then identical=yes; else identical=NO; fi
described=$(grep -c 'a useful program' BUILTIN.DIR || true)

echo "Timing $runs rounds ..."
# Round r runs the commands in a rotated order, so that none always follows the same one.
for ((round = 0; round < runs; round++)); do
  for ((step = 0; step < ${#names[@]}; step++)); do
    timed "${names[(round + step) % ${#names[@]}]}"
  done
done

if [[ -x /usr/bin/time ]]; then
  /usr/bin/time -f %M -o peak.txt "$bin" BUILTIN.CFG >/dev/null 2>&1
  peak="$(tail -n 1 peak.txt)"
else
  peak="$(python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$bin" BUILTIN.CFG)"
fi

m_getdiz="$(median "${times[getdiz]}")"
m_builtin="$(median "${times[builtin]}")"
m_plain="$(median "${times[plain]}")"
m_cdread="$(median "${times[cdread]}")"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / b }'; }
sum() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", a + b }'; }

echo
echo "TALVEX DIZ benchmark, $(date -u +%Y-%m-%d), $(nproc) cores, median of $runs rounds after a warm-up"
echo "  $archives ZIP uploads (names on disk in upper case: $upper), each FILE_ID.DIZ + README.TXT + PROGRAM.EXE (4 KiB)"
printf '  %-44s %9s   %s\n' "command" "median s" "all runs (s)"
printf '  %-44s %9s   %s\n' "getdiz   (/STARTUSEDIZ, shipped GETDIZ.BAT)" "$m_getdiz" "${times[getdiz]}"
printf '  %-44s %9s   %s\n' "builtin  (/STARTUSEDIZ /BUILTINDIZ)" "$m_builtin" "${times[builtin]}"
printf '  %-44s %9s   %s\n' "plain    (no /STARTUSEDIZ)" "$m_plain" "${times[plain]}"
printf '  %-44s %9s   %s\n' "cdread   (central directories, one process)" "$m_cdread" "${times[cdread]}"
echo "  new directories of getdiz and builtin identical: $identical ($described of $archives described from FILE_ID.DIZ)"
echo "  builtin / (plain + cdread): $(ratio "$m_builtin" "$(sum "$m_plain" "$m_cdread")")"
echo "  peak memory of the builtin run: $peak KB"
echo "builtin speed-up over getdiz: $(ratio "$m_getdiz" "$m_builtin")x"
[[ $identical == yes ]]
