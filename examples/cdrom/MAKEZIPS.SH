#!/bin/sh
# Makes the archives of the cdrom example in UTIL/, GAMES/ and TEXT/ from the texts below,
# with zip and bsdtar (Debian: zip, libarchive-tools).
set -eu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# archive FOLDER NAME MEMBER TEXT OPTIONS: a ZIP file NAME in FOLDER holding a small program
# file and MEMBER with TEXT (printf %b escapes), packed with the zip OPTIONS.
archive() {
  mkdir -p "$1" "$work/m"
  rm -f "$work/m/"*
  printf '%b' "$4" > "$work/m/$3"
  printf 'MZ program' > "$work/m/PROGRAM.EXE"
  out=$(pwd)/$1/$2
  rm -f "$out"
  # shellcheck disable=SC2086 # the options are words of their own
  (cd "$work/m" && zip -q $5 "$out" PROGRAM.EXE "$3")
}

archive UTIL fastcopy.zip FILE_ID.DIZ \
  'FASTCOPY 2.1 - copies files and whole\r\ndisks at full speed, verifies as it goes\r\n' -9
archive UTIL diskmap.zip file_id.diz \
  'DISKMAP v1.3\nShows where every file lies on the disk, draws a map of the free space, finds\nfragmented files and lists the biggest ones. Runs on any PC with DOS 3.3 or later;\nregistration brings a printed manual.\n' -0
archive UTIL zipview.zip README.TXT 'No FILE_ID.DIZ in this one\r\n' ''
archive GAMES tetris.zip FILE_ID.DIZ '\r\n   BLOCKS 4.0\r\nThe falling-blocks game in VGA colour\r\n' '-Z bzip2'
archive TEXT bbslist.zip File_Id.Diz \
  'BBS LIST 05/93 - 4,000 boards in North\r\nAmerica\r\n\032SAUCE00 record that is not text' ''

# A 7z archive, made by bsdtar.
mkdir -p GAMES "$work/c"
printf 'CHESS MASTER - plays at 12 levels, teaches\r\nthe openings\r\n' > "$work/c/FILE_ID.DIZ"
printf 'MZ program' > "$work/c/CHESS.EXE"
rm -f GAMES/chess.7z
bsdtar --format 7zip -cf GAMES/chess.7z -C "$work/c" CHESS.EXE FILE_ID.DIZ
