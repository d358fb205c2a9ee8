"""Prints what the public DXF reader ezdxf (Debian's python3-ezdxf) reads from the samples
here: entity counts by type per layout, layouts, block and layer counts, the model space's
extents without the blocks it inserts, and layer colours. The figures in
sdk/dxfimport/tests/DxfSampleTest.cpp were taken from its output."""
import sys
from collections import Counter

import ezdxf
from ezdxf import bbox, recover

# Left out of the extents: what places blocks, and texts, whose boxes depend on their fonts.
PLACED = {"INSERT", "DIMENSION", "ACAD_TABLE", "VIEWPORT", "ATTDEF", "TEXT", "MTEXT"}

for name in sys.argv[1:]:
    try:
        doc = ezdxf.readfile(name)  # binary files are read this way only
    except ezdxf.DXFStructureError:
        doc, _ = recover.readfile(name)
    print(name, doc.dxfversion)
    for layout in doc.layouts:
        counts = Counter(e.dxftype() for e in layout)
        print("  layout %r: %d entities %s" % (layout.name, sum(counts.values()), dict(sorted(counts.items()))))
    own = [e for e in doc.modelspace() if e.dxftype() not in PLACED]
    box = bbox.extents(own, fast=True)
    if box.has_data:
        print("  model extents (%.4f, %.4f) - (%.4f, %.4f)" % (box.extmin.x, box.extmin.y, box.extmax.x, box.extmax.y))
    blocks = [b.name for b in doc.blocks if not b.name.upper().startswith(("*MODEL_SPACE", "*PAPER_SPACE"))]
    print("  blocks", len(blocks), "layers", len(doc.layers))
    print("  layer colours", sorted((l.dxf.name, l.dxf.color, l.is_on(), l.is_frozen()) for l in doc.layers)[:6])
