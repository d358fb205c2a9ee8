"""The module model over the published schemas: the registration walks in
either class order, the units, the factory's names and the select
wrappers' members."""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

from ifcgen import read_schema_text  # noqa: E402
from express import parse_schema  # noqa: E402
from module_model import ModuleModel, name_hash  # noqa: E402
from checks import compare, module_figures  # noqa: E402

SCHEMA = os.path.join(HERE, "..", "..", "ifc4x1", "IFC4x1.exp")


class Ifc4x1ModelTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.model = ModuleModel(parse_schema(read_schema_text(SCHEMA), SCHEMA), 179)

    def test_every_supertype_registers_before_and_unregisters_after_its_subtypes(self):
        model = self.model
        for order, before in ((model.registration_order(), True), (model.unregistration_order(), False)):
            position = {name: i for i, name in enumerate(order)}
            self.assertEqual(len(position), 801)
            for cls in model.classes:
                if cls.supertype:
                    self.assertEqual(position[cls.supertype] < position[cls.name], before, cls.name)

    def test_profile_tree_walks_as_stated(self):
        tree = ["IfcProfileDef", "IfcArbitraryClosedProfileDef", "IfcArbitraryProfileDefWithVoids",
                "IfcArbitraryOpenProfileDef", "IfcCenterLineProfileDef", "IfcCompositeProfileDef",
                "IfcDerivedProfileDef", "IfcMirroredProfileDef", "IfcParameterizedProfileDef",
                "IfcAsymmetricIShapeProfileDef", "IfcCShapeProfileDef", "IfcCircleProfileDef",
                "IfcCircleHollowProfileDef", "IfcEllipseProfileDef", "IfcIShapeProfileDef",
                "IfcLShapeProfileDef", "IfcRectangleProfileDef", "IfcRectangleHollowProfileDef",
                "IfcRoundedRectangleProfileDef", "IfcTShapeProfileDef", "IfcTrapeziumProfileDef",
                "IfcUShapeProfileDef", "IfcZShapeProfileDef"]
        order = self.model.registration_order()
        start = order.index("IfcProfileDef")
        self.assertEqual(order[start:start + len(tree)], tree)
        post = self.model.unregistration_order()
        start = post.index("IfcArbitraryProfileDefWithVoids")
        self.assertEqual(post[start + 22], "IfcProfileDef")

    def test_factory_slots_find_every_name_and_no_other(self):
        classes, slots = self.model.factory_slots()
        self.assertEqual(len(classes), 671)
        self.assertEqual(len(slots), 2048)
        self.assertEqual(sorted(s for s in slots if s), list(range(1, 672)))

        def find(name):
            slot = name_hash(name) & (len(slots) - 1)
            while slots[slot]:
                if classes[slots[slot] - 1].binding_name == name:
                    return classes[slots[slot] - 1].name
                slot = (slot + 1) & (len(slots) - 1)
            return None

        for cls in classes:
            self.assertEqual(find(cls.binding_name), cls.name)
        for name in ("ifcroot", "ifcwal", "ifcwallx", "", "IfcWall".lower() + " "):
            self.assertIsNone(find(name), name)
        # Names that differ in one byte of any word land apart.
        self.assertEqual(len({name_hash("ifcwall" + c) for c in "abcdefgh"}), 8)
        self.assertNotEqual(name_hash("ifcflowterminal"), name_hash("ifcflowterminam"))

    def test_wrappers_offer_the_flattened_members(self):
        counts = {"IfcValue": 108, "IfcMetricValueSelect": 113, "IfcAppliedValueSelect": 110,
                  "IfcFillStyleSelect": 5, "IfcCurveFontOrScaledCurveFontSelect": 3, "IfcActorSelect": 3}
        for name, count in counts.items():
            self.assertEqual(len(self.model.select_members(name)), count, name)
        kinds = {m.name: m.kind for m in self.model.select_members("IfcValue")}
        self.assertEqual(kinds["IfcCountMeasure"], "REAL")
        self.assertEqual(kinds["IfcTimeStamp"], "INTEGER")
        self.assertEqual(kinds["IfcBinary"], "STRING")
        self.assertEqual(kinds["IfcCompoundPlaneAngleMeasure"], "INTEGER_LIST")

    def test_a_figure_that_differs_is_reported(self):
        figures = module_figures(self.model, read_schema_text(SCHEMA))
        self.assertEqual(compare({"entities": 801, "abstract": 130, "text_bytes": 367246}, figures), [])
        wrong = {"entities": 800, "roots": 60, "units": [["IfcActionRequest", "IfcZone", 801]],
                 "registration_head": ["IfcAddress"], "unknown_figure": 1}
        self.assertEqual(len(compare(wrong, figures)), len(wrong))


