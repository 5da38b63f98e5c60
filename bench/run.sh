#!/usr/bin/env bash
# Benchmark of TALVEX on large generated directories.
#
#   bash bench/run.sh                  1,000,000 master entries, 200,000 uploads, 40 runs
#   bash bench/run.sh --small          100,000 master entries, 20,000 uploads
#   bash bench/run.sh --entries N [--uploads M] [--runs R] [--seed S]
#   bash bench/run.sh --ab NAME=MACRO[,MACRO...] [--ab NAME@REVISION ...] [--runs R]
#
# Builds the release program in build-bench/, builds the generator, makes the data (kept in
# build-bench/data/ and made again only when the generator or the size changes), then times,
# in interleaved rounds (each in another order) after one warm-up round, and prints
# the medians side by side:
#   program   merging the upload listing into the master (batch, date order, conversion,
#             /ADDDATE=, /ADDDESC=, /REPLACECAT=), transcript to a file
#   terminal  the same run with standard output on a pseudo-terminal of 80x25 (script), and
#             for the terminal/plain ratio the same script session with the transcript to a file
#   floor     cat START MASTER > OUT
#   peer      LC_ALL=C sort -m on the date characters of the same two files
# and the peak resident memory of the program at a tenth of the size and at the full size.
#
# With --ab, it times instead the program against other builds of it, all in the same rounds:
#   NAME=MACRO,...   this source built with the macros defined (-DMACRO), in build-bench/ab-NAME/
#   NAME@REVISION    the source of a git revision, built in build-bench/ab-NAME/
# and prints each build's median beside the program's, the median of the differences round by
# round, and the difference as a share of the program's median. Every build must write the
# same new directory.
#
# Before the rounds it waits (up to five minutes) for the load average to fall below 1.0, and
# it prints the processor time that other processes used during them; --ab reports nothing made
# above a load of 1.0 or beside others using more than a quarter of a core.
set -euo pipefail
export LC_NUMERIC=C  # a "." in $EPOCHREALTIME and in printf's numbers

entries=1000000
uploads=""
runs=40
seed=19930112
ab_variants=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --small) entries=100000 ;;
    --entries) entries="$2"; shift ;;
    --uploads) uploads="$2"; shift ;;
    --runs) runs="$2"; shift ;;
    --seed) seed="$2"; shift ;;
    --ab) ab_variants+=("$2"); shift ;;
    -h|--help) sed -n '2,30p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "run.sh: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done
[[ -n "$uploads" ]] || uploads=$((entries / 5))
if (( runs < 1 || entries < 10 )); then echo "run.sh: need --runs >= 1 and --entries >= 10" >&2; exit 2; fi

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"
source "$root/bench/build.sh"

# --- the program and the generator ----------------------------------------------------------
echo "Building the program (release) in build-bench/ ..."
build_release "$build" "$root"
bin="$build/talvex"
gen="$build/gen_dirs"

# The other builds of --ab: ab_names in order, ab_bins[NAME] the program of each.
ab_names=()
declare -A ab_bins=()
for variant in "${ab_variants[@]}"; do
  if [[ "$variant" =~ ^([A-Za-z0-9_]+)=([A-Za-z0-9_,]+)$ ]]; then
    name="${BASH_REMATCH[1]}"
    source_dir="$root"
    flags="$(sed 's/^/-D/; s/,/ -D/g' <<<"${BASH_REMATCH[2]}")"
  elif [[ "$variant" =~ ^([A-Za-z0-9_]+)@([A-Za-z0-9_./~^-]+)$ ]]; then
    name="${BASH_REMATCH[1]}"
    source_dir="$build/ab-$name/src"
    flags=""
    if ! commit="$(git -C "$root" rev-parse --verify -q "${BASH_REMATCH[2]}^{commit}")"; then
      echo "run.sh: no revision ${BASH_REMATCH[2]}" >&2
      exit 2
    fi
    # The same revision's source is kept, so that its build is not made again each time.
    if [[ "$(cat "$build/ab-$name/revision" 2>/dev/null)" != "$commit" ]]; then
      rm -rf "$source_dir" "$build/ab-$name/revision"
      mkdir -p "$source_dir"
      git -C "$root" archive "$commit" | tar -x -C "$source_dir"
      echo "$commit" >"$build/ab-$name/revision"
    fi
  else
    echo "run.sh: --ab takes NAME=MACRO[,MACRO...] or NAME@REVISION, not $variant" >&2
    exit 2
  fi
  if [[ -n "${ab_bins[$name]+set}" || $name == program ]]; then
    echo "run.sh: --ab name $name given twice (or taken)" >&2
    exit 2
  fi
  ab_build="$build/ab-$name/build"
  echo "Building $name (${variant#*[=@]}) in build-bench/ab-$name/ ..."
  build_release "$ab_build" "$source_dir" "-DCMAKE_CXX_FLAGS=$flags"
  ab_names+=("$name")
  ab_bins[$name]="$ab_build/talvex"
