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
