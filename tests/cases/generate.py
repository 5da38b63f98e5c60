#!/usr/bin/env python3
"""Writes the end-to-end case folders under tests/cases.

Every expected line is written out from the file-format rules by hand-sized helpers:
fitting a text to a record, writing a field at a column, the EKD column layout. Nothing
here runs or copies the program.
"""
import os
import re
import shutil
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CASES = os.path.join(ROOT, "tests", "cases")

# ---------------------------------------------------------------- record helpers


def fit(text, length):
    """Cut or blank-fill to `length`."""
    return text[:length] if len(text) >= length else text + " " * (length - len(text))


def put(record, col, text):
    """Overwrite `text` into `record` from column `col`; what runs past the end is cut."""
    chars = list(record)
    for i, ch in enumerate(text):
        pos = col - 1 + i
        if 0 <= pos < len(chars):
            chars[pos] = ch
    return "".join(chars)


def rec(text, length=76, cat=None):
    """A record of `length` with `cat` in the three category columns."""
    r = fit(text, length)
    if cat is not None:
        r = put(r, length - 2, cat)
    return r


def ekd(name="", size="", date="", desc="", cat=None, length=76):
    """An EKD entry line: name 1-13, size ending in 21, date 24-31, desc from 34, cat last 3."""
    r = " " * length
    r = put(r, 1, name[:13])
    if size:
        r = put(r, 22 - len(size), size)
    r = put(r, 24, date)
    r = put(r, 34, desc)
    if cat is not None:
        r = put(r, length - 2, cat)
    return r


def short(name="", size="", date="", desc=""):
    """A start line in the EKD columns, ending with its last field (no category code)."""
    return ekd(name, size, date, desc, None, 200).rstrip(" ")


def target_copy(line, length=76):
    """A target line as the merge copies it: its last three characters go to the category
    columns of the run's record length, the rest is cut or blank-filled."""
    cat = line[-3:]
    body = line[:-3] + " " * len(cat)
    return put(fit(body, length), length - 2, cat)


EXT_MARK = "  ."


def crlf(lines):
    return "".join(line + "\r\n" for line in lines)


# ---------------------------------------------------------------- transcript helpers

# The second banner line is the program's own wording (no rule fixes it).
BANNER = ("TALVEX ver 1.0 12-29-93  An ORVA Utility to Reformat/Merge Directories\n"
          "Brings file directories into the EKD layout and merges them by date or by name\n\n")


def signed(n):
    return ("-" if n < 0 else " ") + str(abs(n)) + " "


def config_line(name):
    return "Config file..... " + name + " \n"


def yes(flag):
    return "Yes" if flag else "No"


def summary(convert=False, name_at=1, size_at=15, date_at=24, desc_at=34, start_ekd=False,
            ext="After name", diz=False, addcat="", adddate="", adddesc="", subcat=False,
            by_date=True, combine=False, start="CDMASTER.DIR", merge="", new="MASTER.DIR",
            linelen=76, header="", batch=True, reply="", century=None, drop=False,
            listing=None):
    rows = [
        "Convert fields.. " + yes(convert),
        "Name begins col " + signed(name_at),
        "Size begins col " + signed(size_at),
        "Date begins col " + signed(date_at),
        "Desc begins col " + signed(desc_at),
        "Start dir format " + ("EKD" if start_ekd else "Non-EKD"),
    ] + ([] if listing is None else ["Start listing... " + listing]) + [
        "Extended descriptions in start " + ext,
        "Use DIZ for desc " + yes(diz),
        "Adding cat code. " + (addcat or "<none>"),
        "Adding date .... " + (adddate or "<none>"),
        "Adding desc .... " + (adddesc or "<none>"),
        "Sub cat codes... " + yes(subcat),
        "Files sorted by. " + ("Date" if by_date else "Name"),
    ] + ([] if century is None
         else ["Century......... YY >= %02d is 19YY, below 20YY" % century]) + (
        ["Drop comments... Yes"] if drop else []) + [
        "Combine Extended " + yes(combine),
        "Starting dir.... " + start + "  ",
        "Merging into.... " + (merge + "  " if merge else "<none>"),
        "New dir......... " + new + "  ",
        "Length new dir.." + signed(linelen),
        "Header.......... " + (header or "<none>"),
        "",
    ]
    confirm = ("A to abort, anything else runs (run batch)" if batch
               else "A to abort, anything else runs? " + reply)
    return "".join(row + "\n" for row in rows) + confirm + "\n"


def titles(*texts):
    """Every title text on a line of its own, then one empty line."""
    return "".join(t + "\n" for t in texts) + "\n"


def excluded(bad_names=0, bad_sizes=0):
    out = ""
    if bad_names > 0:
        out += signed(bad_names) + " lines excluded because of invalid chars in names\n"
    if bad_sizes > 0:
        out += signed(bad_sizes) + " lines excluded because of invalid file size/extensions\n"
    return out


def project_version():
    """The version the build gives the program: the project's version in CMakeLists.txt."""
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="latin-1") as f:
        return re.search(r"project\(talvex VERSION ([0-9.]+)", f.read()).group(1)


def usage_text():
    """The help text is the program's own wording (no rule fixes it): it is kept as written in
    the help_long case, which is edited by hand when the text changes, and the other help cases
    must print the same."""
    with open(os.path.join(CASES, "help_long", "stdout"), "rb") as f:
        return f.read().decode("latin-1")


# ---------------------------------------------------------------- cases

cases = {}


def case(name, status, args=(), files=None, expected=None, stdout="", stderr="", stdin=None,
         executable=()):
    """`executable`: paths that have the execute bit, in in/ and in expected/."""
    assert re.fullmatch(r"[a-z0-9_]+", name), name
    assert name not in cases, name
    cases[name] = dict(args=list(args), files=files or {}, expected=expected or {},
                       stdout=stdout, stderr=stderr, status=status, stdin=stdin,
                       executable=set(executable))


def unchanged(files, **changes):
    """The input files, with the new or changed files of a run."""
    result = dict(files)
    result.update(changes)
    return result


# An earlier new directory that every abort must leave as it was.
EARLIER = crlf([ekd("OLDFILE.ZIP", "9,999", "11-11-93", "Earlier master entry", "GAM"),
                " Earlier extended line \xff with byte 255" + " " * 35 + "  ."])

# Two plain start entries in the EKD columns.
S_README = short("README.TXT", "12,345", "12-29-93", "Read this first")
S_GAME = short("GAME.ZIP", "1,024", "01-05-94", "A small game")

# ---- command line forms

files = {"TALVEX.CFG": crlf(["/NEWLEN=76 /BATCH"]),
         "CDMASTER.DIR": crlf([S_README, S_GAME])}
case("cli_no_arguments", 0, [], files,
     unchanged(files, **{"MASTER.DIR": crlf([rec(S_README, 76, "UNC"),
                                             rec(S_GAME, 76, "UNC")])}),
     BANNER + config_line("TALVEX.CFG") + summary())

# The first word names the configuration; TALVEX.CFG would send the run elsewhere.
files = {"MY.CFG": crlf(["/NEWLEN=76 /NEWDIR=MY.DIR"]),
         "TALVEX.CFG": crlf(["/NEWLEN=76 /BATCH /NEWDIR=WRONG.DIR"]),
         "CDMASTER.DIR": crlf([S_README])}
case("cli_config_name_and_batch", 0, ["MY.CFG", "/BATCH"], files,
     unchanged(files, **{"MY.DIR": crlf([rec(S_README, 76, "UNC")])}),
     BANNER + config_line("MY.CFG") + summary(new="MY.DIR"))

# A first word that begins with "/" is an option: TALVEX.CFG is read, the options apply.
files = {"TALVEX.CFG": crlf(["/STARTDIR=UP.DIR"]), "UP.DIR": crlf([S_GAME])}
case("cli_first_word_is_option", 0, ["/BATCH", "/NEWLEN=80"], files,
     unchanged(files, **{"MASTER.DIR": crlf([rec(S_GAME, 80, "UNC")])}),
     BANNER + config_line("TALVEX.CFG") + summary(start="UP.DIR", linelen=80))

# Names are upper-cased by the configuration and matched on disk without regard to case;
# the new directory replaces the existing file of the matched name.
files = {"Setup.Cfg": crlf(["/startdir=uploads.dir /newlen=76"]),
         "uploads.dir": crlf([S_README]),
         "master.dir": EARLIER}
case("cli_lower_case_names", 0, ["setup.cfg", "/batch"], files,
     unchanged(files, **{"master.dir": crlf([rec(S_README, 76, "UNC")])}),
     BANNER + config_line("SETUP.CFG") + summary(start="UPLOADS.DIR"))

# A backslash separates folders.
files = {"TALVEX.CFG": crlf(["/STARTDIR=SUB\\START.DIR /NEWDIR=OUT\\NEW.DIR /NEWLEN=76 /BATCH"]),
         "SUB/START.DIR": crlf([S_GAME]),
         "OUT/NEW.DIR": EARLIER}
case("cli_backslash_paths", 0, [], files,
     unchanged(files, **{"OUT/NEW.DIR": crlf([rec(S_GAME, 76, "UNC")])}),
     BANNER + config_line("TALVEX.CFG") + summary(start="SUB\\START.DIR", new="OUT\\NEW.DIR"))

