#!/bin/sh
# GETDIZ.BAT for TALVEX on Linux and other POSIX systems.
#
# TALVEX runs this file for every ZIP file entry of a start directory when /STARTUSEDIZ is
# set, with the archive's path as its one argument, in the folder where TALVEX runs. It must
# leave the archive's description in FILE_ID.DIZ in that folder, or no FILE_ID.DIZ at all.
#
# This one takes FILE_ID.DIZ (in any letter case) from the top level of the archive with
# unzip. To use another archiver, replace the two unzip calls: one lists the archive's
# members, one writes a member to standard output.
set -u
LC_ALL=C
export LC_ALL

# An old description must never be taken for this archive's.
for old in [Ff][Ii][Ll][Ee]_[Ii][Dd].[Dd][Ii][Zz]; do
  [ -e "$old" ] && rm -f -- "$old"
done

archive=${1-}
[ -n "$archive" ] || exit 0
# A name that begins with "-" must not be read as an option.
case $archive in
  -*) archive=./$archive ;;
esac

member=$(unzip -Z1 "$archive" 2>/dev/null | grep -i -x -m 1 'file_id\.diz')
[ -n "$member" ] || exit 0
unzip -p -- "$archive" "$member" > FILE_ID.DIZ 2>/dev/null || rm -f -- FILE_ID.DIZ