done
build_tool gen_dirs "$gen"

# --- data ------------------------------------------------------------------------------------
# make_data DIR MASTER_ENTRIES UPLOAD_ENTRIES: the two inputs and the configuration in DIR.
make_data() {
  local dir="$1" n="$2" m="$3"
  local stamp
  stamp="$(sha256sum "$root/bench/gen_dirs.cpp" | cut -c1-16) $n $m $seed"
  mkdir -p "$dir"
  if [[ ! -f "$dir/stamp" || "$(cat "$dir/stamp")" != "$stamp" ]]; then
    "$gen" "$dir/MASTER.DIR" "$dir/UPLOADS.LST" "$n" "$m" "$seed"
    echo "$stamp" >"$dir/stamp"
  fi
  # The upload listing: name in 1, extension in 10, size ending in 23, date in 25, text in 35.
  # /ADDDATE= gives every upload the same date key, in the middle of the master's range.
  cp "$root/bench/TALVEX.CFG" "$dir/TALVEX.CFG"
}

data="$build/data/$entries-$uploads-$seed"
small_entries=$((entries / 10)); small_uploads=$((uploads / 10))
small="$build/data/$small_entries-$small_uploads-$seed"
echo "Making the data ($entries master entries, $uploads uploads; and a tenth of that) ..."
make_data "$data" "$entries" "$uploads"
make_data "$small" "$small_entries" "$small_uploads"

# --- the measured commands (run in the data folder) -------------------------------------------
run_program() { "$bin" TALVEX.CFG >transcript.txt 2>stderr.txt; }
# One of the --ab builds, named in $ab_current.
run_ab() { "${ab_bins[$ab_current]}" TALVEX.CFG >transcript.txt 2>stderr.txt; }
run_terminal() {
  TERM=xterm script -qefc "stty cols 80 rows 25; exec '$bin' TALVEX.CFG" /dev/null \
    </dev/null >terminal.out 2>&1
}
# The same pseudo-terminal session with the transcript going to a file: the price of the
# progress display is the terminal run against this one, both paying for script and its pty.
run_ptyplain() {
  TERM=xterm script -qefc "stty cols 80 rows 25; exec '$bin' TALVEX.CFG >transcript_pty.txt" \
    /dev/null </dev/null >ptyplain.out 2>&1
}
run_floor() { cat UPLOADS.LST MASTER.DIR >CAT.OUT; }
# The master's date MM-DD-YY stands in columns 24 to 31: the key is YYMMDD, as the program's.
# (The listing's dates stand one column further right; a merge does not check its inputs'
# order, so this changes where its lines land, not what the merge costs.)
run_peer() { LC_ALL=C sort -m -s -k1.30,1.31 -k1.24,1.25 -k1.27,1.28 UPLOADS.LST MASTER.DIR >SORT.OUT; }