# Help and version: nothing is run, so the folder stays as it was.
files = {"TALVEX.CFG": crlf(["/NEWLEN=76 /BATCH"]), "CDMASTER.DIR": crlf([S_README])}
for name, word in (("help_long", "--help"), ("help_short", "-h"),
                   ("help_slash_question", "/?")):
    case(name, 0, [word], files, files, usage_text())
case("version", 0, ["--version"], files, files,
     "talvex " + project_version() + "\n"
     "TALVEX ver 1.0 12-29-93  An ORVA Utility to Reformat/Merge Directories\n")

# A mistyped option is a usage error, one line on standard error; nothing is read or written.
case("cli_unknown_option", 64, ["--bogus"], files, files,
     "", "talvex: unknown option --bogus (see talvex --help)\n")
case("cli_help_with_more_words", 64, ["--help", "extra"], files, files,
     "", "talvex: --help takes no further words (see talvex --help)\n")

# A configuration file whose name begins with "--" is still the configuration file.
odd = {"--odd.cfg": crlf(["/NEWLEN=76 /BATCH /NEWDIR=ODD.DIR"]), "CDMASTER.DIR": crlf([S_README])}
case("cli_double_dash_config_file", 0, ["--odd.cfg"], odd,
     unchanged(odd, **{"ODD.DIR": crlf([rec(S_README, 76, "UNC")])}),
     BANNER + config_line("--ODD.CFG") + summary(new="ODD.DIR"))

# --check reads the configuration as a run would and writes nothing: the folder stays as it
# was. A clean configuration: only the sample lines and the closing line.
files = {"NIGHTLY.CFG": crlf(["/STARTDIR=UP.LST /NEWDIR=NEW.DIR /NEWLEN=76 /BATCH", "/RUN"]),
         "UP.LST": crlf([S_README, S_GAME])}
case("check_clean_configuration", 0, ["--check", "nightly.cfg"], files, files,
     'NIGHTLY.CFG:2: run 1: sample UP.LST:1: name "README.TXT" size "12,345" date "12-29-93"'
     ': valid\n'
     'NIGHTLY.CFG:2: run 1: sample UP.LST:2: name "GAME.ZIP" size "1,024" date "01-05-94"'
     ': valid\n'
     "NIGHTLY.CFG: 1 runs checked, 0 findings\n")

# A misspelt keyword, an option line after the last /RUN (a second run of the same uploads;
# the empty line before it sets nothing) and an option given on the command line that is no
# keyword.
files = {"NIGHTLY.CFG": crlf(["/STARTDIR=UP.LST /NEWDIR=NEW.DIR /NEWLEN=76 /BATCH",
                              "/STARTDATAT=24", "/RUN", "", "/BATCH"]),
         "UP.LST": crlf([S_GAME])}
sample = ('run %d: sample UP.LST:1: name "GAME.ZIP" size "1,024" date "01-05-94": valid\n')
case("check_finds_typo_and_second_run", 5, ["--check", "nightly.cfg", "/bacth"], files, files,
     "command line: /BACTH is no keyword (nearest: /BATCH)\n"
     "NIGHTLY.CFG:2: /STARTDATAT= is no keyword (nearest: /STARTDATEAT=)\n"
     "NIGHTLY.CFG:3: " + sample % 1
     + "NIGHTLY.CFG:5: " + sample % 2
     + "NIGHTLY.CFG:4: line after the last /RUN: one more run follows with the settings carried"
     " over, which merges the same start directory again (end the file with /RUN)\n"
     "NIGHTLY.CFG: 2 runs checked, 3 findings\n")

# Each part of a path is matched on disk without regard to case; a new file in a matched
# folder keeps the name as written.
files = {"TALVEX.CFG": crlf(["/STARTDIR=INCOMING\\WEEK1\\FILES.LST /NEWDIR=ARCHIVE\\NEW.DIR"
                             " /NEWLEN=76 /BATCH"]),
         "Incoming/week1/Files.lst": crlf([S_GAME]),
         "archive/README.TXT": crlf(["Archived directories"])}
case("names_case_matched_in_each_folder", 0, [], files,
     unchanged(files, **{"archive/NEW.DIR": crlf([rec(S_GAME, 76, "UNC")])}),
     BANNER + config_line("TALVEX.CFG")
     + summary(start="INCOMING\\WEEK1\\FILES.LST", new="ARCHIVE\\NEW.DIR"))

# The new directory takes the place of the earlier file and keeps its permission bits.
files = {"TALVEX.CFG": crlf(["/NEWLEN=76 /BATCH"]), "CDMASTER.DIR": crlf([S_README]),
         "MASTER.DIR": EARLIER}
case("new_directory_keeps_permission_bits", 0, [], files,
     unchanged(files, **{"MASTER.DIR": crlf([rec(S_README, 76, "UNC")])}),
     BANNER + config_line("TALVEX.CFG") + summary(), executable={"MASTER.DIR"})

# ---- runs

S_ALPHA = short("ALPHA.ZIP", "100", "12-01-93", "First file")
S_BETA = short("BETA.ZIP", "200", "12-02-93", "Second file")
files = {"RUNS.CFG": crlf(["/STARTDIR=A.DIR /NEWDIR=ONE.DIR /NEWLEN=76 /BATCH",
                           "/TITLE=First batch",
                           "/RUN",
                           "* the second run keeps the length and the batch mode",
                           "/STARTDIR=B.DIR /NEWDIR=TWO.DIR",
                           "/ADDCAT=NEW",
                           "/TITLE=Second batch",
                           "/RUN"]),
         "A.DIR": crlf([S_ALPHA]), "B.DIR": crlf([S_BETA])}
case("runs_inherit_settings", 0, ["RUNS.CFG"], files,
     unchanged(files, **{"ONE.DIR": crlf([rec(S_ALPHA, 76, "UNC")]),
                         "TWO.DIR": crlf([rec(S_BETA, 76, "NEW")])}),
     BANNER
     + config_line("RUNS.CFG") + titles("First batch")
     + summary(start="A.DIR", new="ONE.DIR")
     + config_line("RUNS.CFG") + titles("First batch", "Second batch")
     + summary(start="B.DIR", new="TWO.DIR", addcat="NEW"))

# Only a comment, an empty line and a line of blanks behind the last /RUN: they set nothing,
# so no further run is made. (Taken literally, the rules make one more run with the settings
# unchanged: the summary twice and S.DIR merged a second time, a duplicate of every entry
# when the run merges into its own master.)
files = {"TALVEX.CFG": crlf(["/STARTDIR=S.DIR /NEWDIR=N.DIR /NEWLEN=76 /BATCH",
                             "/RUN",
                             "* nothing but comments from here",
                             "",
                             "   "]),
         "S.DIR": crlf([S_ALPHA])}
run = config_line("TALVEX.CFG") + summary(start="S.DIR", new="N.DIR")
case("runs_trailing_comments_make_no_further_run", 0, [], files,
     unchanged(files, **{"N.DIR": crlf([rec(S_ALPHA, 76, "UNC")])}),
     BANNER + run)

# A moved column switches the conversion on for good: the second run, back at the default
# columns, still converts (and so excludes the bad size).
S_NEWGAME = put(put(put(put(" " * 44, 1, "NEWGAME.ZIP"), 15, "2,048"), 24, "12-30-93"),
                35, "A new game")
S_MEGA = short("GOOD.ZIP", "1.5M", "12-02-93", "Size in megabytes")
S_OK = short("OK.TXT", "512", "12-03-93", "Plain text")
files = {"TALVEX.CFG": crlf(["/STARTDIR=ONE.LST /NEWDIR=ONE.DIR /NEWLEN=76 /BATCH"
                             " /STARTDESCAT=35",
                             "/RUN",
                             "/STARTDIR=TWO.LST /NEWDIR=TWO.DIR /STARTDESCAT=34",
                             "/RUN"]),
         "ONE.LST": crlf([S_NEWGAME]),
         "TWO.LST": crlf([S_OK, S_MEGA])}
case("runs_convert_fields_stays_on", 0, [], files,
     unchanged(files, **{
         "ONE.DIR": crlf([ekd("NEWGAME.ZIP", "2,048", "12-30-93", "A new game", "UNC")]),
         "TWO.DIR": crlf([ekd("OK.TXT", "512", "12-03-93", "Plain text", "UNC")])}),
     BANNER + config_line("TALVEX.CFG")
     + summary(convert=True, desc_at=35, start="ONE.LST", new="ONE.DIR")
     + config_line("TALVEX.CFG")
     + summary(convert=True, start="TWO.LST", new="TWO.DIR") + excluded(0, 1))

