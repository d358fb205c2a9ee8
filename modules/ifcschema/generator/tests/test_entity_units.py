"""The units each module file makes: one `<prefix>RxInit<N>.cpp` per range of
classes, each holding the registration of exactly its own classes in class
order, `<prefix>RxInit.cpp` calling every class once in the order of the
walks, and one `<prefix>RxPropertiesConstruction<N>.cpp` per range of member
constructors, all of which the property start-up attaches in class order."""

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
from property_gen import PropertyWriter  # noqa: E402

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

# Module file, then per construction unit its first and last entity.
CONSTRUCTION_UNITS = [
    ("ifc4x1/IfcSchema4x1.json", [
        ("IfcActionRequest", "IfcCurrencyRelationship"),
        ("IfcCurtainWall", "IfcLightSourceDirectional"),
        ("IfcLightSourceGoniometric", "IfcRegularTimeSeries"),
        ("IfcReinforcementBarProperties", "IfcSurfaceStyleRendering"),
        ("IfcSurfaceStyleShading", "IfcZone")]),
    ("ifc2x3/IfcSchema2x3.json", [
        ("IfcActionRequest", "IfcElectricMotorType"),
        ("IfcElectricTimeControlType", "IfcProjectOrder"),
        ("IfcProjectOrderRecord", "IfcStructuralSteelProfileProperties"),
        ("IfcStructuralSurfaceMember", "IfcZShapeProfileDef")]),
    ("ifc2x_final/IfcSchema2xFinal.json", [
        ("IfcOrganization", "IfcRelDefinesByProperties"),
        ("IfcRelDefines", "IfcLaborResource"),
        ("IfcSubContractResource", "IfcDamper")]),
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


def constructors(text):
    return re.findall(r"^void construct(\w+)Properties\(HxRxMemberCollectionBuilder& builder, void\*\)$", text, re.M)


def attached(text):
    return re.findall(r"^  \{(\w+)::desc, construct(\w+)Properties\}", text, re.M)


def numbered(files, stem):
    return sorted((n for n in files if re.fullmatch(re.escape(stem) + r"\d+\.cpp", n)),
                  key=lambda n: int(re.search(r"(\d+)\.cpp$", n).group(1)))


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
            files.update(PropertyWriter(writer._fill, writer._name, model, config["rx_properties"]).files())
            cls.written[path] = (config["prefix"], model, files)

    def test_each_unit_registers_exactly_its_own_classes_in_class_order(self):
        for path, ranges in UNITS:
            prefix, model, files = self.written[path]
            with self.subTest(module=path):
                units = numbered(files, f"{prefix}RxInit")
                self.assertEqual(units, [f"{prefix}RxInit{i}.cpp" for i in range(1, len(ranges) + 1)])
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

    def test_each_construction_unit_holds_exactly_its_own_member_constructors(self):
        for path, ranges in CONSTRUCTION_UNITS:
            prefix, model, files = self.written[path]
            with self.subTest(module=path):
                units = numbered(files, f"{prefix}RxPropertiesConstruction")
                expected = [f"{prefix}RxPropertiesConstruction{i}.cpp" for i in range(1, len(ranges) + 1)]
                self.assertEqual(units, expected)
                entities = [c.name for c in model.classes if c.has_own_attributes]
                held = []
                for name, (first, last) in zip(units, ranges):
                    own = constructors(files[name])
                    self.assertEqual((own[0], own[-1]), (first, last), name)
                    self.assertEqual(attached(files[name]), [(e, e) for e in own], name)
                    held += own
                self.assertEqual(held, entities)
                self.assertEqual(called(files[f"{prefix}RxPropertiesInit.cpp"], "attachMemberConstructors"),
                                 [u[:-len(".cpp")] for u in units])

    def test_module_registration_calls_every_class_once_in_walk_order(self):
        for path, _ in UNITS:
            prefix, model, files = self.written[path]
            with self.subTest(module=path):
                text = files[f"{prefix}RxInit.cpp"]
                self.assertEqual(called(text, "rxInit"), model.registration_order())
                self.assertEqual(called(text, "rxUninit"), model.unregistration_order())


if __name__ == "__main__":
    unittest.main()
