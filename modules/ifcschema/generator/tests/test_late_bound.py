"""What the generator makes of the IFC4X1 schema for the late-bound access
by name and by code: which classes override, where a name or code is handed
on, and how DERIVE redeclarations answer."""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

from ifcgen import read_schema_text  # noqa: E402
from express import parse_schema  # noqa: E402
from module_model import ModuleModel  # noqa: E402
from late_bound_gen import LateBoundWriter  # noqa: E402
from render import fill  # noqa: E402

SCHEMA = os.path.join(HERE, "..", "..", "ifc4x1", "IFC4x1.exp")


class Ifc4x1LateBoundTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.model = ModuleModel(parse_schema(read_schema_text(SCHEMA), SCHEMA), 179)
        cls.writer = LateBoundWriter(lambda t, **v: fill(t, **v, prefix="Ifc4x1"), cls.model,
                                     {"copied_text_types": ["IfcLanguageId"]})

    def code(self, name):
        return self.writer.definitions(self.model.entities[name])

    def test_puts_by_name_skip_supertypes_without_explicit_attributes(self):
        cases = {"IfcWall": "IfcElement", "IfcObject": "IfcRoot", "IfcGroup": "IfcObject",
                 "IfcStyledItem": None, "IfcSurfaceTexture": None, "IfcRoot": None}
        for name, target in cases.items():
            with self.subTest(name):
                self.assertEqual(self.writer.put_target(self.model.entities[name]), target)

    def test_the_classes_that_keep_the_cores_put_are_those_without_any_explicit_attribute_above(self):
        keeps = sorted(c.name for c in self.model.classes
                       if not c.members and self.writer.put_target(c) is None)
        self.assertEqual(keeps, [
            "IfcBoundedCurve", "IfcBoundedSurface", "IfcCartesianPointList", "IfcConnectionGeometry", "IfcCurve",
            "IfcExternalInformation", "IfcGeometricRepresentationItem", "IfcLoop", "IfcMaterialDefinition",
            "IfcMaterialUsageDefinition", "IfcObjectPlacement", "IfcPoint", "IfcPreDefinedProperties",
            "IfcPresentationItem", "IfcPropertyAbstraction", "IfcRepresentationItem", "IfcSolidModel",
            "IfcSurface", "IfcTessellatedItem", "IfcTopologicalRepresentationItem", "IfcVertex"])

    def test_derived_redeclarations_read_derived_by_name_and_empty_by_code(self):
        text = self.code("IfcSIUnit")
        self.assertIn('"dimensions"))\n    return getDerivedAttr(attrName);', text)
        self.assertIn("case HxIfc::kAttrDimensions:\n    return HxRxValue();", text)
        self.assertNotIn("unsetValue(m_Dimensions)", text)
        # Without own explicit attributes the redeclaration is not compared.
        mirrored = self.code("IfcMirroredProfileDef")
        self.assertNotIn('"operator"', mirrored)
        self.assertIn("return IfcDerivedProfileDef::getAttr(attrName);", mirrored)

    def test_only_instantiable_classes_check_access_on_a_read_by_name(self):
        self.assertNotIn('checkReadAccess(this, "getAttr")', self.code("IfcRoot"))
        self.assertIn('checkReadAccess(this, "getAttr")', self.code("IfcProject"))
        self.assertEqual(self.code("IfcBuildingElement"), "")

    def test_a_language_tag_is_read_as_a_copy(self):
        text = self.code("IfcLibraryReference")
        self.assertIn("attrValueCopy(m_Language)", text)
        self.assertIn("attrValue(m_Description)", text)


if __name__ == "__main__":
    unittest.main()