# The order that a target's header sets stays for the next run without a target: its
# extended lines follow the entry, as in name order.
files = {"TALVEX.CFG": crlf(["/STARTDIR=NEW.LST /MERGETO=FILES.DIR /NEWDIR=FILES.NEW /BATCH",
                             "/RUN",
                             "/STARTDIR=EXT.LST /MERGETO= /NEWDIR=EXT.NEW /NEWLEN=76",
                             "/RUN"]),
         "FILES.DIR": crlf([rec("\\EKD NOSORT", 76, EXT_MARK),
                            ekd("APPLE.ZIP", "100", "12-01-93", "Apples", "GAM")]),
         "NEW.LST": crlf([short("BANANA.ZIP", "200", "12-20-93", "Bananas")]),
         "EXT.LST": crlf([S_ALPHA, " alpha, nearest line", " alpha, farthest line"])}
case("runs_target_order_carries_over", 0, [], files,
     unchanged(files, **{
         "FILES.NEW": crlf([rec("\\EKD NOSORT", 76, EXT_MARK),
                            ekd("APPLE.ZIP", "100", "12-01-93", "Apples", "GAM"),
                            rec(short("BANANA.ZIP", "200", "12-20-93", "Bananas"), 76, "UNC")]),
         "EXT.NEW": crlf([rec(S_ALPHA, 76, "UNC"),
                          rec(" alpha, nearest line", 76, EXT_MARK),
                          rec(" alpha, farthest line", 76, EXT_MARK)])}),
     BANNER + config_line("TALVEX.CFG")
     + summary(by_date=False, start="NEW.LST", merge="FILES.DIR", new="FILES.NEW")
     + config_line("TALVEX.CFG")
     + summary(by_date=False, start="EXT.LST", new="EXT.NEW"))

# Summary lines of exactly 80 characters and longer stay one line each in the transcript.
FOLDER = "WEEKLY_UPLOADS_FROM_ALL_NODES"
LONG_START = FOLDER + "\\" + "INCOMING_FILES_OF_THE_WEEK.LST"
LONG_START = LONG_START + "X" * (61 - len(LONG_START))
LONG_NEW = FOLDER + "\\" + "NEW_DIRECTORY_OF_THE_WEEK_FOR_THE_MAIN_AREA.DIR"
assert len("Starting dir.... " + LONG_START + "  ") == 80
assert len("New dir......... " + LONG_NEW + "  ") > 80
files = {"TALVEX.CFG": crlf(["/STARTDIR=" + LONG_START, "/NEWDIR=" + LONG_NEW,
                             "/NEWLEN=76 /BATCH"]),
         FOLDER + "/" + LONG_START.split("\\")[1]: crlf([S_GAME])}
case("summary_long_paths_stay_one_line", 0, [], files,
     unchanged(files, **{FOLDER + "/" + LONG_NEW.split("\\")[1]: crlf([rec(S_GAME, 76, "UNC")])}),
     BANNER + config_line("TALVEX.CFG") + summary(start=LONG_START, new=LONG_NEW))

# ---- the settings summary of a typical weekly run

T_OLD = ekd("OLDGAME.ZIP", "5,000", "12-29-93", "An old game", "GAM")
files = {"WEEKLY.CFG": crlf(["* weekly merge of the uploads",
                             "/TITLE=Weekly uploads",
                             "/STARTDIR=UPLOADS.LST /MERGETO=FILES.DIR /NEWDIR=FILESNEW.DIR",
                             "/STARTDESCAT=35 /EXTENDEDBEFORENAME /COMBINEEXTENDED",
                             "/ADDCAT=NEW /ADDDATE=01-02-94",
                             "/ADDDESC=Fresh upload",
                             "/HEADER=\\ekd",
                             "/REPLACECAT=GAMGMS",
                             "/BATCH",
                             "/RUN"]),
         "UPLOADS.LST": crlf([S_NEWGAME]),
         "FILES.DIR": crlf([T_OLD])}
# The start line is converted (description from column 35), then gets the added date,
# description and category; its key is the added date, 940102, after the target's 931229.
case("summary_typical_run", 0, ["WEEKLY.CFG"], files,
     unchanged(files, **{"FILESNEW.DIR": crlf([
         rec("\\EKD", 76, EXT_MARK),
         T_OLD,
         ekd("NEWGAME.ZIP", "2,048", "01-02-94", "Fresh upload", "NEW")])}),
     BANNER + config_line("WEEKLY.CFG") + titles("Weekly uploads")
     + summary(convert=True, desc_at=35, ext="Before name", addcat="NEW", adddate="01-02-94",
               adddesc="Fresh upload", subcat=True, combine=True, start="UPLOADS.LST",
               merge="FILES.DIR", new="FILESNEW.DIR", header="\\EKD"))

# ---- aborts: each leaves the earlier MASTER.DIR byte for byte

ABORTED = "Aborting...\n"

files = {"MASTER.DIR": EARLIER}
# The name is upper-cased on the command line, so the message shows it so.
case("abort_missing_config", 4, ["none.cfg", "/batch"], files, files,
     BANNER + "\n", "Missing Config File NONE.CFG\n" + ABORTED)

files = {"TALVEX.CFG": crlf(["/NEWLEN=76 /BATCH"]), "MASTER.DIR": EARLIER}
case("abort_missing_start", 1, [], files, files,
     BANNER + config_line("TALVEX.CFG"),
     "Error 53 \n Unable to open StartDir file CDMASTER.DIR\n" + ABORTED)

files = {"TALVEX.CFG": crlf(["/MERGETO=OLD.DIR /NEWLEN=76 /BATCH"]),
         "CDMASTER.DIR": crlf([S_README]), "MASTER.DIR": EARLIER}
case("abort_missing_target", 1, [], files, files,
     BANNER + config_line("TALVEX.CFG"),
     "Error 53 \nUnable to open MergeTo file OLD.DIR\n" + ABORTED)

files = {"TALVEX.CFG": crlf(["/MERGETO=ARCHIVE /NEWLEN=76 /BATCH"]),
         "CDMASTER.DIR": crlf([S_README]), "ARCHIVE/OLD.DIR": crlf([T_OLD]),
         "MASTER.DIR": EARLIER}
case("abort_target_is_folder", 1, [], files, files,
     BANNER + config_line("TALVEX.CFG"),
     "Error 75 \nUnable to open MergeTo file ARCHIVE\n" + ABORTED)

files = {"TALVEX.CFG": crlf(["/NEWDIR=NOWHERE\\NEW.DIR /NEWLEN=76 /BATCH"]),
         "CDMASTER.DIR": crlf([S_README]), "MASTER.DIR": EARLIER}
case("abort_newdir_in_missing_folder", 1, [], files, files,
     BANNER + config_line("TALVEX.CFG"),
     "Error 76 \nUnable to create NewDir file NOWHERE\\NEW.DIR\n" + ABORTED)

files = {"TALVEX.CFG": crlf(["/NEWDIR=OUTDIR /NEWLEN=76 /BATCH"]),
         "CDMASTER.DIR": crlf([S_README]), "OUTDIR/MASTER.DIR": EARLIER}
case("abort_newdir_is_folder", 1, [], files, files,
     BANNER + config_line("TALVEX.CFG"),
     "Error 75 \nUnable to create NewDir file OUTDIR\n" + ABORTED)

files = {"TALVEX.CFG": crlf(["/NEWLEN=75 /BATCH"]),
         "CDMASTER.DIR": crlf([S_README]), "MASTER.DIR": EARLIER}
case("abort_newlen_75", 2, [], files, files,
     BANNER + config_line("TALVEX.CFG"),
     "/NewLen= in config must set at least 76 chars, not 75 \n" + ABORTED)

# The first line's length is checked before /NEWLEN= applies.
files = {"TALVEX.CFG": crlf(["/MERGETO=OLD.DIR /NEWLEN=80 /BATCH"]),
         "CDMASTER.DIR": crlf([S_README]),
         "OLD.DIR": crlf([ekd("OLDGAME.ZIP", "5,000", "12-29-93", "An old game", "GAM", 75),
                          T_OLD]),
         "MASTER.DIR": EARLIER}
case("abort_target_first_line_75", 2, [], files, files,
     BANNER + config_line("TALVEX.CFG"),
     "Target file OLD.DIR NOT an EKD file\n"
     "First line must be at least 76 chars long, not 75 \n" + ABORTED)

files = {"TALVEX.CFG": crlf(["/BATCH"]), "CDMASTER.DIR": crlf([S_README]),
         "MASTER.DIR": EARLIER}
case("abort_no_target_no_newlen", 2, [], files, files,
     BANNER + config_line("TALVEX.CFG"),
     "No target and no /NEWLEN= : record length unknown\n" + ABORTED)

files = {"TALVEX.CFG": crlf(["/MERGETO=EMPTY.DIR /BATCH"]), "EMPTY.DIR": "",
         "CDMASTER.DIR": crlf([S_README]), "MASTER.DIR": EARLIER}
case("abort_empty_target_no_newlen", 2, [], files, files,
     BANNER + config_line("TALVEX.CFG"),
     "Target file EMPTY.DIR is empty: set /NEWLEN= to start a new directory\n" + ABORTED)

# An empty target is no record length, but a /NEWLEN= below 76 is refused before that counts.
files = {"TALVEX.CFG": crlf(["/MERGETO=EMPTY.DIR /NEWLEN=75 /BATCH"]), "EMPTY.DIR": "",
         "CDMASTER.DIR": crlf([S_README]), "MASTER.DIR": EARLIER}
