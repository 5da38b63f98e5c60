#!/usr/bin/env bash
# Installs what building and testing TALVEX needs on a Debian machine, when it is missing.
# Run as root it installs; otherwise it prints the command to run.
set -euo pipefail

need=()
command -v g++ >/dev/null || need+=(g++)
command -v cmake >/dev/null || need+=(cmake)
command -v ninja >/dev/null || need+=(ninja-build)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
command -v tmux >/dev/null || need+=(tmux)
command -v zip >/dev/null || need+=(zip)
command -v unzip >/dev/null || need+=(unzip)
# The built-in FILE_ID.DIZ reader, and bsdtar for making 7z archives in its tests.
[ -f /usr/include/archive.h ] || need+=(libarchive-dev)
command -v bsdtar >/dev/null || need+=(libarchive-tools)
# SHA-256 (nettle) for the audit's same-content check.
[ -f /usr/include/nettle/sha2.h ] || need+=(nettle-dev)
command -v script >/dev/null || need+=(bsdutils)
command -v groff >/dev/null || need+=(groff-base)
command -v dpkg-deb >/dev/null || need+=(dpkg)
command -v man >/dev/null || need+=(man-db)
command -v readelf >/dev/null || need+=(binutils)
# The browser test of the HTML page: headless Chromium, driven from Python's standard library.
command -v chromium >/dev/null || need+=(chromium)
command -v python3 >/dev/null || need+=(python3)
# The fuzz targets: clang with libFuzzer.
command -v clang++ >/dev/null || need+=(clang)
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 ||
  need+=(libclang-rt-dev)
# Optional: the package test checks the Debian package with lintian where the distribution
# offers it, and does without.
want=()
command -v lintian >/dev/null || want+=(lintian)
# Slows chosen system calls of a run down in a file-area test, which is skipped without it.
command -v strace >/dev/null || want+=(strace)

# Optional packages a distribution lacks would make every run ask the package lists again: they
# are tried once on a machine, or again whenever something needed is installed anyway.
tried=/var/tmp/talvex-setup-optional-tried
if [ ${#need[@]} -eq 0 ] && [ -e "$tried" ]; then want=(); fi
if [ ${#need[@]} -eq 0 ] && [ ${#want[@]} -eq 0 ]; then exit 0; fi
if [ "$(id -u)" -ne 0 ]; then
  if [ ${#need[@]} -eq 0 ]; then exit 0; fi
  echo "Missing: ${need[*]}. Run as root: apt-get update && apt-get install -y ${need[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
if [ ${#need[@]} -gt 0 ]; then apt-get install -y -qq "${need[@]}" >/dev/null; fi
if [ ${#want[@]} -gt 0 ]; then
  apt-get install -y -qq "${want[@]}" >/dev/null ||
    echo "setup.sh: ${want[*]} not installed; the tests that use them are skipped" >&2
  touch "$tried"
fi
