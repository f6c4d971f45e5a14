#!/usr/bin/env python3
"""Fills the unfinished entries of the translation sources after lupdate.

The Chinese file takes every source text as it stands (the texts are written in
Chinese). The English file takes its translations from a tab-separated file of
"source<TAB>English" lines given on the command line (a line break inside a
text written as \\n); entries still missing
are listed and the script exits 1.

    scripts/update-translations.sh
    scripts/fill-translations.py new-texts.tsv
"""
import sys
import xml.etree.ElementTree as ET

TS_DIR = "resources/translations/"


def load_pairs(paths):
    pairs = {}
    for path in paths:
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.rstrip("\n")
                if line and not line.startswith("#") and "\t" in line:
                    source, english = line.split("\t", 1)
                    # A line break inside a text is written as \n.
                    pairs[source.replace("\\n", "\n")] = english.replace("\\n", "\n")
    return pairs


def fill(path, table):
    tree = ET.parse(path)
    missing = []
    for message in tree.getroot().iter("message"):
        source = message.find("source").text
        translation = message.find("translation")
        if translation.get("type") != "unfinished" and translation.text:
            continue
        if table is None:
            translation.text = source
        elif source in table:
            translation.text = table[source]
        else:
            missing.append(source)
            continue
        translation.attrib.pop("type", None)
    ET.indent(tree)
    with open(path, "wb") as f:
        f.write(b'<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n')
        tree.write(f, encoding="utf-8", xml_declaration=False)
    return missing


def main():
    fill(TS_DIR + "Velmorant_CN.ts", None)
    missing = fill(TS_DIR + "Velmorant_EN.ts", load_pairs(sys.argv[1:]))
    for source in missing:
        print("no English translation:", source)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