case("abort_empty_target_newlen_75", 2, [], files, files,
     BANNER + config_line("TALVEX.CFG"),
     "/NewLen= in config must set at least 76 chars, not 75 \n" + ABORTED)

# A folder where the start directory or the configuration file belongs.
files = {"TALVEX.CFG": crlf(["/NEWLEN=76 /BATCH"]),
         "CDMASTER.DIR/README.TXT": crlf([S_README]), "MASTER.DIR": EARLIER}
case("abort_start_is_folder", 1, [], files, files,
     BANNER + config_line("TALVEX.CFG"),
     "Error 75 \n Unable to open StartDir file CDMASTER.DIR\n" + ABORTED)

files = {"TALVEX.CFG/NOTES.TXT": crlf(["/NEWLEN=76 /BATCH"]),
         "CDMASTER.DIR": crlf([S_README]), "MASTER.DIR": EARLIER}
case("abort_config_is_folder", 4, [], files, files,
     BANNER + "\n", "Missing Config File TALVEX.CFG\n" + ABORTED)

# An empty first line gives no record length either, whatever follows it.
files = {"TALVEX.CFG": crlf(["/MERGETO=old.dir /BATCH"]), "OLD.DIR": crlf(["", T_OLD]),
         "CDMASTER.DIR": crlf([S_README]), "MASTER.DIR": EARLIER}
case("abort_target_first_line_empty", 2, [], files, files,
     BANNER + config_line("TALVEX.CFG"),
     "Target file OLD.DIR is empty: set /NEWLEN= to start a new directory\n" + ABORTED)

# A new master: a first run without a target takes /NEWLEN= and writes the header line that
# tells later runs its order; the next run merges into it in place, in name order, and clears
# the header so that it is not written a second time.
FRUIT_HEADER = rec("\\EKD NOSORT  FRUIT AREA", 76, EXT_MARK)
S_APPLE = short("APPLE.ZIP", "100", "12-01-93", "Apples")
S_BANANA2 = short("BANANA.ZIP", "200", "12-20-93", "Bananas")
S_CHERRY = short("CHERRY.ZIP", "300", "12-03-93", "Cherries")
files = {"TALVEX.CFG": crlf(["/STARTDIR=FIRST.LST /NEWDIR=MASTER.DIR /NEWLEN=76",
                             "/TARGETSORTEDBYNAME /BATCH",
                             "/HEADER=\\EKD NOSORT  Fruit area",
                             "/RUN",
                             "/STARTDIR=MORE.LST /MERGETO=MASTER.DIR",
                             "/HEADER=",
                             "/RUN"]),
         "FIRST.LST": crlf([S_APPLE, S_CHERRY]), "MORE.LST": crlf([S_BANANA2])}
case("new_master_then_merge_in_name_order", 0, [], files,
     unchanged(files, **{"MASTER.DIR": crlf([FRUIT_HEADER, rec(S_APPLE, 76, "UNC"),
                                             rec(S_BANANA2, 76, "UNC"),
                                             rec(S_CHERRY, 76, "UNC")])}),
     BANNER + config_line("TALVEX.CFG")
     + summary(by_date=False, start="FIRST.LST", header="\\EKD NOSORT  FRUIT AREA")
     + config_line("TALVEX.CFG")
     + summary(by_date=False, start="MORE.LST", merge="MASTER.DIR"))

# The reply is upper-cased: "a" ends the program.
files = {"TALVEX.CFG": crlf(["/NEWLEN=76"]), "CDMASTER.DIR": crlf([S_README]),
         "MASTER.DIR": EARLIER}
case("abort_reply_a", 3, [], files, files,
     BANNER + config_line("TALVEX.CFG") + summary(batch=False, reply="a"), stdin="a\n")

# Either case ends the program; when no earlier new directory stands there, none is made.
files_without_master = {"TALVEX.CFG": crlf(["/NEWLEN=76"]), "CDMASTER.DIR": crlf([S_README])}
case("abort_reply_upper_a", 3, [], files_without_master, files_without_master,
     BANNER + config_line("TALVEX.CFG") + summary(batch=False, reply="A"), stdin="A\n")

# Only the reply "A" itself ends the program: a blank before it is another reply.
case("reply_blank_before_a_runs_on", 0, [], files,
     unchanged(files, **{"MASTER.DIR": crlf([rec(S_README, 76, "UNC")])}),
     BANNER + config_line("TALVEX.CFG") + summary(batch=False, reply=" a"), stdin=" a\n")

case("reply_other_runs_on", 0, [], files,
     unchanged(files, **{"MASTER.DIR": crlf([rec(S_README, 76, "UNC")])}),
     BANNER + config_line("TALVEX.CFG") + summary(batch=False, reply="ab"), stdin="ab\n")

# End of input is an empty reply.
case("reply_end_of_input_runs_on", 0, [], files,
     unchanged(files, **{"MASTER.DIR": crlf([rec(S_README, 76, "UNC")])}),
     BANNER + config_line("TALVEX.CFG") + summary(batch=False, reply=""))

# One reply per run: the first run goes on, the "a" of the second ends the program; the
# first run's directory stays written, the second's earlier file untouched.
files = {"TALVEX.CFG": crlf(["/NEWLEN=76 /NEWDIR=ONE.DIR", "/RUN", "/NEWDIR=TWO.DIR", "/RUN"]),
         "CDMASTER.DIR": crlf([S_README]), "TWO.DIR": EARLIER}
case("reply_per_run", 3, [], files,
     unchanged(files, **{"ONE.DIR": crlf([rec(S_README, 76, "UNC")])}),
     BANNER + config_line("TALVEX.CFG") + summary(new="ONE.DIR", batch=False, reply="b")
     + config_line("TALVEX.CFG") + summary(new="TWO.DIR", batch=False, reply="a"),
     stdin="b\na\n")

# NewDir names the start directory: it is read whole and then replaced.
files = {"TALVEX.CFG": crlf(["/NEWDIR=CDMASTER.DIR /NEWLEN=76 /BATCH"]),
         "CDMASTER.DIR": crlf([S_README, S_GAME])}
case("start_replaced_by_its_new_directory", 0, [], files,
     unchanged(files, **{"CDMASTER.DIR": crlf([rec(S_README, 76, "UNC"),
                                               rec(S_GAME, 76, "UNC")])}),
     BANNER + config_line("TALVEX.CFG") + summary(new="CDMASTER.DIR"))

# ---- start directory to new directory

# Comment lines at the top come before the header line; a start comment is only fitted to
# the record length (a long one is cut, no category code is moved).
LONG_COMMENT = "* A trailing comment that is longer than the record and is cut at column 76 xyz"
files = {"TALVEX.CFG": crlf(["/NEWLEN=76 /BATCH", "/HEADER=\\ekd weekly files"]),
         "CDMASTER.DIR": crlf(["* Uploads of the week", "\\ Sysop notes", S_README,
                               LONG_COMMENT])}
case("start_comments_ahead_of_header", 0, [], files,
     unchanged(files, **{"MASTER.DIR": crlf([
         rec("* Uploads of the week"), rec("\\ Sysop notes"),
         rec("\\EKD WEEKLY FILES", 76, EXT_MARK),
         rec(S_README, 76, "UNC"),
         LONG_COMMENT[:76]])}),
     BANNER + config_line("TALVEX.CFG") + summary(header="\\EKD WEEKLY FILES"))

# Extended lines in the four combinations of order and start layout. The entries are not in
# date order: without a target they are written in start order.
S_OLDER = short("BETA.ZIP", "200", "11-02-93", "Older file")
AFTER = crlf([S_ALPHA, " alpha, nearest line", " alpha, farthest line", S_OLDER])
BEFORE = crlf([" alpha, farthest line", " alpha, nearest line", S_ALPHA, S_OLDER])
NEAR = rec(" alpha, nearest line", 76, EXT_MARK)
FAR = rec(" alpha, farthest line", 76, EXT_MARK)
A_OUT = rec(S_ALPHA, 76, "UNC")
B_OUT = rec(S_OLDER, 76, "UNC")
for name, options, start, lines, ext, by_date in (
        ("start_extended_after_name_date_order", "", AFTER, [FAR, NEAR, A_OUT, B_OUT],
         "After name", True),
        ("start_extended_after_name_name_order", " /TARGETSORTEDBYNAME", AFTER,
         [A_OUT, NEAR, FAR, B_OUT], "After name", False),
        ("start_extended_before_name_date_order", " /EXTENDEDBEFORENAME", BEFORE,
         [FAR, NEAR, A_OUT, B_OUT], "Before name", True),
        ("start_extended_before_name_name_order", " /EXTENDEDBEFORENAME /TARGETSORTEDBYNAME",
         BEFORE, [A_OUT, NEAR, FAR, B_OUT], "Before name", False)):
    files = {"TALVEX.CFG": crlf(["/NEWLEN=76 /BATCH" + options]), "CDMASTER.DIR": start}
    case(name, 0, [], files, unchanged(files, **{"MASTER.DIR": crlf(lines)}),
         BANNER + config_line("TALVEX.CFG") + summary(ext=ext, by_date=by_date))

