#!/bin/sh
# GETDIZ.BAT for TALVEX on Linux and other POSIX systems.
#
# TALVEX runs this file for every ZIP file entry of a start directory when /STARTUSEDIZ is
# set, with the archive's path as its one argument, in the folder where TALVEX runs. It must
# leave the archive's description in FILE_ID.DIZ in that folder, or no FILE_ID.DIZ at all.
#
# This one takes FILE_ID.DIZ (in any letter case) from the top level of the archive with
# unzip (the first member of that name, and no link): at most its first 1 MiB, with every
# line feed that follows no carriage return made a carriage return and line feed (so Unix
# text wraps as DOS text does). /BUILTINDIZ gives the same text without this file. To use another archiver, replace the two unzip calls: one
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

# The first member of that name, from unzip's listing (mode, version, system, size, type,
# method, date, time, name: a name with blanks gives more fields and is no FILE_ID.DIZ).
first=$(unzip -Z -s "$archive" 2>/dev/null |
  awk 'NF == 9 && tolower($9) == "file_id.diz" { print $1, $4, $9; exit }')
[ -n "$first" ] || exit 0
read -r mode size member <<EOF
$first
EOF
# A link is no description: unzip would give the path it points to.
case $mode in
  l*) exit 0 ;;
esac
# unzip writes every member of the name; the first one's size ends the first one's text.
[ "$size" -le 1048576 ] 2>/dev/null || size=1048576
# Written into a new file of its own, then moved into place: an archive that unpacks to
# gigabytes writes 1 MiB here.
temp=$(mktemp FILE_ID.DIZ.XXXXXX) || exit 0
unzip -p -- "$archive" "$member" 2>/dev/null | head -c "$size" |
  perl -pe 's/(?<!\r)\n/\r\n/g' > "$temp" &&
  mv -f -- "$temp" FILE_ID.DIZ
rm -f -- "$temp"
