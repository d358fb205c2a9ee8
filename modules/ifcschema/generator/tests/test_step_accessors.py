"""What the generator makes of the IFC4X1 schema for STEP records, inverse
passes and typed accessors, checked against the published figures."""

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
from accessor_gen import AccessorWriter  # noqa: E402
from render import fill  # noqa: E402

SCHEMA = os.path.join(HERE, "..", "..", "ifc4x1", "IFC4x1.exp")
CONFIG = {"schema_file": "IFC4x1.exp", "module": "IfcSchema4x1", "namespace": "HxIfc4x1",
          "prefix": "Ifc4x1", "step_fields": True, "typed_accessors": True}


class Ifc4x1StepAndAccessorTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.model = ModuleModel(parse_schema(read_schema_text(SCHEMA), SCHEMA), 179)
        cls.writer = ModuleWriter(cls.model, CONFIG, "", "")

    def test_accessor_families_of_the_first_range_have_the_stated_sizes(self):
        accessors = AccessorWriter(lambda t, **v: fill(t, **v), self.model.schema)
        text = "".join(accessors.declarations(c) for c in self.model.classes
                       if "IfcActionRequest" <= c.name <= "IfcMaterialDefinitionRepresentation")
        counts = {
            "scalar getters": len(re.findall(r"^  \S+ get\w+\(\) const;$", text, re.M))
            - len(re.findall(r"^  HxDAIObjectId getInv\w+\(\) const;$", text, re.M)),
            "scalar setters": len(re.findall(r"^  void set\w+\(", text, re.M)),
            "select references": len(re.findall(r"^  \w+ [a-z]\w*\(\);$", text, re.M)),
            "aggregate references": len(re.findall(r"^  .+& [a-z]\w*\(\);$", text, re.M)),
            "aggregate getters": len(re.findall(r"^  void get(?!Inv)\w+(?<!WrapperArray)\(HxArray", text, re.M)),
            "wrapper arrays": len(re.findall(r"WrapperArray\(", text)),
            "single inverses": len(re.findall(r"HxDAIObjectId getInv\w+\(\) const;", text)),
            "set inverses": len(re.findall(r"void getInv\w+\(HxArray<HxDAIObjectId>& ids\)", text)),
        }
        self.assertEqual(counts, {
            "scalar getters": 546, "scalar setters": 546, "select references": 50,
            "aggregate references": 66, "aggregate getters": 66, "wrapper arrays": 7,
            "single inverses": 3, "set inverses": 70})

    def test_forward_attributes_follow_the_inverse_declarations(self):
        blocks = self.model.forward_blocks()
        self.assertEqual(len(blocks), 91)
        self.assertEqual(sum(len(b) for b in blocks.values()), 130)
        self.assertEqual(list(blocks["IfcGrid"]), ["WAxes", "VAxes", "UAxes"])
        self.assertEqual(list(blocks["IfcApprovalRelationship"]), ["RelatedApprovals", "RelatingApproval"])
        self.assertEqual(blocks["IfcRelVoidsElement"]["RelatedOpeningElement"],
                         [("IfcFeatureElementSubtraction", "voidselements", True)])

    def test_derived_redeclarations_read_the_whole_record(self):
        cases = {
            "IfcSIUnit": ["*", "UnitType", "Prefix", "Name"],
            "IfcOrientedEdge": ["*", "*", "EdgeElement", "Orientation"],
            "IfcMirroredProfileDef": ["ProfileType", "ProfileName", "ParentProfile", "*", "Label"],
            "IfcGeometricRepresentationSubContext": [
                "ContextIdentifier", "ContextType", "*", "*", "*", "*",
                "ParentContext", "TargetScale", "TargetView", "UserDefinedTargetView"],
            "IfcCartesianPoint": ["Coordinates"],
        }
        for name, fields in cases.items():
            reads = self.writer._fields_impl(self.model.entities[name], "in")
            found = re.findall(r"(?:readDerived\(\*filer, (\w+)\)|readOptionalTail\(\*filer, m_(\w+), \w+, (\w+)\))",
                               reads)
            self.assertEqual(["*" if star else attr for star, attr, _ in found], fields, name)
            commas = [star or comma for star, _, comma in found]
            self.assertEqual(commas, ["false"] + ["true"] * (len(fields) - 1), name)
            self.assertNotIn("::inFields(filer)", reads, name)

    def test_classes_with_attributes_of_their_own_have_readers_and_the_others_inherit(self):
        own = {"IfcRepresentationItem": "", "IfcObjectPlacement": "", "IfcMaterialDefinition": "",
               "IfcObjectDefinition": "  IfcRoot::inFields(filer);\n", "IfcWall": "  IfcBuildingElement::inFields(filer);\n"}
        for name, base in own.items():
            reads = self.writer._fields_impl(self.model.entities[name], "in")
            self.assertIn('checkWriteAccess(this, "inFields")', reads, name)
            if base:
                self.assertIn(base, reads, name)
            else:
                self.assertNotIn("::inFields(filer)", reads, name)
            self.assertIn("outFields", self.writer._fields_impl(self.model.entities[name], "out"), name)
        for name in ("IfcCurve", "IfcGeometricRepresentationItem", "IfcWallStandardCase", "IfcVertex",
                     "IfcConnectionGeometry", "IfcExternalInformation", "IfcPresentationItem"):
            self.assertEqual(self.writer._fields_impl(self.model.entities[name], "in"), "", name)
            self.assertEqual(self.writer._fields_impl(self.model.entities[name], "out"), "", name)

    def test_fixed_arrays_keep_their_bounds_and_binary_keeps_its_writer(self):
        layer = self.writer._class_decl(self.model.entities["IfcMaterialLayerWithOffsets"])
        self.assertIn("HxDAI::ArrayBounded<double, 1, 2> m_OffsetValues;", layer)
        blob = self.writer._fields_impl(self.model.entities["IfcBlobTexture"], "out")
        self.assertIn("writeBinaryField(*filer, m_RasterCode", blob)
        pixel = self.writer._fields_impl(self.model.entities["IfcPixelTexture"], "out")
        self.assertIn("writeBinaryListField(*filer, m_Pixel", pixel)