# Added date at column 24, added description from column 34 (replacing the old description
# whole), added category code.
S_LONGDESC = short("GAME.ZIP", "1,024", "12-01-93", "A long adventure game for two")
S_SHORTDESC = short("NOTE.TXT", "12", "12-02-93", "Hi")
files = {"TALVEX.CFG": crlf(["/NEWLEN=76 /BATCH /ADDDATE=01-02-94 /ADDCAT=NEW",
                             "/ADDDESC=New this week"]),
         "CDMASTER.DIR": crlf([S_LONGDESC, S_SHORTDESC])}
case("start_add_date_desc_cat", 0, [], files,
     unchanged(files, **{"MASTER.DIR": crlf([
         # Written over "A long adventure game for two" as the rules have it, the tail would
         # stay: "New this weekure game for two".
         ekd("GAME.ZIP", "1,024", "01-02-94", "New this week", "NEW"),
         ekd("NOTE.TXT", "12", "01-02-94", "New this week", "NEW")])}),
     BANNER + config_line("TALVEX.CFG")
     + summary(addcat="NEW", adddate="01-02-94", adddesc="New this week"))

# Category replacement, inline: "OLDNEW" and "OLD,NEW"; the first pair of a code wins.
E_GAME = ekd("GAME.ZIP", "1,024", "12-01-93", "A game", "GAM")
E_TOOL = ekd("TOOL.ZIP", "2,048", "12-02-93", "A tool", "UTL")
E_TEXT = ekd("README.TXT", "512", "12-03-93", "Read me", "TXT")
files = {"TALVEX.CFG": crlf(["/NEWLEN=76 /BATCH /STARTISEKD",
                             "/REPLACECAT=GAMGMS",
                             "/REPLACECAT=UTL,UTI",
                             "/REPLACECAT=GAMXXX"]),
         "CDMASTER.DIR": crlf([E_GAME, E_TOOL, E_TEXT])}
case("start_replacecat_inline", 0, [], files,
     unchanged(files, **{"MASTER.DIR": crlf([rec(E_GAME, 76, "GMS"), rec(E_TOOL, 76, "UTI"),
                                             E_TEXT])}),
     BANNER + config_line("TALVEX.CFG") + summary(start_ekd=True, subcat=True))

# Category replacement, block form: pairs from lines of 6 or more characters (blanks count),
# shorter lines ignored, END closes; the "UNC" of a non-EKD start line is replaced too.
S_PLAIN = short("PLAIN.TXT", "10", "12-04-93", "Not from an EKD list")
files = {"TALVEX.CFG": crlf(["/NEWLEN=76 /BATCH",
                             "/REPLACECAT=",
                             "UNC NEW",
                             "DE",
                             "UNCXYZ",
                             "END",
                             "/RUN"]),
         "CDMASTER.DIR": crlf([S_PLAIN])}
case("start_replacecat_block", 0, [], files,
     unchanged(files, **{"MASTER.DIR": crlf([rec(S_PLAIN, 76, "NEW")])}),
     BANNER + config_line("TALVEX.CFG") + summary(subcat=True))

# An EKD start directory into longer records: the code moves from columns 74-76 to 78-80 and
# its old place turns blank; an extended line loses its old mark and gets one at 78-80.
E_EXT = rec(" More about the game", 76, EXT_MARK)
files = {"TALVEX.CFG": crlf(["/STARTISEKD /NEWLEN=80 /BATCH"]),
         "CDMASTER.DIR": crlf([E_GAME, E_EXT, E_TOOL])}
case("start_ekd_into_longer_records", 0, [], files,
     unchanged(files, **{"MASTER.DIR": crlf([
         rec(" More about the game", 80, EXT_MARK),
         ekd("GAME.ZIP", "1,024", "12-01-93", "A game", "GAM", 80),
         ekd("TOOL.ZIP", "2,048", "12-02-93", "A tool", "UTL", 80)])}),
     BANNER + config_line("TALVEX.CFG") + summary(start_ekd=True, linelen=80))

# Exclusions: a bad character and a leading "." in the name, a size that is no number. The
# counts are reported at the end of the run and start again at zero in the next run.
files = {"TALVEX.CFG": crlf(["/STARTDIR=MIXED.DIR /NEWDIR=MIXED.NEW /NEWLEN=76 /BATCH"
                             " /CONVERTFIELDS",
                             "/RUN",
                             "/STARTDIR=CLEAN.DIR /NEWDIR=CLEAN.NEW",
                             "/RUN"]),
         "MIXED.DIR": crlf([short("BAD*NAME.ZIP", "1,024", "12-01-93", "Star in the name"),
                            " extended line of the excluded entry",
                            short(".PROFILE", "100", "12-01-93", "Hidden file"),
                            short("GOOD.ZIP", "1.5M", "12-02-93", "Size in megabytes"),
                            " extended line of the bad size",
                            S_OK]),
         "CLEAN.DIR": crlf([S_ALPHA])}
case("start_exclusion_counts", 0, [], files,
     unchanged(files, **{"MIXED.NEW": crlf([ekd("OK.TXT", "512", "12-03-93", "Plain text",
                                                "UNC")]),
                         "CLEAN.NEW": crlf([ekd("ALPHA.ZIP", "100", "12-01-93", "First file",
                                                "UNC")])}),
     BANNER + config_line("TALVEX.CFG")
     + summary(convert=True, start="MIXED.DIR", new="MIXED.NEW") + excluded(2, 1)
     + config_line("TALVEX.CFG") + summary(convert=True, start="CLEAN.DIR", new="CLEAN.NEW"))

# Extended lines with no entry below them end the start directory: they are dropped and do
# not reach the first entry of the next run.
files = {"TALVEX.CFG": crlf(["/EXTENDEDBEFORENAME /NEWLEN=76 /BATCH /NEWDIR=ONE.DIR",
                             "/RUN",
                             "/NEWDIR=TWO.DIR",
                             "/RUN"]),
         "CDMASTER.DIR": crlf([" alpha line", S_ALPHA, " orphan line at the end"])}
out = crlf([rec(" alpha line", 76, EXT_MARK), A_OUT])
case("start_trailing_extended_dropped", 0, [], files,
     unchanged(files, **{"ONE.DIR": out, "TWO.DIR": out}),
     BANNER + config_line("TALVEX.CFG") + summary(ext="Before name", new="ONE.DIR")
     + config_line("TALVEX.CFG") + summary(ext="Before name", new="TWO.DIR"))

# At most 23 extended lines per entry: the 24th and 25th are dropped.
LINES = [" line %02d of alpha" % i for i in range(1, 26)]
files = {"TALVEX.CFG": crlf(["/TARGETSORTEDBYNAME /NEWLEN=76 /BATCH"]),
         "CDMASTER.DIR": crlf([S_ALPHA] + LINES + [S_OLDER])}
case("start_extended_lines_beyond_23_dropped", 0, [], files,
     unchanged(files, **{"MASTER.DIR": crlf([A_OUT] + [rec(t, 76, EXT_MARK) for t in LINES[:23]]
                                            + [B_OUT])}),
     BANNER + config_line("TALVEX.CFG") + summary(by_date=False))

# ---- another column layout: a DOS-style listing


def dos(name, ext, size, date, desc):
    """Name in 1-8, extension in 10-12, size ending in column 23, date at 25, desc at 36."""
    line = " " * 60
    line = put(line, 1, name)
    line = put(line, 10, ext)
    line = put(line, 24 - len(size), size)
    line = put(line, 25, date)
    line = put(line, 36, desc)
    return line.rstrip(" ")


files = {"TALVEX.CFG": crlf(["/STARTDIR=LISTING.TXT /NEWDIR=UPLOADS.DIR /NEWLEN=76 /BATCH",
                             "/STARTSIZEAT=14 /STARTDATEAT=25 /STARTDESCAT=36"]),
         "LISTING.TXT": crlf([dos("GAME", "ZIP", "12,345", "1/5/94", "Space game"),
                              dos("DOC", "TXT", "1,024", "12/01/1993", "Notes on it"),
                              dos("BIG", "ZIP", "1.5M", "3/3/94", "Too big"),
                              dos("README", "", "512", "11/30/93", "Read me")])}
case("convert_dos_listing", 0, [], files,
     unchanged(files, **{"UPLOADS.DIR": crlf([
         # The blank between name and extension stands for the dot; dates become MM-DD-YY.
         ekd("GAME.ZIP", "12,345", "01-05-94", "Space game", "UNC"),
         ekd("DOC.TXT", "1,024", "12-01-93", "Notes on it", "UNC"),
         ekd("README", "512", "11-30-93", "Read me", "UNC")])}),
     BANNER + config_line("TALVEX.CFG")
     + summary(convert=True, size_at=14, date_at=25, desc_at=36, start="LISTING.TXT",
               new="UPLOADS.DIR")
     + excluded(0, 1))

# ---- text file bytes: LF-only line ends, bytes 0, 26 and 255 kept; Ctrl-Z bytes at the very
# end of a file are no text (a configuration ending in one runs once)