FINAL = os.path.join(HERE, "..", "..", "ifc2x_final", "IFC2X_FINAL.exp")


class DeclarationOrderTest(unittest.TestCase):
    """IFC2X_FINAL, whose classes keep the order of the text: 26 of them
    come before their supertype, so only the walks put supertypes first."""

    @classmethod
    def setUpClass(cls):
        cls.schema = parse_schema(read_schema_text(FINAL), FINAL)
        cls.model = ModuleModel(cls.schema, [179, 191], "declaration")

    def test_classes_roots_and_subtypes_keep_the_text_order(self):
        self.assertEqual([c.name for c in self.model.classes], list(self.schema.entities))
        self.assertEqual(self.model.roots[0].name, "IfcOrganization")
        self.assertEqual(self.model.entities["IfcAddress"].subtypes, ["IfcPostalAddress", "IfcTelecomAddress"])
        order = self.model.registration_order()
        self.assertLess(order.index("IfcRoot"), order.index("IfcObject"))
        self.assertLess(order.index("IfcObject"), order.index("IfcProduct"))

    def test_unit_sizes_must_account_for_every_class(self):
        self.assertEqual([len(u) for u in self.model.units], [179, 191])
        for sizes in ([179, 190], [370, 0]):
            with self.assertRaises(ValueError):
                ModuleModel(self.schema, sizes, "declaration")
        with self.assertRaises(ValueError):
            ModuleModel(self.schema, 179, "by size")

    def test_wrapper_members_come_in_ascii_order_not_the_text_order(self):
        cases = [
            ("IfcDateTimeSelect", ["IfcCalendarDate", "IfcDateAndTime", "IfcLocalTime"]),
            ("IfcUnit", ["IfcDerivedUnit", "IfcMonetaryUnit", "IfcNamedUnit"]),
            ("IfcFMStandardSelect", ["IfcEquipmentStandard", "IfcFurnitureStandard", "IfcSpaceProgram"]),
            ("IfcSimpleValue", ["IfcBoolean", "IfcIdentifier", "IfcInteger", "IfcLabel", "IfcLogical",
                                "IfcReal", "IfcText"]),
        ]
        for select, members in cases:
            self.assertEqual([m.name for m in self.model.select_members(select)], members, select)
        value = [m.name for m in self.model.select_members("IfcValue")]
        self.assertEqual((len(value), value[0], value[-1]),
                         (79, "IfcAbsorbedDoseMeasure", "IfcVolumetricFlowRateMeasure"))
        self.assertEqual(value, sorted(set(value)))

    def test_checkpoints_compare_only_the_classes_named(self):
        figures = module_figures(self.model, read_schema_text(FINAL))
        self.assertEqual(compare({"registration_checkpoints": {"IfcRoot": [165, 163, 334]},
                                  "declared_before_supertype": 26}, figures), [])
        self.assertEqual(len(compare({"registration_checkpoints": {"IfcRoot": [165, 164, 334]}}, figures)), 1)


class OtherSchemasTest(unittest.TestCase):
    def test_every_attribute_of_every_schema_has_a_member_type(self):
        from cpp_types import member_type
        for name, entities in (("ifc2x3/IFC2X3_TC1.exp", 653), ("ifc2x_final/IFC2X_FINAL.exp", 370)):
            path = os.path.join(HERE, "..", "..", name)
            model = ModuleModel(parse_schema(read_schema_text(path), path), 179)
            self.assertEqual(len(model.classes), entities)
            for cls in model.classes:
                for member in cls.members:
                    self.assertTrue(member_type(member.kind)[0], f"{name} {cls.name}.{member.name}")


if __name__ == "__main__":
    unittest.main()
