"""The code numbering: order, reserved numbers, case pairs and the checks
that make the build fail."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from codes.table import TableRules, number_names, verify, CodeTableError  # noqa: E402
from codes.schema_codes import entity_order, attribute_order  # noqa: E402


class CodeNumberingTest(unittest.TestCase):
    def test_entity_order_ignores_case_and_puts_upper_case_first(self):
        rules = TableRules(skip={2})
        codes = number_names(["IfcZone", "IfcZShape", "IfcBeam", "IfcBSpline", "IfcIshape", "IfcIShape"],
                             entity_order, rules)
        self.assertEqual(codes, {"IfcBeam": 0, "IfcBSpline": 1, "IfcIShape": 3, "IfcIshape": 4,
                                 "IfcZone": 5, "IfcZShape": 6})

    def test_attribute_order_puts_digits_first_and_underscore_last(self):
        rules = TableRules(pairs=[("Id", "ID")])
        names = ["DeltaT_Y", "DeltaTY", "Axis1", "Axis", "AxisCurve", "ID", "Id"]
        codes = number_names(names, attribute_order, rules)
        self.assertEqual(sorted(codes, key=codes.get),
                         ["Axis", "Axis1", "AxisCurve", "DeltaTY", "DeltaT_Y", "Id", "ID"])

    def test_names_differing_in_case_need_a_pair_rule(self):
        with self.assertRaises(CodeTableError):
            number_names(["Id", "ID"], attribute_order, TableRules())

    def test_every_stated_figure_is_checked(self):
        codes = {"A": 0, "B": 2}
        good = TableRules(names=2, last=2, skip={1}, checks=[("B", 2)], firsts=[("B", 2)])
        self.assertEqual(verify(codes, {"S": {"A", "B"}}, good, "t"), [])
        wrong = [
            TableRules(names=3, last=2, skip={1}),
            TableRules(names=2, last=3, skip={1}),
            TableRules(names=2, last=2, skip=set()),
            TableRules(names=2, last=2, skip={1}, checks=[("B", 1)]),
            TableRules(names=2, last=2, skip={1}, firsts=[("A", 1)]),
            TableRules(names=2, last=2, skip={1}, schemas={"S": 1}),
        ]
        for rules in wrong:
            with self.subTest(rules=rules):
                self.assertTrue(verify(codes, {"S": {"A", "B"}}, rules, "t"))


if __name__ == "__main__":
    unittest.main()
