#!/usr/bin/env python3
"""Writes a large FILES.BBS in the dialects the reader takes, for bench/listings.sh.

Usage: gen_files_bbs.py OUT ENTRIES [SEED]

Per entry a name, on most a size and a date (some with a download counter, some with a
four-digit year, some without size or date), a description, and on about one in four one to
three continuation lines (blank-led, tab-led, "|" at column 32, "+" or ">"); now and then a
heading. Lines end with CR LF. The output depends only on the arguments.
"""

import random
import sys


def main():
    out, entries = sys.argv[1], int(sys.argv[2])
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    words = ("archive utility game editor text viewer shareware update patch disk image "
             "fonts music demo source driver tool collection").split()
    extensions = ["ZIP", "ARJ", "LZH", "TXT", "EXE", "RAR"]
    marks = ["   ", "\t", " " * 31 + "| ", "  + ", "  > "]
    with open(out, "wb") as listing:
        lines = []
        for number in range(entries):
            if number % 500 == 0:
                lines.append(f"---- Area section {number // 500} ".ljust(60, "-"))
            name = "".join(rng.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")
                           for _ in range(rng.randint(3, 8))) + "." + rng.choice(extensions)
            description = " ".join(rng.choice(words) for _ in range(rng.randint(3, 9)))
            month, day, year = rng.randint(1, 12), rng.randint(1, 28), rng.randint(80, 125)
            kind = rng.random()
            size = f"{rng.randint(100, 9_999_999):,}"
            if kind < 0.5:
                line = f"{name:<12} {size:>10} {month:02}-{day:02}-{year % 100:02} {description}"
            elif kind < 0.7:
                line = (f"{name:<12} [{rng.randint(0, 99):02}] {size:>10} "
                        f"{month:02}/{day:02}/{year % 100:02} {description}")
            elif kind < 0.9:
                line = (f"{name:<12} {size:>10} {month:02}-{day:02}-{1900 + year} "
                        f"{description}")
            else:
                line = f"{name:<12} {description}"
            lines.append(line)
            if rng.random() < 0.25:
                for _ in range(rng.randint(1, 3)):
                    lines.append(rng.choice(marks) + " ".join(
                        rng.choice(words) for _ in range(rng.randint(2, 8))))
            if len(lines) > 10000:
                listing.write(("\r\n".join(lines) + "\r\n").encode())
                lines = []
        listing.write(("\r\n".join(lines) + "\r\n").encode() if lines else b"")


if __name__ == "__main__":
    main()
