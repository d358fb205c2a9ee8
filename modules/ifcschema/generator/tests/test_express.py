"""The EXPRESS reader on the constructs that matter to the generated code."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from express import parse_schema, ExpressError  # noqa: E402
from express.model import AggregateType, TypeRef, SimpleType, EnumerationType, SelectType  # noqa: E402
from kinds import attribute_kind  # noqa: E402

SAMPLE = """
(* header (* nested *) comment *)
SCHEMA TINY;
TYPE Label = STRING(255) FIXED; END_TYPE;
TYPE Length = REAL; WHERE WR1 : SELF > 0.; END_TYPE;
TYPE Kind = ENUMERATION OF (A, B, USERDEFINED); END_TYPE;
TYPE Choice = SELECT (Thing, Length); END_TYPE;
ENTITY Base ABSTRACT SUPERTYPE OF (ONEOF(Thing));
  Name : OPTIONAL Label;  -- a line comment; with a semicolon
INVERSE
  UsedBy : SET [0:?] OF Thing FOR Parent;
END_ENTITY;
ENTITY Thing SUBTYPE OF (Base);
  Parent : Base;
  Rows : LIST [1:?] OF UNIQUE LIST [2:3] OF Length;
  Pick : ARRAY [1:2] OF OPTIONAL Choice;
DERIVE
  SELF\\Base.Name : Label := 'a;b' + (SELF.Parent);
  Count : INTEGER := SIZEOF(Rows);
UNIQUE
  UR1 : Parent;
WHERE
  WR1 : (SIZEOF(Rows) > 0) AND (Kind.A <> Kind.B);
END_ENTITY;
FUNCTION F (X : INTEGER) : INTEGER; LOCAL Y : INTEGER; END_LOCAL; RETURN (X); END_FUNCTION;
RULE R FOR (Thing); WHERE WR1 : TRUE; END_RULE;
END_SCHEMA;
"""


class ExpressReaderTest(unittest.TestCase):
    def setUp(self):
        self.schema = parse_schema(SAMPLE, "tiny")

    def test_declarations(self):
        s = self.schema
        self.assertEqual(s.name, "TINY")
        self.assertEqual(list(s.entities), ["Base", "Thing"])
        self.assertIsInstance(s.types["Kind"], EnumerationType)
        self.assertEqual(s.types["Kind"].items, ["A", "B", "USERDEFINED"])
        self.assertIsInstance(s.types["Choice"], SelectType)
        self.assertTrue(s.entities["Base"].abstract)
        self.assertEqual(s.entities["Thing"].supertypes, ["Base"])

    def test_attribute_sections(self):
        base, thing = self.schema.entities["Base"], self.schema.entities["Thing"]
        self.assertEqual([a.name for a in base.explicit], ["Name"])
        self.assertTrue(base.explicit[0].optional)
        self.assertEqual(base.inverse[0].inverse_for, "Parent")
        self.assertEqual([(a.name, a.redeclares) for a in thing.derived],
                         [("Name", "Base"), ("Count", None)])
        rows = thing.explicit[1].type
        self.assertIsInstance(rows, AggregateType)
        self.assertTrue(rows.unique)
        self.assertEqual((rows.element.lower, rows.element.upper), ("2", "3"))
        self.assertTrue(thing.explicit[2].type.optional)

    def test_kinds_follow_defined_types(self):
        s, thing = self.schema, self.schema.entities["Thing"]
        kinds = [attribute_kind(s, a.type) for a in thing.explicit]
        self.assertEqual(kinds, [("ENTITY",), ("LIST", "LIST", "REAL"), ("ARRAY", "SELECT", "Choice")])
        self.assertEqual(attribute_kind(s, TypeRef("Label")), ("STRING",))
        self.assertEqual(attribute_kind(s, SimpleType("LOGICAL")), ("LOGICAL",))

    def test_malformed_text_is_refused_with_its_line(self):
        cases = [
            ("SCHEMA X;\nENTITY A;\n  B : ;\nEND_ENTITY;\nEND_SCHEMA;", "X:3"),
            ("SCHEMA X;\n(* open comment\nEND_SCHEMA;", "unterminated comment"),
            ("SCHEMA X;\nENTITY A; END_ENTITY;", "END_SCHEMA missing"),
            ("SCHEMA X;\nTYPE T = REAL; END_TYPE;\nTYPE T = REAL; END_TYPE;\nEND_SCHEMA;", "declared twice"),
            ("SCHEMA X;\nCONSTANT\nEND_SCHEMA;", "unexpected 'CONSTANT'"),
        ]
        for text, message in cases:
            with self.subTest(message=message):
                with self.assertRaises(ExpressError) as caught:
                    parse_schema(text, "X")
                self.assertIn(message, str(caught.exception))


if __name__ == "__main__":
    unittest.main()
