#!/usr/bin/env python3
"""Writes a large IFC file for the reading benchmark: the DATA sections of
the sample files, copied again and again with their instance labels moved
past the previous copy's, under one header (IFC4X1 unless --schema names
another, such as IFC4 for readers that know no IFC4X1), up to the asked size."""

import argparse
import glob
import os
import re

_TOKENS = re.compile(r"'(?:[^']|'')*'|#(\d+)")
_RECORD = re.compile(r"^\s*#\d+\s*=", re.M)

HEADER = """ISO-10303-21;
HEADER;
FILE_DESCRIPTION(('ViewDefinition [CoordinationView]'),'2;1');
FILE_NAME('large.ifc','2020-01-01T00:00:00',('benchmark'),('HFN'),'make_large_ifc.py','','');
FILE_SCHEMA(('{schema}'));
ENDSEC;
DATA;
"""


def data_section(text):
    start = text.index("DATA;") + len("DATA;")
    end = text.index("ENDSEC;", start)
    body = re.sub(r"/\*.*?\*/", "", text[start:end], flags=re.S)
    return body.strip() + "\n"


def max_label(body):
    return max(int(m.group(1)) for m in _TOKENS.finditer(body) if m.group(1))


def shifted(body, offset):
    """The body with every label outside strings moved by offset."""
    return _TOKENS.sub(lambda m: "#%d" % (int(m.group(1)) + offset) if m.group(1) else m.group(0), body)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("samples", help="folder of the IFC sample files")
    parser.add_argument("out")
    parser.add_argument("--megabytes", type=float, default=40)
    parser.add_argument("--schema", default="IFC4X1")
    args = parser.parse_args()
    bodies = []
    for path in sorted(glob.glob(os.path.join(args.samples, "*.ifc"))):
        with open(path, encoding="latin-1") as f:
            body = data_section(f.read())
        bodies.append((body, max_label(body)))
    if not bodies:
        raise SystemExit("make_large_ifc: no samples in " + args.samples)
    limit = int(args.megabytes * 1024 * 1024)
    header = HEADER.replace("{schema}", args.schema)
    written, offset = len(header), 0
    tmp = args.out + ".tmp"
    with open(tmp, "w", encoding="latin-1", newline="\n") as out:
        out.write(header)
        while written < limit:
            for body, top in bodies:
                text = shifted(body, offset)
                out.write(text)
                written += len(text)
                offset += top
        out.write("ENDSEC;\nEND-ISO-10303-21;\n")
    os.replace(tmp, args.out)


if __name__ == "__main__":
    main()
