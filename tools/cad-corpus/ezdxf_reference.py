#!/usr/bin/python3
"""ezdxf_reference.py FILE: ezdxf's read of a DXF drawing as make_references.py stores it for
the CAD corpus test: per layout (the model first, then the paper layouts in tab order) the
entities by DXF type with every block reference exploded into the entities its block places
(nested ones too; a block's attributes count as ATTRIB), the texts of TEXT, ATTRIB and ATTDEF
entities as plain text, the measured values of dimensions, and the extents of the
model space. Prints one JSON object. Run with Debian's python3-ezdxf."""
import json
import math
import re
import sys
from collections import Counter

import ezdxf
from ezdxf import bbox

# Explosion deeper than this is a block that places itself: no drawing nests blocks so deep.
DEEPEST = 32


def explode(entity, depth=0):
    """The entity, or the entities a block reference places, exploded in turn."""
    if entity.dxftype() != "INSERT" or depth > DEEPEST:
        yield entity
        return
    for attrib in entity.attribs:
        yield attrib
    try:
        placed = list(entity.virtual_entities())
    except Exception:  # a reference to a missing block or one ezdxf cannot place
        return
    for child in placed:
        yield from explode(child, depth + 1)


UNICODE_ESCAPE = re.compile(r"\\U\+([0-9A-Fa-f]{4})")


def text_of(entity):
    """The text of a single-line text entity (TEXT, ATTRIB, ATTDEF), as plain text, its \\U+XXXX
    escapes read as the characters AutoCAD shows for them."""
    if entity.dxftype() not in ("TEXT", "ATTRIB", "ATTDEF"):
        return None
    try:
        text = entity.plain_text()
    except Exception:
        return None
    return UNICODE_ESCAPE.sub(lambda m: chr(int(m.group(1), 16)), text)


def layout_figures(layout):
    kinds = Counter()
    texts = []
    dimensions = []
    for top in layout:
        for entity in explode(top):
            kind = entity.dxftype()
            kinds[kind] += 1
            text = text_of(entity)
            if text is not None:
                texts.append(text)
            if kind == "DIMENSION":
                try:
                    value = entity.get_measurement()
                    if hasattr(value, "magnitude"):
                        value = value.magnitude
                    if isinstance(value, (int, float)) and math.isfinite(value):
                        dimensions.append(round(float(value), 6))
                except Exception:
                    pass
    return {"entities": dict(sorted(kinds.items())), "texts": sorted(texts), "dimensions": sorted(dimensions)}


def main():
    doc = ezdxf.readfile(sys.argv[1])
    layouts = {}
    order = []
    for layout in [doc.modelspace()] + [l for l in doc.layouts if l.name != "Model"]:
        layouts[layout.name] = layout_figures(layout)
        order.append(layout.name)
    # Entity by entity: ezdxf cannot measure some (a text of a style the drawing lacks), and
    # those are left out of the extents.
    box = bbox.BoundingBox()
    for entity in doc.modelspace():
        try:
            box.extend(bbox.extents([entity], fast=False))
        except Exception:
            pass
    extents = [box.extmin.x, box.extmin.y, box.extmin.z, box.extmax.x, box.extmax.y, box.extmax.z] if box.has_data else None
    print(json.dumps({"version": doc.dxfversion, "layouts": layouts, "layoutOrder": order, "extents": extents},
                     ensure_ascii=False, indent=1))


if __name__ == "__main__":
    main()
