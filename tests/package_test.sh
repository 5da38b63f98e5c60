#!/usr/bin/env bash
# Installs TALVEX from a build folder into a scratch prefix, builds the Debian package and
# checks both as a Debian user or packager would: the manual page renders without warnings and
# is installed gzip-compressed without a name or time stamp, the binary in the package is
# stripped, the copyright file is in the machine-readable format, no dot-file is shipped, and
# lintian (where installed) finds no error.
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

# A file compressed as gzip -9n: maximum compression flag, no file name, no time stamp.
check_gzip_9n() {
  local header
  header="$(od -An -tx1 -N10 "$1" | tr -d ' \n')"
  [ "${header:0:4}" = 1f8b ] || fail "$2 is not gzip-compressed"
  (( (16#${header:6:2} & 8) == 0 )) || fail "$2 keeps the file name (gzip without -n)"
  [ "${header:8:8}" = 00000000 ] || fail "$2 keeps a time stamp (gzip without -n)"
  [ "${header:16:2}" = 02 ] || fail "$2 is not compressed with -9"
}

# Installed files under the prefix.
root="$scratch/root"
cmake --install "$build_dir" --prefix "$root" >/dev/null
for file in bin/talvex share/man/man1/talvex.1.gz share/doc/talvex/examples/GETDIZ.BAT \
            share/doc/talvex/examples/nightly/TALVEX.CFG share/doc/talvex/README.md \
            share/doc/talvex/copyright share/doc/talvex/changelog.gz; do
  [ -f "$root/$file" ] || fail "not installed: $file"
done
[ ! -e "$root/share/man/man1/talvex.1" ] || fail "the manual page is installed uncompressed"
[ -x "$root/share/doc/talvex/examples/GETDIZ.BAT" ] || fail "GETDIZ.BAT is not executable"
check_gzip_9n "$root/share/man/man1/talvex.1.gz" "the manual page"
check_gzip_9n "$root/share/doc/talvex/changelog.gz" "the changelog"
cmp -s <(gzip -dc "$root/share/man/man1/talvex.1.gz") "$source_dir/doc/talvex.1" ||
  fail "the installed manual page is not doc/talvex.1"

# The installed program runs and names its version first.
version="$("$root/bin/talvex" --version)" || fail "installed program ends with status $?"
[[ "$(head -n 1 <<<"$version")" =~ ^talvex\ [0-9]+\.[0-9]+\.[0-9]+$ ]] ||
  fail "installed program's --version begins: $(head -n 1 <<<"$version")"

# man reads the installed page and shows its sections, FILES among them.
page="$(MANWIDTH=80 MANPAGER=cat PAGER=cat man -l "$root/share/man/man1/talvex.1.gz" 2>&1)" ||
  fail "man -l failed: $page"
for section in NAME SYNOPSIS INSTALLATION FILES "EXIT STATUS"; do
  grep -q "^$section\$" <<<"$page" || fail "man -l shows no $section section"
done

# The copyright file in Debian's machine-readable format, with the MIT (Expat) grant.
copyright="$root/share/doc/talvex/copyright"
[ "$(head -n 1 "$copyright")" = \
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "copyright file lacks the Format line"
grep -q '^Copyright: .*The TALVEX authors$' "$copyright" || fail "copyright file names no holder"
grep -q '^License: Expat$' "$copyright" || fail "copyright file names no licence"
grep -q '^ Permission is hereby granted' "$copyright" || fail "copyright file lacks the grant"

# The Debian package, named talvex_<version>_<arch>.deb, with the same files under /usr.
(cd "$scratch" && cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$scratch/pkg" >/dev/null 2>&1) ||
  fail "cpack failed"
deb="$(ls "$scratch"/pkg/talvex_*_*.deb)" || fail "no package built"
[[ "$(basename "$deb")" =~ ^talvex_[0-9.]+_[a-z0-9]+\.deb$ ]] || fail "package name $(basename "$deb")"
contents="$(dpkg-deb -c "$deb")"
for file in ./usr/bin/talvex ./usr/share/man/man1/talvex.1.gz ./usr/share/doc/talvex/copyright \
            ./usr/share/doc/talvex/changelog.gz ./usr/share/doc/talvex/examples/GETDIZ.BAT; do
  grep -q " $file\$" <<<"$contents" || fail "not in the package: $file"
done
dot_files="$(awk '{print $NF}' <<<"$contents" | grep '/\.[^/]' || true)"
[ -z "$dot_files" ] || fail "dot-files in the package: $dot_files"

# The binary in the package is stripped: no symbol table left.
dpkg-deb -x "$deb" "$scratch/unpacked"
if readelf -S "$scratch/unpacked/usr/bin/talvex" | grep -q '\.symtab'; then
  fail "the packaged binary is not stripped"
fi
"$scratch/unpacked/usr/bin/talvex" --help >/dev/null || fail "the packaged binary does not run"

# libarchive is loaded when an archive is first read, not at the start: the binary does not
# name it, and the package depends on it all the same.
if readelf -d "$scratch/unpacked/usr/bin/talvex" | grep -q 'NEEDED.*libarchive'; then
  fail "the binary loads libarchive at its start"
fi
[[ "$(dpkg-deb -f "$deb" Depends)" =~ (^|, )libarchive[0-9] ]] ||
  fail "the package does not depend on libarchive: $(dpkg-deb -f "$deb" Depends)"

# The control data: a real maintainer address and a description beyond its first line.
maintainer="$(dpkg-deb -f "$deb" Maintainer)"
[[ "$maintainer" =~ ^[^\<]+\ \<[^@\>]+@[^@\>]+\.[a-z]+\>$ ]] || fail "maintainer $maintainer"
[[ "$maintainer" != *@localhost* ]] || fail "maintainer address on localhost"
[ "$(dpkg-deb -f "$deb" Description | wc -l)" -ge 3 ] || fail "the description is one line"

if command -v lintian >/dev/null; then
  # As root lintian says so on standard error; that is not a finding.
  findings="$(lintian "$deb" 2>/dev/null)" || fail "lintian reports errors: $findings"
  [ -z "$findings" ] || echo "package_test: lintian: $findings"
else
  echo "package_test: lintian is not installed; its check was skipped"
fi
echo "package_test: $(basename "$deb") holds $(wc -l <<<"$contents") entries"
