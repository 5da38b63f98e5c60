#!/usr/bin/env bash
# Builds TALVEX and its tests with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The build and its tests as CMakePresets.json states them (preset "test", in build-test/).
cmake --preset test >/dev/null
cmake --build --preset test -j"$(nproc)"
ctest --preset test -j"$(nproc)"
