#!/bin/sh
# Makes the upload folder UPLOADS/ of the uploads example: ZIP files stored without
# compression or extra fields (zip -0 -X), so that their sizes are the same with any zip, and
# dated 03-05-24 noon in local time.
set -eu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p UPLOADS

# archive NAME MEMBER TEXT: a ZIP file NAME in UPLOADS holding a small program file and
# MEMBER with TEXT (printf %b escapes).
archive() {
  mkdir -p "$work/m"
  rm -f "$work/m/"*
  printf '%b' "$3" > "$work/m/$2"
  printf 'MZ program' > "$work/m/PROGRAM.EXE"
  out=$(pwd)/UPLOADS/$1
  rm -f "$out"
  (cd "$work/m" && zip -q -0 -X "$out" PROGRAM.EXE "$2")
}

archive newgame.zip FILE_ID.DIZ 'NEW GAME 1.0 - a maze game in 16 colours\r\n'
archive artpack.zip FILE_ID.ANS '\033[1;33mART PACK\033[0m\033[3C- ANSI screens\r\n'
archive oldtool.zip FILE_ID.DIZ 'OLD TOOL - listed in the master already\r\n'
archive nodesc.zip README.TXT 'No description member\r\n'
printf 'not an archive\r\n' > UPLOADS/notes.txt
printf 'a name with a blank\r\n' > "UPLOADS/bad name.zip"
touch -t 202403051200 UPLOADS/*
