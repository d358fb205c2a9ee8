#!/usr/bin/python3
"""ezdxf_reference.py FILE: ezdxf's read of a DXF drawing as make_references.py stores it for
the CAD corpus test: per layout (the model first, then the paper layouts in tab order) the
entities by DXF type with every block reference exploded into the entities its block places
(nested ones too; a block's attributes count as ATTRIB), the texts of TEXT, ATTRIB and ATTDEF
entities as plain text, the value text each dimension shows, and the extents of the model
space. Prints one JSON object. Run with Debian's python3-ezdxf."""
import json
import re
import sys
from collections import Counter

import ezdxf
import ezdxf.tools.text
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


# A stacked fraction's parts (\\Snumerator/denominator;, also # and ^) are drawn one over the
# other: as lines of their own.
STACK = re.compile(r"\\S(.*?)(?<!\\)[/#^](.*?);")


def drawn_text(entity):
    """The plain text of a TEXT, ATTRIB or MTEXT entity as drawn; None for other entities."""
    if entity.dxftype() == "MTEXT":
        content = STACK.sub(lambda m: "\\P" + m.group(1) + "\\P" + m.group(2) + "\\P", entity.text)
        text = ezdxf.tools.text.fast_plain_mtext(content)
    elif entity.dxftype() in ("TEXT", "ATTRIB"):
        text = entity.plain_text()
    else:
        return None
    return UNICODE_ESCAPE.sub(lambda m: chr(int(m.group(1), 16)), text)


def block_texts(entities, depth=0):
    """The texts a block's entities draw, nested block references exploded."""
    texts = []
    for entity in entities:
        text = drawn_text(entity)
        if text is not None:
            texts.append(text)
        elif entity.dxftype() == "INSERT" and depth <= DEEPEST:
            texts.extend(drawn_text(a) for a in entity.attribs)
            try:
                texts.extend(block_texts(list(entity.virtual_entities()), depth + 1))
            except Exception:  # a reference ezdxf cannot place
                pass
    return texts


def dimension_text(dimension):
    """The value text a dimension shows: what its block draws, or where the file gives it no
    block (QCAD, dxflib), what ezdxf's own rendering of the dimension draws; None when
    neither draws a text."""
    source = dimension.origin_of_copy or dimension
    block = source.get_geometry_block()
    if block is None or len(block) == 0:
        try:
            source.render()
        except Exception:
            # The parts ezdxf makes take the dimension's layer, whose name it may refuse
            # (an R12 file's \U+ escape); the layer draws no text.
            try:
                source.dxf.layer = "0"
                source.render()
            except Exception:
                return None
        block = source.get_geometry_block()
    texts = [t for t in block_texts(block)] if block is not None else []
    lines = [line.strip() for text in texts for line in text.split("\n")]
    return "\n".join(line for line in lines if line) or None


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
                source = entity.origin_of_copy or entity
                dimensions.append({"handle": source.dxf.handle, "text": dimension_text(entity)})
    dimensions.sort(key=lambda d: (d["handle"], d["text"] or ""))
    return {"entities": dict(sorted(kinds.items())), "texts": sorted(texts), "dimensions": dimensions}


def main():
    doc = ezdxf.readfile(sys.argv[1])
    # Entity by entity: ezdxf cannot measure some (a text of a style the drawing lacks), and
    # those are left out of the extents. Measured before the dimensions without blocks are
    # rendered, which adds their blocks to the drawing.
    box = bbox.BoundingBox()
    for entity in doc.modelspace():
        try:
            box.extend(bbox.extents([entity], fast=False))
        except Exception:
            pass
    extents = [box.extmin.x, box.extmin.y, box.extmin.z, box.extmax.x, box.extmax.y, box.extmax.z] if box.has_data else None
    layouts = {}
    order = []
    for layout in [doc.modelspace()] + [l for l in doc.layouts if l.name != "Model"]:
        layouts[layout.name] = layout_figures(layout)
        order.append(layout.name)
    print(json.dumps({"version": doc.dxfversion, "layouts": layouts, "layoutOrder": order, "extents": extents},
                     ensure_ascii=False, indent=1))


if __name__ == "__main__":
    main()
