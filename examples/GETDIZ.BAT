#!/bin/sh
# GETDIZ.BAT for TALVEX on Linux and other POSIX systems.
#
# TALVEX runs this file for every ZIP file entry of a start directory when /STARTUSEDIZ is
# set, with the archive's path as its one argument, in the folder where TALVEX runs. It must
# leave the archive's description in FILE_ID.DIZ in that folder, or no FILE_ID.DIZ at all.
#
# This one takes FILE_ID.DIZ (in any letter case) from the top level of the archive with
# unzip: at most its first 1 MiB, with every line feed that follows no carriage return made
# a carriage return and line feed (so Unix text wraps as DOS text does). /BUILTINDIZ gives
# the same text without this file. To use another archiver, replace the two unzip calls: one
# lists the archive's members, one writes a member to standard output.
set -u
LC_ALL=C
export LC_ALL

# An old description must never be taken for this archive's. Whatever it is (a dangling link
# too), it goes: nothing is ever written through a name an archive may have planted.
for old in [Ff][Ii][Ll][Ee]_[Ii][Dd].[Dd][Ii][Zz]; do
  rm -f -- "$old"
done

archive=${1-}
[ -n "$archive" ] || exit 0
# A name that begins with "-" must not be read as an option.
case $archive in
  -*) archive=./$archive ;;
esac

member=$(unzip -Z1 "$archive" 2>/dev/null | grep -i -x -m 1 'file_id\.diz')
[ -n "$member" ] || exit 0
# Written into a new file of its own, then moved into place: an archive that unpacks to
# gigabytes writes 1 MiB here.
temp=$(mktemp FILE_ID.DIZ.XXXXXX) || exit 0
unzip -p -- "$archive" "$member" 2>/dev/null | head -c 1048576 |
  perl -pe 's/(?<!\r)\n/\r\n/g' > "$temp" &&
  mv -f -- "$temp" FILE_ID.DIZ
rm -f -- "$temp"