declare -A times=()
# timed NAME: runs run_NAME once and appends its wall time in seconds to times[NAME].
timed() {
  local start end status=0
  start=$EPOCHREALTIME
  if [[ -n "${ab_bins[$1]+set}" ]]; then
    ab_current="$1" run_ab || status=$?
  else
    "run_$1" || status=$?
  fi
  end=$EPOCHREALTIME
  if (( status != 0 )); then
    echo "run.sh: the $1 run failed with status $status" >&2
    [[ -s stderr.txt ]] && cat stderr.txt >&2
    [[ -s terminal.out && $1 == terminal ]] && tail -c 2000 terminal.out >&2
    exit 1
  fi
  times[$1]+="$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }') "
}
median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{ v[NR] = $1 } END {
  if (NR % 2) printf "%.4f", v[(NR + 1) / 2]; else printf "%.4f", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

cd "$data"

# --- the A/B mode ------------------------------------------------------------------------------
if (( ${#ab_names[@]} > 0 )); then
  names=(program "${ab_names[@]}" floor)
  echo "Warm-up round ..."
  for name in "${names[@]}"; do timed "$name"; done
  times=()
  declare -A sums=()
  for name in program "${ab_names[@]}"; do
    timed "$name"
    sums[$name]="$(sha256sum NEWMAST.DIR | cut -d' ' -f1)"
  done
  times=()
  wait_for_idle
  load_before="$(cut -d' ' -f1-3 /proc/loadavg)"
  cpu_before="$(cpu_times)"
  echo "Timing $runs rounds ..."
  # Each round runs the commands in another order, shuffled from the seed, so that none
  # always follows the same other one.
  RANDOM=$seed
  for ((round = 0; round < runs; round++)); do
    order=("${names[@]}")
    for ((i = ${#order[@]} - 1; i > 0; i--)); do
      j=$((RANDOM % (i + 1)))
      swap="${order[i]}"; order[i]="${order[j]}"; order[j]="$swap"
    done
    for name in "${order[@]}"; do timed "$name"; done
  done
  load_after="$(cut -d' ' -f1-3 /proc/loadavg)"
  others="$(others_share "$cpu_before" "$(cpu_times)")"

  # paired_median A B: the median over the rounds of B's time less A's in the same round.
  paired_median() {
    paste -d' ' <(tr ' ' '\n' <<<"${times[$1]}" | grep .) <(tr ' ' '\n' <<<"${times[$2]}" | grep .) |
      awk '{ printf "%.4f ", $2 - $1 }' | { read -r d; median "$d"; }
  }
  # Work that overlaps on a second core shows no gain when no core is free: a comparison made
  # on a busy machine says nothing about the code.
  # The load average before the rounds says whether the machine was idle then; during them
  # the benchmark itself keeps it near 1, so what the rest of the machine used in the meantime
  # is measured instead: its processor time, in cores.
  busy() { awk -v l="${1%% *}" 'BEGIN { exit !(l > 1.0) }'; }
  if busy "$load_before" || awk -v o="$others" 'BEGIN { exit !(o > 0.25) }'; then
    echo "run.sh: load average $load_before before the rounds, other processes used $others" \
      "cores during them (limits 1.0 and 0.25): the comparison is not reported; run it on an" \
      "idle machine" >&2
    exit 3
  fi
  m_program="$(median "${times[program]}")"
  echo
  echo "TALVEX A/B, $(date -u +%Y-%m-%d), $(nproc) cores, median of $runs rounds after a warm-up"
  echo "  load average (1, 5, 15 minutes) before: $load_before, after: $load_after;" \
    "other processes used $others cores during the rounds"
  printf '  %-10s %-42s %9s %11s %9s\n' build "what" "median s" "B-A paired" "(B-A)/A"
  printf '  %-10s %-42s %9s\n' program "this source" "$m_program"
  for variant in "${ab_variants[@]}"; do
    name="${variant%%[=@]*}"
    m="$(median "${times[$name]}")"
    d="$(paired_median program "$name")"
    printf '  %-10s %-42s %9s %11s %8s%%\n' "$name" "${variant#*[=@]}" "$m" "$d" \
      "$(awk -v a="$m_program" -v b="$m" 'BEGIN { printf "%+.1f", 100 * (b - a) / a }')"
  done
  printf '  %-10s %-42s %9s\n' floor "cat START MASTER > OUT" "$(median "${times[floor]}")"
  echo "output sha256: ${sums[program]}"
  status=0
  for name in "${ab_names[@]}"; do
    if [[ "${sums[$name]}" != "${sums[program]}" ]]; then
      echo "output sha256 of $name differs: ${sums[$name]}"
      status=1
    fi
  done
  exit $status
fi

names=(program terminal ptyplain floor peer)

echo "Warm-up round ..."
for name in "${names[@]}"; do timed "$name"; done
times=()
# The output of the plain and the terminal run must be the same file.
run_program
plain_sum="$(sha256sum NEWMAST.DIR | cut -d' ' -f1)"
run_terminal
terminal_sum="$(sha256sum NEWMAST.DIR | cut -d' ' -f1)"

wait_for_idle
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"
cpu_before="$(cpu_times)"
echo "Timing $runs rounds ..."
# What a command leaves behind (its output still going to disk, pages to free) falls on the
# one that follows it, so the rounds vary the order: round r runs the commands in the order
# r, r + k, r + 2k, ... (mod 5) with the stride k = 1, 2, 3, 4 in turn. As 5 is prime, every
# stride gives each command once, and over four rounds each command follows each of the
# others once.
for ((round = 0; round < runs; round++)); do
  stride=$((1 + round % 4))
  for ((step = 0; step < ${#names[@]}; step++)); do
    timed "${names[(round + stride * step) % ${#names[@]}]}"
  done
done

load_after="$(cut -d' ' -f1-3 /proc/loadavg)"
others="$(others_share "$cpu_before" "$(cpu_times)")"

# The terminal renderer clears the screen when it starts; the plain transcript has no ESC.
esc=$'\x1b'
if grep -q "$esc\[2J" terminal.out; then terminal_chosen=yes; else terminal_chosen=NO; fi
if grep -q "$esc" transcript.txt; then plain_clean=NO; else plain_clean=yes; fi

# --- peak memory ------------------------------------------------------------------------------
# peak_kb DIR: the program's peak resident memory in kilobytes, one run in DIR.
peak_kb() {
  (
    cd "$1"
    if [[ -x /usr/bin/time ]]; then
      /usr/bin/time -f %M -o peak.txt "$bin" TALVEX.CFG >/dev/null 2>&1
      tail -n 1 peak.txt
    else
      python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$bin" TALVEX.CFG
    fi
  )
}
echo "Measuring peak memory ..."
mem_small="$(peak_kb "$small")"
mem_large="$(peak_kb "$data")"

# --- report -----------------------------------------------------------------------------------
lines_of() { wc -l <"$1" | tr -d ' '; }
mb_of() { awk -v b="$(stat -c %s "$1")" 'BEGIN { printf "%.1f", b / 1e6 }'; }
m_program="$(median "${times[program]}")"
m_terminal="$(median "${times[terminal]}")"
m_ptyplain="$(median "${times[ptyplain]}")"
m_floor="$(median "${times[floor]}")"
m_peer="$(median "${times[peer]}")"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo
echo "TALVEX benchmark, $(date -u +%Y-%m-%d), $(nproc) cores, median of $runs runs after a warm-up"
echo "  load average (1, 5, 15 minutes) before: $load_before, after: $load_after;" \
  "other processes used $others cores during the rounds"
echo "  master   MASTER.DIR   $entries entries, $(lines_of MASTER.DIR) lines, $(mb_of MASTER.DIR) MB"
echo "  uploads  UPLOADS.LST  $uploads entries, $(lines_of UPLOADS.LST) lines, $(mb_of UPLOADS.LST) MB"
echo "  output   NEWMAST.DIR  $(lines_of NEWMAST.DIR) lines, $(mb_of NEWMAST.DIR) MB"
echo
printf '  %-40s %9s   %s\n' "command" "median s" "all runs (s)"
printf '  %-40s %9s   %s\n' "program, transcript to a file" "$m_program" "${times[program]}"
printf '  %-40s %9s   %s\n' "program on a terminal (script, 80x25)" "$m_terminal" "${times[terminal]}"
printf '  %-40s %9s   %s\n' "same session, transcript to a file" "$m_ptyplain" "${times[ptyplain]}"
printf '  %-40s %9s   %s\n' "floor: cat START MASTER > OUT" "$m_floor" "${times[floor]}"
printf '  %-40s %9s   %s\n' "peer: LC_ALL=C sort -m on the dates" "$m_peer" "${times[peer]}"
echo
printf '  %-40s %9s KB  (%s master entries)\n' "peak memory, a tenth of the size" "$mem_small" "$small_entries"
printf '  %-40s %9s KB  (%s master entries)\n' "peak memory, full size" "$mem_large" "$entries"
echo
echo "terminal renderer chosen: $terminal_chosen"
echo "plain transcript free of control sequences: $plain_clean"
echo "program throughput MB/s: $(awk -v t="$m_program" -v b="$(( $(stat -c %s MASTER.DIR) + $(stat -c %s UPLOADS.LST) ))" 'BEGIN { printf "%.1f", b / 1e6 / t }')"
echo "program/floor ratio: $(ratio "$m_program" "$m_floor")"
echo "program/peer ratio: $(ratio "$m_program" "$m_peer")"
echo "terminal/plain ratio: $(ratio "$m_terminal" "$m_ptyplain")"
echo "memory large/small ratio: $(ratio "$mem_large" "$mem_small")"
echo "output sha256: $plain_sum"
if [[ "$terminal_sum" != "$plain_sum" ]]; then
  echo "output sha256 of the terminal run differs: $terminal_sum"
fi
if [[ $terminal_chosen != yes || $plain_clean != yes || "$terminal_sum" != "$plain_sum" ]]; then
  echo "run.sh: a check above failed" >&2
  exit 1
fi
