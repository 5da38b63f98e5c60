#!/usr/bin/env bash
# Builds TALVEX and runs it on the shipped example in a scratch folder: the upload listing is
# converted into the EKD layout and merged into the master directory.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVEX_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" >/dev/null
rm -rf scratch/demo && mkdir -p scratch && cp -r examples/demo scratch/demo
cp examples/GETDIZ.BAT scratch/demo/
cd scratch/demo
status=0
../../build/talvex TALVEX.CFG </dev/null || status=$?
echo
echo "Exit status $status. The new directory is $(pwd)/NEWMAST.DIR; its first lines:"
head -n 20 NEWMAST.DIR | tr -d '\r'
exit "$status"
