#!/usr/bin/python3
"""make_references.py BUILD_DIR [CORPUS_DIR [FILE...]]: makes the reference figures the CAD corpus test
(tests/cad-corpus) holds the import against, one JSON file per corpus file in
tests/cad-corpus/references: Open CASCADE's own read of each STEP and IGES file (through
BUILD_DIR/bin/cad-occt-reference) and ezdxf's of each DXF drawing (ezdxf_reference.py, with
Debian's python3-ezdxf). Run outside the tests, after a build, whenever Open CASCADE or ezdxf
change (FILE...: only those, by their path in the corpus); CORPUS_DIR defaults to
../shared/corpus/cad beside the repository."""
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(ROOT, "tests", "cad-corpus", "references")
# Files whose 8-bit names the reference reads in a code page: a Russian SolidWorks export.
CODE_PAGES = {"formats2/S01_sw2017_russian.stp": "CP1251"}
# Files Open CASCADE's mesher never ends on at its shortest facet edge (a tenth of the chord
# height): meshed with none shorter than the chord height.
SHORTEST_EDGE = {"formats2/I01_inventor2011_spring.igs"}


def occt(build, path, relative):
    command = [os.path.join(build, "bin", "cad-occt-reference")]
    if relative in SHORTEST_EDGE:
        command.append("--shortest-edge")
    command.append(path)
    if relative in CODE_PAGES:
        command.append(CODE_PAGES[relative])
    result = subprocess.run(command, capture_output=True, text=True, timeout=600)
    if result.returncode < 0:
        # Open CASCADE itself fails on the file: there is nothing to hold the import against
        # but that it reads the file.
        return {"read": False, "readerFailed": "Open CASCADE 7.6 stops on signal %d" % -result.returncode,
                "reader": "Open CASCADE 7.6 (XCAF, BRepMesh_IncrementalMesh)"}
    if not result.stdout:
        raise RuntimeError(path + ": " + result.stderr)
    figures = json.loads(result.stdout)
    figures["reader"] = "Open CASCADE 7.6 (XCAF, BRepMesh_IncrementalMesh)"
    if relative in CODE_PAGES:
        figures["codePage"] = CODE_PAGES[relative]
    if relative in SHORTEST_EDGE:
        figures["shortestEdge"] = "chord height"
    return figures


def ezdxf(path):
    result = subprocess.run(["/usr/bin/python3", os.path.join(HERE, "ezdxf_reference.py"), path],
                            capture_output=True, text=True, timeout=600, check=True)
    figures = json.loads(result.stdout)
    figures["reader"] = "ezdxf"
    return figures


def main():
    build = sys.argv[1]
    corpus = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "..", "shared", "corpus", "cad")
    only = set(sys.argv[3:])
    os.makedirs(OUT, exist_ok=True)
    for folder, _, files in sorted(os.walk(corpus)):
        for name in sorted(files):
            extension = name.rsplit(".", 1)[-1].lower()
            if extension not in ("stp", "step", "igs", "iges", "dxf"):
                continue
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, corpus)
            if only and relative not in only:
                continue
            figures = ezdxf(path) if extension == "dxf" else occt(build, path, relative)
            figures = {"file": relative, **figures}
            with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as out:
                json.dump(figures, out, ensure_ascii=False, indent=1, sort_keys=False)
                out.write("\n")
            print(relative, file=sys.stderr)


if __name__ == "__main__":
    main()
