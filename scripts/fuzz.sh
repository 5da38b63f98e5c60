#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz/ into build-fuzz/ and runs each for a while on a
# copy of its seed corpus.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]    SECONDS per target (default 60); TARGET: options, run,
#                                            archive
#
# A working corpus is kept in build-fuzz/corpus-<target>/ (the seeds of tests/fuzz/corpus/<target>/
# are copied into it first); crash inputs land in build-fuzz/artifacts/. Exits non-zero when a
# target crashes or a check fails. Needs clang++ with libFuzzer (Debian: apt-get install clang).
set -euo pipefail

cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(options run archive)
out=build-fuzz
cxx="${CXX_FUZZ:-clang++}"
jobs="${FUZZ_BUILD_JOBS:-2}"

command -v "$cxx" >/dev/null || { echo "fuzz.sh: $cxx not found (apt-get install clang)" >&2; exit 2; }
case "$seconds" in ''|*[!0-9]*) echo "fuzz.sh: SECONDS must be a number" >&2; exit 2 ;; esac

# The version that CMake gives the program, from the project() line.
version="$(sed -n 's/^project(talvex VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
[ -n "$version" ] || { echo "fuzz.sh: no version in CMakeLists.txt" >&2; exit 2; }
flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer -fno-sanitize-recover=all -Isrc -Itests
       "-DTALVEX_VERSION=\"$version\"")
mkdir -p "$out/obj" "$out/artifacts"

# An object is rebuilt when it is missing or older than its source or any file it includes.
stale() {
  local object="$1" source="$2" dep
  [ -f "$object" ] && [ -f "$object.d" ] || return 0
  [ "$source" -nt "$object" ] && return 0
  for dep in $(sed -e 's/^[^:]*://' -e 's/\\$//' "$object.d"); do
    [ "$dep" -nt "$object" ] && return 0
  done
  return 1
}

export cxx
export flags_text="${flags[*]}"

sources=()
while IFS= read -r file; do sources+=("$file"); done < <(
  find src -name '*.cpp' ! -name '*_test.cpp' ! -path 'src/main.cpp' | sort
  echo tests/support/rig.cpp; echo tests/support/memory_file_system.cpp)

objects=()
todo=()
for source in "${sources[@]}"; do
  object="$out/obj/$(echo "${source%.cpp}" | tr '/' '_').o"
  objects+=("$object")
  if stale "$object" "$source"; then todo+=("$source $object"); fi
done
if [ ${#todo[@]} -gt 0 ]; then
  echo "== compiling ${#todo[@]} sources"
  printf '%s\n' "${todo[@]}" | xargs -P "$jobs" -L 1 bash -c \
    'read -r -a f <<< "$flags_text"; "$cxx" "${f[@]}" -fsanitize=fuzzer-no-link,address,undefined -MMD -MF "$1.d" -c "$0" -o "$1"'
fi

status=0
for target in "${targets[@]}"; do
  case "$target" in
    options) max_len=4096; dict=(-dict=tests/fuzz/talvex.dict) ;;
    run) max_len=16384; dict=(-dict=tests/fuzz/talvex.dict) ;;
    archive) max_len=65536; dict=() ;;
    *) echo "fuzz.sh: unknown target $target" >&2; exit 2 ;;
  esac
  binary="$out/${target}_fuzzer"
  main="tests/fuzz/${target}_fuzzer.cpp"
  main_object="$out/obj/fuzz_${target}.o"
  if stale "$main_object" "$main"; then
    echo "== compiling $main"
    "$cxx" "${flags[@]}" -fsanitize=fuzzer-no-link,address,undefined -MMD -MF "$main_object.d" \
      -c "$main" -o "$main_object"
  fi
  relink=0
  [ -f "$binary" ] || relink=1
  for object in "$main_object" "${objects[@]}"; do [ "$object" -nt "$binary" ] && relink=1; done
  if [ "$relink" = 1 ]; then
    echo "== linking $binary"
    "$cxx" "${flags[@]}" -fsanitize=fuzzer,address,undefined "$main_object" "${objects[@]}" -larchive -o "$binary"
  fi

  corpus="$out/corpus-$target"
  mkdir -p "$corpus"
  cp -n tests/fuzz/corpus/"$target"/* "$corpus"/ 2>/dev/null || true
  log="$out/$target.log"
  echo "== fuzzing $target for ${seconds}s (log: $log)"
  set +e
  "$binary" "$corpus" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
    -print_final_stats=1 "${dict[@]}" \
    -artifact_prefix="$out/artifacts/$target-" >"$log" 2>&1
  result=$?
  set -e
  grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)' "$log" || true
  if [ "$result" != 0 ]; then
    echo "== $target FAILED (status $result); the end of its log:"
    tail -n 40 "$log"
    status=1
  fi
done
exit "$status"