class AccessorOrderTest(unittest.TestCase):
    """The accessors of one aggregate attribute in the accessor unit: the
    array getter, the wrapper-array getter of an aggregate of selects, then
    the reference accessor."""

    FINAL = os.path.join(HERE, "..", "..", "ifc2x_final", "IFC2X_FINAL.exp")

    @classmethod
    def setUpClass(cls):
        schema = parse_schema(read_schema_text(cls.FINAL), cls.FINAL)
        cls.model = ModuleModel(schema, [179, 191], "declaration")
        cls.accessors = AccessorWriter(lambda t, **v: fill(t, **v), schema)

    def names(self, entity, text_of):
        cls = next(c for c in self.model.classes if c.name == entity)
        heads = re.sub(r"\n\{\n.*?\n\}", ";", text_of(cls), flags=re.S)  # bodies out
        return re.findall(r"(\w+)\([^()]*\)(?: const)?;", heads)

    def test_aggregate_getters_come_before_their_reference_accessors(self):
        cases = [
            ("IfcTableRow", ["getRowCells", "getRowCellsWrapperArray", "rowCells",
                             "getIsHeading", "setIsHeading", "getInvOfTable"]),
            ("IfcSite", ["getRefLatitude", "refLatitude", "getRefLongitude", "refLongitude",
                         "getRefElevation", "setRefElevation", "getLandTitleNumber",
                         "setLandTitleNumber", "getSiteAddress", "setSiteAddress"]),
        ]
        for entity, expected in cases:
            with self.subTest(entity=entity):
                self.assertEqual(self.names(entity, self.accessors.definitions), expected)


if __name__ == "__main__":
    unittest.main()
