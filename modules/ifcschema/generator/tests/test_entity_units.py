"""The entity units each module file makes: one `<prefix>RxInit<N>.cpp` per
range of classes, each holding the registration of exactly its own classes
in class order, and `<prefix>RxInit.cpp` calling every class once in the
order of the walks."""

import json
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

from ifcgen import read_schema_text  # noqa: E402
from express import parse_schema  # noqa: E402
from module_model import ModuleModel  # noqa: E402
from module_gen import ModuleWriter  # noqa: E402

MODULES = os.path.join(HERE, "..", "..")

# Module file, then per unit its first and last class.
UNITS = [
    ("ifc4x1/IfcSchema4x1.json", [
        ("IfcActionRequest", "IfcCurveStyleFontPattern"),
        ("IfcCylindricalSurface", "IfcLightSourceAmbient"),
        ("IfcLightSourceDirectional", "IfcReinforcingMeshType"),
        ("IfcRelAggregates", "IfcSystemFurnitureElementType"),
        ("IfcTShapeProfileDef", "IfcZone")]),
    ("ifc2x3/IfcSchema2x3.json", [
        ("Ifc2DCompositeCurve", "IfcDuctFittingType"),
        ("IfcDuctSegmentType", "IfcPlacement"),
        ("IfcPlanarBox", "IfcStructuralConnection"),
        ("IfcStructuralConnectionCondition", "IfcZone")]),
    # The second half of the text, from its 180th entity, takes two units.
    ("ifc2x_final/IfcSchema2xFinal.json", [
        ("IfcOrganization", "IfcRelAssignsToProduct"),
        ("IfcRelAssignsToControl", None),
        (None, "IfcDamper")]),
]


def load(config_path):
    with open(config_path, encoding="utf-8") as f:
        config = json.load(f)
    schema_path = os.path.join(os.path.dirname(config_path), config["schema_file"])
    model = ModuleModel(parse_schema(read_schema_text(schema_path), schema_path),
                        config["unit_size"], config.get("class_order", "alphabetical"))
    return config, model


def defined(text, operation):
    return re.findall(r"^void (\w+)::%s\(\)$" % operation, text, re.M)


def called(text, operation):
    return re.findall(r"^\s*(\w+)::%s\(\);$" % operation, text, re.M)


class EntityUnitsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.written = {}
        for path, _ in UNITS:
            config, model = load(os.path.join(MODULES, path))
            writer = ModuleWriter(model, config, "", "")
            files = dict(writer.entities())
            files.update(writer.registration())
            cls.written[path] = (config["prefix"], model, files)

    def test_each_unit_registers_exactly_its_own_classes_in_class_order(self):
        for path, ranges in UNITS:
            prefix, model, files = self.written[path]
            with self.subTest(module=path):
                units = sorted(n for n in files if re.fullmatch(re.escape(prefix) + r"RxInit\d+\.cpp", n))
                self.assertEqual(units, sorted(f"{prefix}RxInit{i}.cpp" for i in range(1, len(ranges) + 1)))
                names = [c.name for c in model.classes]
                start = 0
                for index, (first, last) in enumerate(ranges, 1):
                    text = files[f"{prefix}RxInit{index}.cpp"]
                    own = defined(text, "rxInit")
                    self.assertEqual(own, names[start:start + len(own)], f"unit {index}")
                    self.assertEqual(defined(text, "rxUninit"), own, f"unit {index}")
                    if first:
                        self.assertEqual(own[0], first, f"unit {index}")
                    if last:
                        self.assertEqual(own[-1], last, f"unit {index}")
                    start += len(own)
                self.assertEqual(start, len(names))

    def test_module_registration_calls_every_class_once_in_walk_order(self):
        for path, _ in UNITS:
            prefix, model, files = self.written[path]
            with self.subTest(module=path):
                text = files[f"{prefix}RxInit.cpp"]
                self.assertEqual(called(text, "rxInit"), model.registration_order())
                self.assertEqual(called(text, "rxUninit"), model.unregistration_order())


if __name__ == "__main__":
    unittest.main()