S_BYTES = short("BYTES.BIN", "256", "12-05-93", "Nul \x00, \x1a and \xff kept")
S_MARKED = short("MARKED.ZIP", "1", "12-06-93", "\x1a after the mark")
files = {"TALVEX.CFG": "/NEWLEN=76 /BATCH\n\x1a",
         "CDMASTER.DIR": S_README + "\n" + S_BYTES + "\r\n" + S_MARKED + "\r\n\x1a\x1a"}
case("files_text_bytes", 0, [], files,
     unchanged(files, **{"MASTER.DIR": crlf([rec(S_README, 76, "UNC"),
                                             rec(S_BYTES, 76, "UNC"),
                                             rec(S_MARKED, 76, "UNC")])}),
     BANNER + config_line("TALVEX.CFG") + summary())

# ---- merges into a target

MERGE_CFG = "/STARTDIR=NEW.LST /MERGETO=FILES.DIR /NEWDIR=FILES.NEW /BATCH"
MERGE_SUMMARY = dict(start="NEW.LST", merge="FILES.DIR", new="FILES.NEW")

T_JAN = ekd("OLDEST.ZIP", "1,000", "01-01-93", "Oldest file", "GAM")
T_DEC = ekd("NEWEST.ZIP", "3,000", "12-31-93", "Newest file", "UTL")
S_JUN = short("MIDDLE.ZIP", "2,000", "06-15-93", "Middle file")
files = {"TALVEX.CFG": crlf([MERGE_CFG]), "FILES.DIR": crlf([T_JAN, T_DEC]),
         "NEW.LST": crlf([S_JUN])}
case("merge_date_order", 0, [], files,
     unchanged(files, **{"FILES.NEW": crlf([T_JAN, rec(S_JUN, 76, "UNC"), T_DEC])}),
     BANNER + config_line("TALVEX.CFG") + summary(**MERGE_SUMMARY))

# Start keys 931231 then 930101 against 930615: the second is written although it is lower.
T_JUN = ekd("TARGET.ZIP", "1,000", "06-15-93", "Target file", "GAM")
S_DEC = short("LATE.ZIP", "10", "12-31-93", "Late start entry")
S_JAN = short("EARLY.ZIP", "20", "01-01-93", "Early start entry")
files = {"TALVEX.CFG": crlf([MERGE_CFG]), "FILES.DIR": crlf([T_JUN]),
         "NEW.LST": crlf([S_DEC, S_JAN])}
case("merge_start_out_of_order", 0, [], files,
     unchanged(files, **{"FILES.NEW": crlf([T_JUN, rec(S_DEC, 76, "UNC"),
                                           rec(S_JAN, 76, "UNC")])}),
     BANNER + config_line("TALVEX.CFG") + summary(**MERGE_SUMMARY))

# Equal dates: the start entries first, in their own order.
T_EARLY = ekd("EARLIER.ZIP", "500", "12-01-93", "Earlier target", "UTL")
T_SAME = ekd("SAMEDAY.ZIP", "1,000", "12-29-93", "Target of the day", "GAM")
S_FIRST = short("FIRST.ZIP", "10", "12-29-93", "First start entry")
S_SECOND = short("SECOND.ZIP", "20", "12-29-93", "Second start entry")
files = {"TALVEX.CFG": crlf([MERGE_CFG]), "FILES.DIR": crlf([T_EARLY, T_SAME]),
         "NEW.LST": crlf([S_FIRST, S_SECOND])}
case("merge_date_order_ties", 0, [], files,
     unchanged(files, **{"FILES.NEW": crlf([T_EARLY, rec(S_FIRST, 76, "UNC"),
                                           rec(S_SECOND, 76, "UNC"), T_SAME])}),
     BANNER + config_line("TALVEX.CFG") + summary(**MERGE_SUMMARY))

# Name order from the header "\EKD NOSORT"; extended lines follow their entries.
H_NOSORT = rec("\\EKD NOSORT", 76, EXT_MARK)
T_APPLE = ekd("APPLE.ZIP", "100", "12-01-93", "Apples", "GAM")
T_APPLE_EXT = rec(" Apple extended", 76, EXT_MARK)
T_CHERRY = ekd("CHERRY.ZIP", "300", "10-01-93", "Cherries", "UTL")
S_BANANA = short("BANANA.ZIP", "200", "12-20-93", "Bananas")
S_DATE = short("DATE.ZIP", "400", "12-21-93", "Dates")
files = {"TALVEX.CFG": crlf([MERGE_CFG + " /TARGETSORTEDBYNAME"]),
         "FILES.DIR": crlf([H_NOSORT, T_APPLE, T_APPLE_EXT, T_CHERRY]),
         "NEW.LST": crlf([S_BANANA, " Banana extended", S_DATE])}
case("merge_name_order", 0, [], files,
     unchanged(files, **{"FILES.NEW": crlf([
         H_NOSORT, T_APPLE, T_APPLE_EXT, rec(S_BANANA, 76, "UNC"),
         rec(" Banana extended", 76, EXT_MARK), T_CHERRY, rec(S_DATE, 76, "UNC")])}),
     BANNER + config_line("TALVEX.CFG") + summary(by_date=False, **MERGE_SUMMARY))

# A name of thirteen bytes 255 makes a key like that of an exhausted input; the entry is an
# ordinary one all the same and is written after the start entries below it.
T_FF = ekd("\xff" * 13, "100", "12-01-93", "Name of bytes 255", "GAM")
S_ZEBRA = short("ZEBRA.ZIP", "400", "12-21-93", "Zebras")
files = {"TALVEX.CFG": crlf([MERGE_CFG + " /TARGETSORTEDBYNAME"]),
         "FILES.DIR": crlf([H_NOSORT, T_APPLE, T_FF]),
         "NEW.LST": crlf([S_ZEBRA])}
case("merge_key_of_bytes_255", 0, [], files,
     unchanged(files, **{"FILES.NEW": crlf([H_NOSORT, T_APPLE, rec(S_ZEBRA, 76, "UNC"),
                                           T_FF])}),
     BANNER + config_line("TALVEX.CFG") + summary(by_date=False, **MERGE_SUMMARY))

# The key length is fixed (6, for date order) before the header switches to name order:
# names are compared on their first 6 characters, and on a tie the start entry goes first.
T_ARCHIVE1 = ekd("ARCHIVE1.ZIP", "100", "12-01-93", "First archive", "GAM")
T_ZEBRA = ekd("ZEBRA.ZIP", "300", "10-01-93", "Zebras", "UTL")
S_ARCHIVE2 = short("ARCHIVE2.ZIP", "200", "12-20-93", "Second archive")
S_BASKET = short("BASKET.ZIP", "400", "12-21-93", "Baskets")
files = {"TALVEX.CFG": crlf([MERGE_CFG]),
         "FILES.DIR": crlf([H_NOSORT, T_ARCHIVE1, T_ZEBRA]),
         "NEW.LST": crlf([S_ARCHIVE2, S_BASKET])}
case("merge_name_order_from_header_keeps_key_length", 0, [], files,
     unchanged(files, **{"FILES.NEW": crlf([
         H_NOSORT, rec(S_ARCHIVE2, 76, "UNC"), T_ARCHIVE1, rec(S_BASKET, 76, "UNC"),
         T_ZEBRA])}),
     BANNER + config_line("TALVEX.CFG") + summary(by_date=False, **MERGE_SUMMARY))

# The key length is fixed (13, for name order) before the header "\EKD" switches to date
# order: a start key is its date and seven zeros, a target key its date and seven blanks, so
# on equal dates the target entry goes first.
files = {"TALVEX.CFG": crlf([MERGE_CFG + " /TARGETSORTEDBYNAME"]),
         "FILES.DIR": crlf([rec("\\EKD", 76, EXT_MARK), T_SAME]),
         "NEW.LST": crlf([S_FIRST])}
case("merge_date_order_from_header_keeps_key_length", 0, [], files,
     unchanged(files, **{"FILES.NEW": crlf([rec("\\EKD", 76, EXT_MARK), T_SAME,
                                           rec(S_FIRST, 76, "UNC")])}),
     BANNER + config_line("TALVEX.CFG") + summary(**MERGE_SUMMARY))

# In name order an entry line beginning with "=" has the name key of columns 2 to 14.
T_EQ = ekd("=BANANA.ZIP", "200", "12-20-93", "Marked entry", "GAM")
S_CHERRY = short("CHERRY.ZIP", "300", "10-01-93", "Cherries")
S_APPLE = short("APPLE.ZIP", "100", "12-01-93", "Apples")
files = {"TALVEX.CFG": crlf([MERGE_CFG + " /TARGETSORTEDBYNAME"]),
         "FILES.DIR": crlf([H_NOSORT, T_EQ]),
         "NEW.LST": crlf([S_APPLE, S_CHERRY])}
case("merge_name_order_equals_sign_entry", 0, [], files,
     unchanged(files, **{"FILES.NEW": crlf([H_NOSORT, rec(S_APPLE, 76, "UNC"), T_EQ,
                                           rec(S_CHERRY, 76, "UNC")])}),
     BANNER + config_line("TALVEX.CFG") + summary(by_date=False, **MERGE_SUMMARY))

