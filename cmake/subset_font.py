#!/usr/bin/python3
"""Cuts a font down to the characters the game can show, for builds whose every byte is a download.

Kept: printable ASCII (numbers, and any Latin text made at run time) and every character found in
the given folders' scene files and sources, which hold all the texts the game shows. The missing-
glyph outline stays, so a character that slipped through still draws as a box.
"""
import argparse
import pathlib

from fontTools import subset

TEXT_SUFFIXES = {".json", ".h", ".cpp"}


def used_characters(folders):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for folder in folders:
        for path in sorted(pathlib.Path(folder).rglob("*")):
            if path.is_file() and path.suffix in TEXT_SUFFIXES:
                chars |= set(path.read_text(encoding="utf-8", errors="ignore"))
    return sorted(ord(c) for c in chars if c.isprintable())


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--font", required=True)
    parser.add_argument("--index", type=int, default=0, help="face within a collection (.ttc)")
    parser.add_argument("--out", required=True)
    parser.add_argument("folders", nargs="+")
    args = parser.parse_args()

    options = subset.Options()
    options.font_number = args.index
    options.notdef_outline = True
    # The rasteriser ignores hinting, and the layout tables only serve shaping it does not do.
    options.hinting = False
    options.layout_features = []
    font = subset.load_font(args.font, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=used_characters(args.folders))
    subsetter.subset(font)
    subset.save_font(font, args.out, options)


if __name__ == "__main__":
    main()
