/*
 * Holds the two texts the tool prints for --help and --version. UsageText returns a single raw
 * string literal, so the quotes and slashes in the option lines stand as written, without escapes.
 * VersionText joins the version macro and BannerLine, which the run_driver.h include supplies. The
 * usage test reads UsageText line by line, so its layout rules are checked at build time.
 */
#include "run/usage.h"

#include "run/run_driver.h"

// The help is laid out by hand with spaces. Each option starts at column 3, its explanation at
// column 25, and its default in parentheses at the right. The command forms explain themselves
// from column 37. UsageTest fails on any line over 80 characters, on any tab, and on 20 lines or
// fewer. An added or longer option must therefore be wrapped onto continuation lines that are
// indented to the same column.
std::string UsageText() {
  // The text starts right after the opening parenthesis, so the first line is the Usage line. The
  // closing delimiter stands on its own line, so the text ends with a newline. The text must never
  // contain a closing parenthesis directly followed by a double quote, because that ends the
  // literal early; such text would need a custom delimiter.
  return R"(Usage: talvex [CONFIG-FILE] [OPTIONS...]
       talvex --check [CONFIG-FILE] [OPTIONS...]
                                   read the configuration as a run would, write
                                   nothing, and print a line for each finding
                                   (unknown keywords, lines after the last /RUN,
                                   missing files, record lengths, columns) and a
                                   sample of each start directory
       talvex --audit [CONFIG-FILE] [OPTIONS...]
                                   for each run with /SCANDIR=, compare its
                                   target (MERGETO, else NEWDIR) with the
                                   folder: missing, unlisted and resized files,
                                   names listed in two areas, equal contents
       talvex --help | -h | /?     this text
       talvex --version            the version and the banner line

Rebuilds file directories: reads a start directory in any fixed-column layout,
brings its entries into the EKD layout, merges them into a MERGETO directory in
date or name order and writes a new directory. CONFIG-FILE (default TALVEX.CFG;
a first word beginning with "/" is an option unless it names an existing file)
holds one or more runs of option lines, each run ended by a line /RUN; options
on the command line apply from the first run. Lines beginning with "*" are
comments. Keywords may stand anywhere on a line, in any case.

  /STARTDIR=name        start directory                          (CDMASTER.DIR)
  /MERGETO=name         target directory to merge into           (none)
  /NEWDIR=name          new directory to write                   (MASTER.DIR)
  /NEWLEN=n             record length of the new directory, at least 76
                        (the length of the target's first line); needed to
                        start a new directory, without a target or from an
                        empty one
  /STARTNAMEAT=n        column of the name in the start lines    (1)
  /STARTSIZEAT=n        column of the size                       (15)
  /STARTDATEAT=n        column of the date                       (24)
  /STARTDESCAT=n        column of the description                (34)
                        (a column of 0 switches that field off)
  /CONVERTFIELDS        convert the start lines into the EKD columns
                        (on when a column moves)
  /STARTISEKD           the start directory is in the EKD layout
                        (keep its category codes)
  /NOEXTENDED           no line of the start directory is an extended line
  /DROPCOMMENTS         leave the start directory's comment lines out
  /EXTENDEDBEFORENAME   extended lines stand above their entry in the start
  /EXTENDEDAFTERNAME    extended lines stand below their entry (default)
  /COMBINEEXTENDED      fold extended lines into the entry line
  /TARGETSORTEDBYDATE   merge in date order (default; a target's header decides)
  /TARGETSORTEDBYNAME   merge in name order
  /CENTURY=YY           date order: two-digit years from YY on are 19YY, below
                        20YY                                     (as written)
  /STARTUSEDIZ          descriptions of ZIP files from their FILE_ID.DIZ, taken
                        out by GETDIZ.BAT
  /BUILTINDIZ           with /STARTUSEDIZ: read FILE_ID.DIZ (its first 1 MiB)
                        out of ZIP and 7Z files in the program; GETDIZ.BAT
                        only for ZIP files the program cannot read
  /ADDDATE=MM-DD-YY     date for every new entry, TODAY for today's  (none)
  /ADDDESC=text         description for every new entry          (none)
  /ADDCAT=XYZ           category code for every new entry        (none; UNC)
  /REPLACECAT=OLDNEW    replace category code OLD by NEW; a shorter value starts
                        a block of OLDNEW lines ended by a line beginning END
  /HEADER=text          header line at the top of the new directory  (none)
  /TITLE=text           title shown before the run's settings    (none)
  /REPORT=name          append a report of each run to this file: counts,
                        every entry left out, keys out of order, uploads
                        merged twice, archives without a description
                        (none; the name keeps its letter case)
  /SCANDIR=folder       take the start entries from the files of this folder
                        (not its sub-folders) instead of STARTDIR: name, size,
                        date, and the description by /STARTUSEDIZ or /ADDDESC=;
                        a file the target lists already is left out
  /SCANMASK=*.ZIP,*.7Z  only the files matching one of these masks (all)
  /SCANDATE=NEWEST      a scanned archive's date is its newest member's
                        (the file's modification time)
  /UPDATECHANGED        a scanned file listed with another size replaces its
                        entry
  /DROPMISSING          leave out target entries whose file is not in the
                        scanned folder (refused when the folder is empty or
                        more than half of the entries would go)
  /NEWONLY              leave out start entries whose name the target lists
  /STARTFORMAT=form     the start directory's layout: FIXED (the columns
                        above), FILESBBS (FILES.BBS: name, optional [counter],
                        size and date, description; continuation lines led by
                        blanks or a tab, optionally "|", "+" or ">") or
                        DESCRIPTION (DESCRIPT.ION); sizes and dates that a
                        listing lacks come from the files beside it   (FIXED)
  /EXPORT=FORMAT:name   also write the new directory as FILESBBS, DESCRIPTION,
                        JSON (JSON Lines) or HTML (one page with a filter box);
                        several may stand in a run; each run names its own
  /NEWFILES=name        write a list of the entries of the last /NEWDAYS= days,
                        newest first, with a count and total bytes    (none)
  /NEWDAYS=n            days before today that count as new          (7)
  /ALLFILES=name        one list of all runs' entries, an area per run titled
                        by its /TITLE= or its new directory, with totals;
                        written when every run ended normally; with it an
                        /EXPORT=HTML: page holds all areas            (none)
  /BATCH                run without asking for confirmation
  /SHARING              open the input files in shared mode
  /RUN                  ends the options of one run

Exit status: 0 done, 1 file failure, 2 record length refused, 3 aborted by the
reply A, 4 configuration file missing, 5 --check or --audit found something,
64 unknown option.
)";
}

// Starting from a std::string lets each + append the next piece. The result is two newline-ended
// lines: "talvex " and the version, then the banner.
std::string VersionText() {
  return std::string("talvex ") + TALVEX_VERSION + "\n" + BannerLine + "\n";
}