# Date order: extended lines gathered in front of a comment line are written just before
# it; both come out when the target reader passes them, ahead of the start entry merged
# behind the previous target entry.
T_NOTE = rec(" note above the comment", 76, EXT_MARK)
files = {"TALVEX.CFG": crlf([MERGE_CFG]),
         "FILES.DIR": crlf([T_JAN, T_NOTE, "* Section two", T_DEC]),
         "NEW.LST": crlf([S_JUN])}
case("merge_target_extended_before_comment", 0, [], files,
     unchanged(files, **{"FILES.NEW": crlf([T_JAN, T_NOTE, target_copy("* Section two"),
                                           rec(S_JUN, 76, "UNC"), T_DEC])}),
     BANNER + config_line("TALVEX.CFG") + summary(**MERGE_SUMMARY))

# Target lines of other lengths than the record: the last three characters of each (entry,
# comment or extended line) move into columns 74-76; a longer line loses columns 74 to n-3.
H_PLAIN = rec("\\EKD", 76, EXT_MARK)
T_COMMENT = "* Old section"
T_LONG = ekd("LONG.ZIP", "1,000", "03-01-93", "A description that runs on to column 77 ok",
             "GAM", 80)
T_SHORT_EXT = " Short extended  ."
T_SHORT = short("SHORT.ZIP", "2,000", "06-01-93", "Short line") + " UTL"
S_APR = short("APRIL.ZIP", "10", "04-01-93", "April upload")
files = {"TALVEX.CFG": crlf([MERGE_CFG]),
         "FILES.DIR": crlf([H_PLAIN, T_COMMENT, T_LONG, T_SHORT_EXT, T_SHORT]),
         "NEW.LST": crlf([S_APR])}
case("merge_target_line_lengths", 0, [], files,
     unchanged(files, **{"FILES.NEW": crlf([
         H_PLAIN,
         "* Old sect" + " " * 63 + "ion",
         T_LONG[:73] + "GAM",
         rec(S_APR, 76, "UNC"),
         rec(" Short extended", 76, EXT_MARK),
         rec(short("SHORT.ZIP", "2,000", "06-01-93", "Short line"), 76, "UTL")])}),
     BANNER + config_line("TALVEX.CFG") + summary(**MERGE_SUMMARY))
assert target_copy(T_COMMENT) == "* Old sect" + " " * 63 + "ion"
assert target_copy(T_LONG) == T_LONG[:73] + "GAM"

# Order at the top: start comments, the target's header and comments, then the Header line.
T_DATED = ekd("TARGET.ZIP", "1,000", "11-01-93", "Target entry", "GAM")
S_DATED = short("START.ZIP", "10", "12-01-93", "Start entry")
files = {"TALVEX.CFG": crlf([MERGE_CFG, "/HEADER=\\EKD"]),
         "FILES.DIR": crlf([H_PLAIN, "* Target comment", T_DATED, "* Comment after target"]),
         "NEW.LST": crlf(["* Start comment one", "* Start comment two", S_DATED])}
case("merge_target_header_and_comments", 0, [], files,
     unchanged(files, **{"FILES.NEW": crlf([
         rec("* Start comment one"), rec("* Start comment two"),
         H_PLAIN, target_copy("* Target comment"),
         rec("\\EKD", 76, EXT_MARK),
         T_DATED, target_copy("* Comment after target"),
         rec(S_DATED, 76, "UNC")])}),
     BANNER + config_line("TALVEX.CFG") + summary(header="\\EKD", **MERGE_SUMMARY))

# An empty target gives date order whatever the configuration says: extended lines stand
# before their entry, nearest last.
files = {"TALVEX.CFG": crlf(["/STARTDIR=NEW.LST /MERGETO=EMPTY.DIR /NEWDIR=FILES.NEW"
                             " /NEWLEN=76 /TARGETSORTEDBYNAME /BATCH"]),
         "EMPTY.DIR": "",
         "NEW.LST": crlf([S_ALPHA, " alpha, nearest line", " alpha, farthest line", S_OLDER])}
case("merge_empty_target", 0, [], files,
     unchanged(files, **{"FILES.NEW": crlf([FAR, NEAR, A_OUT, B_OUT])}),
     BANNER + config_line("TALVEX.CFG")
     + summary(start="NEW.LST", merge="EMPTY.DIR", new="FILES.NEW"))

# /NEWLEN= over a 76-character target: every target line is blank-filled to 90 and its
# category code moves to columns 88-90.
T_JAN_EXT = rec(" January extended", 76, EXT_MARK)
files = {"TALVEX.CFG": crlf([MERGE_CFG + " /NEWLEN=90"]),
         "FILES.DIR": crlf([T_JAN_EXT, T_JAN, T_DEC]),
         "NEW.LST": crlf([S_JUN])}
case("merge_newlen_changes_record_length", 0, [], files,
     unchanged(files, **{"FILES.NEW": crlf([
         rec(" January extended", 90, EXT_MARK),
         ekd("OLDEST.ZIP", "1,000", "01-01-93", "Oldest file", "GAM", 90),
         rec(S_JUN, 90, "UNC"),
         ekd("NEWEST.ZIP", "3,000", "12-31-93", "Newest file", "UTL", 90)])}),
     BANNER + config_line("TALVEX.CFG") + summary(linelen=90, **MERGE_SUMMARY))
assert target_copy(T_JAN, 90) == ekd("OLDEST.ZIP", "1,000", "01-01-93", "Oldest file",
                                      "GAM", 90)

# Extended lines at the end of a date-ordered target belong to no entry: they are written at
# the very end, after the start entries merged behind the last target entry.
T_ORPHAN = rec(" Extended line with no entry below it", 76, EXT_MARK)
files = {"TALVEX.CFG": crlf([MERGE_CFG]), "FILES.DIR": crlf([T_JAN, T_ORPHAN]),
         "NEW.LST": crlf([S_JUN])}
case("merge_target_trailing_extended", 0, [], files,
     unchanged(files, **{"FILES.NEW": crlf([T_JAN, rec(S_JUN, 76, "UNC"), T_ORPHAN])}),
     BANNER + config_line("TALVEX.CFG") + summary(**MERGE_SUMMARY))

# NewDir is the MergeTo file: the master is updated in place.
files = {"TALVEX.CFG": crlf(["/STARTDIR=NEW.LST /MERGETO=MASTER.DIR /BATCH"]),
         "MASTER.DIR": crlf([H_PLAIN, T_JAN, T_DEC]),
         "NEW.LST": crlf([S_JUN])}
case("merge_into_master_in_place", 0, [], files,
     unchanged(files, **{"MASTER.DIR": crlf([H_PLAIN, T_JAN, rec(S_JUN, 76, "UNC"), T_DEC])}),
     BANNER + config_line("TALVEX.CFG")
     + summary(start="NEW.LST", merge="MASTER.DIR", new="MASTER.DIR"))

# ---- descriptions and dates as written

# A description from FILE_ID.DIZ and an added description replace the line's own one whole.
# GETDIZ.BAT stands in for an archiver: it leaves the same FILE_ID.DIZ for any archive.
# (Written over the old text as the rules have it, the tails would stay: "Short DIZ escription
# from the list" and "Shortger description from the list".)
S_DIZGAME = short("GAME.ZIP", "1,024", "12-01-93", "A longer description from the list")
S_DIZNOTE = short("NOTE.TXT", "12", "12-02-93", "A longer description from the list")
files = {"TALVEX.CFG": crlf(["/NEWLEN=76 /BATCH /STARTUSEDIZ", "/ADDDESC=Short"]),
         "CDMASTER.DIR": crlf([S_DIZGAME, S_DIZNOTE]),
         "GAME.ZIP": "stands for an archive\n",
         "GETDIZ.BAT": "printf 'Short DIZ\\r\\n' > FILE_ID.DIZ\n"}
case("start_new_description_replaces_the_old", 0, [], files,
     unchanged(files, **{"FILE_ID.DIZ": "Short DIZ\r\n",
                         "MASTER.DIR": crlf([
                             # The wrap places the carriage return as a blank.
                             ekd("GAME.ZIP", "1,024", "12-01-93", "Short DIZ ", "UNC"),
                             ekd("NOTE.TXT", "12", "12-02-93", "Short", "UNC")])}),
     BANNER + config_line("TALVEX.CFG") + summary(diz=True, adddesc="Short"))

# A converted entry is placed by the date the conversion writes: 1/22/93 is written 01-22-93
# and goes between the January 10 and March 1 entries. (Cut from the raw line as the rules
# have it, its key would be "301/2/", which sorts before every 1993 key: the entry would
# stand first.)
T_EARLY = ekd("EARLY.ZIP", "100", "01-10-93", "Early file", "GAM")
T_LATE = ekd("LATE.ZIP", "200", "03-01-93", "Late file", "GAM")
S_SLASHED = put(put(put(put(" " * 44, 1, "MID.ZIP"), 15, "1,024"), 24, "1/22/93"), 34,
                "Middle file")
files = {"TALVEX.CFG": crlf(["/CONVERTFIELDS /MERGETO=FILES.DIR /NEWDIR=FILES.NEW /BATCH"]),
         "CDMASTER.DIR": crlf([S_SLASHED]),
         "FILES.DIR": crlf([T_EARLY, T_LATE])}
