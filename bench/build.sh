# Sourced by the benchmark scripts (after setting `root` to the source tree).

# build_release FOLDER SOURCE [CMAKE_ARGUMENTS...]: configures and builds the release program
# of the source tree SOURCE in FOLDER (FOLDER/talvex); on a failure prints the end of the log
# and exits.
build_release() {
  local folder="$1" source="$2"
  shift 2
  mkdir -p "$folder"
  if ! cmake -S "$source" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVEX_TESTS=OFF \
        "$@" >"$folder/cmake.log" 2>&1 ||
     ! cmake --build "$folder" -j 2 >>"$folder/cmake.log" 2>&1; then
    tail -n 40 "$folder/cmake.log" >&2
    echo "$(basename "$0"): the build failed ($folder/cmake.log)" >&2
    exit 1
  fi
}

# build_tool NAME OUTPUT [LINK_ARGUMENTS...]: compiles the helper bench/NAME.cpp into OUTPUT
# when it is missing or older than its source.
build_tool() {
  local name="$1" output="$2"
  shift 2
  if [[ ! -x "$output" || "$root/bench/$name.cpp" -nt "$output" ]]; then
    g++ -O2 -std=c++20 -Wall -Wextra -o "$output" "$root/bench/$name.cpp" "$@"
  fi
}

# cpu_times: the machine's busy processor time and that of the script's finished children
# (both in clock ticks) and the wall-clock time, on one line.
cpu_times() {
  local busy own
  busy="$(awk '/^cpu / { print $2 + $3 + $4 + $7 + $8 + $9 }' /proc/stat)"
  own="$(awk '{ print $16 + $17 }' "/proc/$$/stat")"
  echo "$busy $own $EPOCHREALTIME"
}
# others_share BEFORE AFTER: the cores that processes other than the script's used between
# two cpu_times readings.
others_share() {
  awk -v b="$1" -v a="$2" -v hz="$(getconf CLK_TCK)" 'BEGIN {
    split(b, x, " "); split(a, y, " ")
    printf "%.2f", ((y[1] - x[1]) - (y[2] - x[2])) / hz / (y[3] - x[3]) }'
}

# wait_for_idle: builds just made leave the load average high for a minute or two; waits for
# it to fall below 1.0 (at most five minutes) before timing.
wait_for_idle() {
  local waited
  for ((waited = 0; waited < 300; waited += 10)); do
    awk -v l="$(cut -d' ' -f1 /proc/loadavg)" 'BEGIN { exit !(l > 1.0) }' || break
    ((waited == 0)) && echo "Waiting for the load average to fall below 1.0 ..."
    sleep 10
  done
}
