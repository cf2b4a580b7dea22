#!/usr/bin/env python3
"""A CSV file read by Python's csv module against the rows it should hold:
EXPECTED has the fields split by U+001F and the rows ended by U+001E; the
fields are split at DELIMITER, "," when not given, and a UTF-8 byte-order
mark is skipped."""
import csv
import sys


def main(path, expected_path, delimiter=","):
    with open(expected_path, encoding="utf-8", newline="") as f:
        expected = [row.split("\x1f") for row in f.read().split("\x1e")[:-1]]
    with open(path, encoding="utf-8-sig", newline="") as f:  # strict: fails on a byte not UTF-8
        rows = list(csv.reader(f, delimiter=delimiter, strict=True))
    if rows != expected:
        sys.exit(f"read back {rows!r}\nexpected  {expected!r}")


if __name__ == "__main__":
    main(*sys.argv[1:4])