case("convert_entry_placed_by_its_written_date", 0, [], files,
     unchanged(files, **{"FILES.NEW": crlf([
         T_EARLY, ekd("MID.ZIP", "1,024", "01-22-93", "Middle file", "UNC"), T_LATE])}),
     BANNER + config_line("TALVEX.CFG")
     + summary(convert=True, merge="FILES.DIR", new="FILES.NEW"))

# ---- new keywords

# /CENTURY=80: two-digit years from 80 on are 19YY, below 20YY, so a master running 1995 ->
# 1999 -> 2005 -> 2025 is in order and the upload of 2026 goes to its end (compared as written,
# "260105" would go above 1995), the one of 1997 between 1995 and 1999.
T_95 = ekd("OLD95.ZIP", "100", "12-01-95", "From 1995", "GAM")
T_99 = ekd("OLD99.ZIP", "100", "06-01-99", "From 1999", "GAM")
T_05 = ekd("OLD05.ZIP", "100", "03-01-05", "From 2005", "GAM")
T_25 = ekd("OLD25.ZIP", "100", "01-01-25", "From 2025", "GAM")
S_26 = short("NEW26.ZIP", "200", "01-05-26", "Upload of 2026")
S_97 = short("NEW97.ZIP", "200", "06-15-97", "Late entry of 1997")
files = {"TALVEX.CFG": crlf([MERGE_CFG + " /CENTURY=80"]),
         "FILES.DIR": crlf([H_PLAIN, T_95, T_99, T_05, T_25]),
         "NEW.LST": crlf([S_97, S_26])}
case("merge_century_places_two_digit_years", 0, [], files,
     unchanged(files, **{"FILES.NEW": crlf([H_PLAIN, T_95, rec(S_97, 76, "UNC"), T_99, T_05,
                                            T_25, rec(S_26, 76, "UNC")])}),
     BANNER + config_line("TALVEX.CFG") + summary(century=80, **MERGE_SUMMARY))

# /DROPCOMMENTS: the upload listing's comment lines stay out of the master, whose header line
# stays its first line (without it "* Uploads of the week" would stand above it, and the next
# run would read the master without its header).
S_WEEK = "* Uploads of the week"
files = {"TALVEX.CFG": crlf(["/STARTDIR=NEW.LST /MERGETO=MASTER.DIR /NEWDIR=MASTER.DIR"
                             " /DROPCOMMENTS /BATCH"]),
         "MASTER.DIR": crlf([H_PLAIN, T_JAN, T_DEC]),
         "NEW.LST": crlf([S_WEEK, S_JUN, "\\ another comment"])}
case("start_drop_comments_keeps_the_header_first", 0, [], files,
     unchanged(files, **{"MASTER.DIR": crlf([H_PLAIN, T_JAN, rec(S_JUN, 76, "UNC"), T_DEC])}),
     BANNER + config_line("TALVEX.CFG")
     + summary(start="NEW.LST", merge="MASTER.DIR", new="MASTER.DIR", drop=True))

# ---- other start formats (/STARTFORMAT=) and exports (/EXPORT=)

# A FILES.BBS in several dialects: a heading kept as a comment, a download counter, sizes with
# and without commas, dates with "-" and "/" and four-digit years, continuation lines led by a
# blank or a tab with "|" or "+", a placeholder description, and a name too long for EKD
# (counted with the invalid names; its continuation goes with it).
files = {"TALVEX.CFG": crlf(["/STARTDIR=FILES.BBS /NEWDIR=AREA.DIR /NEWLEN=76 /BATCH",
                             "/STARTFORMAT=FILESBBS"]),
         "FILES.BBS": crlf(["== Games ==",
                            "GAME.ZIP [03] 12,345 01-05-94 Space game",
                            " | with aliens",
                            "\t+ and lasers",
                            "DOC.TXT  1024  12/01/93  Notes on it",
                            "THIRTEENCHARS.ZIP  too long",
                            "   more of it",
                            "OLD.ARJ 2,000 11-30-1993 No ID File Found For This Archive File."])}
case("listing_files_bbs_start", 0, [], files,
     unchanged(files, **{"AREA.DIR": crlf([
         rec("*== Games ==", 76),
         # In date order the extended lines stand above their entry, the nearest next to it.
         rec("  and lasers", 76, EXT_MARK),
         rec("  with aliens", 76, EXT_MARK),
         ekd("GAME.ZIP", "12,345", "01-05-94", "Space game", "UNC"),
         ekd("DOC.TXT", "1024", "12-01-93", "Notes on it", "UNC"),
         ekd("OLD.ARJ", "2,000", "11-30-93", "", "UNC")])}),
     BANNER + config_line("TALVEX.CFG")
     + summary(start="FILES.BBS", new="AREA.DIR", listing="FILES.BBS")
     + excluded(1, 0))

# DESCRIPT.ION: a quoted name, program data after byte 4 dropped, a name with a bad character
# left out. No listed file is there, so sizes and dates stay blank. Without a target the
# entries go as the listing holds them.
files = {"TALVEX.CFG": crlf(["/STARTDIR=DESCRIPT.ION /NEWDIR=AREA.DIR /NEWLEN=76 /BATCH",
                             "/STARTFORMAT=DESCRIPTION /TARGETSORTEDBYNAME"]),
         "DESCRIPT.ION": crlf(["zeta.txt Last by name\x04program data",
                               '"alpha.zip" First by name',
                               "b+d.arj Plus is no name character"])}
case("listing_descript_ion_start", 0, [], files,
     unchanged(files, **{"AREA.DIR": crlf([
         ekd("zeta.txt", "", "", "Last by name", "UNC"),
         ekd("alpha.zip", "", "", "First by name", "UNC")])}),
     BANNER + config_line("TALVEX.CFG")
     + summary(start="DESCRIPT.ION", new="AREA.DIR", by_date=False, listing="DESCRIPT.ION")
     + excluded(1, 0))

# The new directory exported as FILES.BBS, DESCRIPT.ION and JSON Lines: extended lines in the
# order they read (date order writes them above the entry), a comment kept where the format
# has comments, the line number of each entry in the new directory.
S_EXPORTED = short("SPACE.ZIP", "12,345", "01-05-94", "Space game")
files = {"TALVEX.CFG": crlf(["/NEWLEN=76 /BATCH",
                             "/EXPORT=FILESBBS:Files.bbs /EXPORT=JSON:area.json",
                             "/EXPORT=DESCRIPTION:descript.ion"]),
         "CDMASTER.DIR": crlf(["* Uploads", S_EXPORTED, "  with aliens", "  and lasers",
                               short("EMPTY.TXT", "0", "12-29-93")])}
case("export_listings", 0, [], files,
     unchanged(files, **{
         "MASTER.DIR": crlf([rec("* Uploads", 76),
                             rec("  and lasers", 76, EXT_MARK),
                             rec("  with aliens", 76, EXT_MARK),
                             rec(S_EXPORTED, 76, "UNC"),
                             ekd("EMPTY.TXT", "0", "12-29-93", "", "UNC")]),
         "Files.bbs": crlf(["* Uploads",
                            "SPACE.ZIP    Space game",
                            "             | with aliens",
                            "             | and lasers",
                            "EMPTY.TXT"]),
         "descript.ion": crlf(["SPACE.ZIP Space game with aliens and lasers"]),
         "area.json": crlf([
             '{"name":"SPACE.ZIP","size":12345,"date":"1994-01-05",'
             '"description":"Space game\\nwith aliens\\nand lasers","category":"UNC","line":4}',
             '{"name":"EMPTY.TXT","size":0,"date":"1993-12-29","description":"",'
             '"category":"UNC","line":5}'])}),
     BANNER + config_line("TALVEX.CFG") + summary())

# ---------------------------------------------------------------- write the folders


def write(path, text, executable=False):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(text.encode("latin-1"))
    os.chmod(path, 0o755 if executable else 0o644)


if os.path.isdir(CASES):
    for entry in os.listdir(CASES):
        full = os.path.join(CASES, entry)
        if os.path.isdir(full):
            shutil.rmtree(full)
write(os.path.join(CASES, ".gitattributes"),
      "# Fixtures are bytes: CR LF line ends, NUL, 255 and Ctrl-Z stay as they are.\n* -text\n")
for name, c in sorted(cases.items()):
    folder = os.path.join(CASES, name)
    os.makedirs(folder)
    if c["args"]:
        write(os.path.join(folder, "args"), "".join(a + "\n" for a in c["args"]))
    if c["stdin"] is not None:
        write(os.path.join(folder, "stdin"), c["stdin"])
    for rel, text in c["files"].items():
        write(os.path.join(folder, "in", rel), text, rel in c["executable"])
    for rel, text in c["expected"].items():
        write(os.path.join(folder, "expected", rel), text, rel in c["executable"])
    if c["stdout"]:
        write(os.path.join(folder, "stdout"), c["stdout"])
    if c["stderr"]:
        write(os.path.join(folder, "stderr"), c["stderr"])
    write(os.path.join(folder, "status"), "%d\n" % c["status"])
print("%d cases written to %s" % (len(cases), CASES))
