"""What the generator makes of the IFC4X1 schema for the reflection
properties: the template each attribute's class derives from, the value type
its member declares, where members are placed, and the construction units."""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

from ifcgen import read_schema_text  # noqa: E402
from express import parse_schema  # noqa: E402
from module_model import ModuleModel  # noqa: E402
from property_gen import PropertyModel  # noqa: E402

SCHEMA = os.path.join(HERE, "..", "..", "ifc4x1", "IFC4x1.exp")
COLLECTIONS = {"IfcObjectDefinition.IsDecomposedBy": ["RelatedObjects", "Contains elements"]}


class Ifc4x1PropertiesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.model = ModuleModel(parse_schema(read_schema_text(SCHEMA), SCHEMA), 179)
        cls.props = PropertyModel(cls.model, {"unit_size": 150, "collections": COLLECTIONS})

    def prop(self, entity, attribute):
        return next(p for p in self.props.properties[entity] if p.attribute == attribute)

    def test_each_kind_derives_from_its_template_and_declares_its_value_type(self):
        cases = [
            ("IfcCircle", "Radius", "HxIfcSchema::ValueProperty<IfcCircle, double, ", "double"),
            ("IfcRoot", "GlobalId", "HxIfcSchema::ValueProperty<IfcRoot, HxIfcGUID, ", "HxIfcGUID"),
            ("IfcRoot", "Name", "HxIfcSchema::StringProperty<IfcRoot, ", "HxString"),
            ("IfcActorRole", "UserDefinedRole", "HxIfcSchema::StringProperty<", "HxString"),
            ("IfcBlobTexture", "RasterCode", "HxIfcSchema::StringProperty<", "HxString"),
            ("IfcWall", "PredefinedType", "HxIfcSchema::EnumerationProperty<IfcWall, IfcWallTypeEnumTypeProvider>",
             "enumeration"),
            ("IfcActor", "TheActor", "HxIfcSchema::SelectProperty", "HxDAI::Select*"),
            ("IfcActor", "IsActingUpon", "HxIfcSchema::ArrayProperty<IfcActor, HxArray<HxDAIObjectId>, &IfcActor::getInv",
             "HxArray<HxDAIObjectId>"),
            ("IfcCartesianPointList2D", "CoordList", "HxIfcSchema::ArrayProperty<", "HxArray<HxArray<double>>"),
            ("IfcMaterialLayer", "ToMaterialLayerSet", "HxIfcSchema::InverseReferenceProperty<", "HxDAIObjectId"),
            ("IfcObjectDefinition", "IsDecomposedBy",
             "HxIfcSchema::RelatedCollectionProperty<HxIfcSchema::kRelatedObjects>", "HxArray<HxDAIObjectId>"),
        ]
        for entity, attribute, base, label in cases:
            with self.subTest(f"{entity}.{attribute}"):
                p = self.prop(entity, attribute)
                self.assertTrue(p.base.startswith(base), p.base)
                self.assertEqual(p.type_label, label)

    def test_members_follow_the_declaration_explicit_before_inverse_and_none_for_derived(self):
        names = lambda e: [p.attribute for p in self.props.properties[e]]  # noqa: E731
        self.assertEqual(names("IfcActor"), ["TheActor", "IsActingUpon"])
        self.assertEqual(names("IfcCartesianPoint"), ["Coordinates"])
        self.assertEqual(names("IfcGeometricRepresentationSubContext"),
                         ["ParentContext", "TargetScale", "TargetView", "UserDefinedTargetView"])
        self.assertNotIn("IfcBuildingElement", self.props.properties)

    def test_only_members_under_ifcroot_are_placed_and_collections_never(self):
        self.assertTrue(self.prop("IfcAnnotation", "ContainedInStructure").placed)
        self.assertFalse(self.prop("IfcActorRole", "Role").placed)
        self.assertFalse(self.prop("IfcObjectDefinition", "IsDecomposedBy").placed)

    def test_a_collection_of_no_attribute_is_refused(self):
        wrong = PropertyModel(self.model, {"unit_size": 150, "collections": {"IfcWall.Nothing": ["RelatedObjects", ""]}})
        with self.assertRaises(ValueError):
            wrong.figures()

    def test_unit_sizes_that_leave_constructors_out_are_refused(self):
        with self.assertRaises(ValueError):
            PropertyModel(self.model, {"unit_size": [150, 150]})


if __name__ == "__main__":
    unittest.main()
