#!/usr/bin/env bash
# Installs TALVEX from a build folder into a scratch prefix, builds the Debian package and lists
# it, and checks the manual page renders without warnings.
#   tests/package_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir="$1"
build_dir="$2"
scratch="$(mktemp -d /tmp/talvex-package-XXXXXX)"
trap 'rm -rf "$scratch"' EXIT

fail() { echo "package_test: $*" >&2; exit 1; }

# The manual page: no warnings from groff.
warnings="$(groff -ww -z -man "$source_dir/doc/talvex.1" 2>&1)"
[ -z "$warnings" ] || fail "groff warns: $warnings"

# Installed files under the prefix.
cmake --install "$build_dir" --prefix "$scratch/root" >/dev/null
for file in bin/talvex share/man/man1/talvex.1 share/doc/talvex/examples/GETDIZ.BAT \
            share/doc/talvex/examples/nightly/TALVEX.CFG share/doc/talvex/README.md; do
  [ -f "$scratch/root/$file" ] || fail "not installed: $file"
done
[ -x "$scratch/root/share/doc/talvex/examples/GETDIZ.BAT" ] || fail "GETDIZ.BAT is not executable"
"$scratch/root/bin/talvex" --version | grep -q '^TALVEX ver 1.0' || fail "installed program does not run"

# The Debian package, named talvex_<version>_<arch>.deb, with the same files under /usr.
(cd "$scratch" && cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$scratch/pkg" >/dev/null)
deb="$(ls "$scratch"/pkg/talvex_*_*.deb)" || fail "no package built"
[[ "$(basename "$deb")" =~ ^talvex_[0-9.]+_[a-z0-9]+\.deb$ ]] || fail "package name $(basename "$deb")"
contents="$(dpkg-deb -c "$deb")"
for file in ./usr/bin/talvex ./usr/share/man/man1/talvex.1 ./usr/share/doc/talvex/examples/GETDIZ.BAT; do
  grep -q " $file\$" <<<"$contents" || fail "not in the package: $file"
done
echo "package_test: $(basename "$deb") holds $(wc -l <<<"$contents") entries"
