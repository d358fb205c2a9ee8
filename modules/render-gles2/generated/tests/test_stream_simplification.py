"""The generator's simplification of op streams: what it leaves out and joins, and what it
must keep apart."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import generate_shader_tables as gen  # noqa: E402


def compile_template(text):
    """The op stream of a template, and the fragment table it filled."""
    fragments = gen.Fragments()
    ops = gen.StageCompiler("test.glsl.in", fragments, {}).compile(text.splitlines(keepends=True))
    return ops, fragments


def run(ops, fragments, options=(), registers=None):
    """The text a stream writes for a set of option names: tests, register sets and emits,
    enough for the streams of these cases."""
    option = {name: i for i, name in enumerate(gen.vocab.OPTIONS)}
    chosen = {option[name] for name in options}
    regs = dict(registers or {})
    out, i = [], 0
    while ops[i][0] != "End":
        code, x, y = ops[i]
        if code == "Emit":
            out.append(fragments.rows[x])
        elif code == "RegSet":
            regs[x] = y
        elif code in ("IfOption", "IfNotOption", "IfReg", "IfNotReg"):
            value = x in chosen if "Option" in code else bool(regs.get(x, 0))
            if value == ("Not" in code):
                i += y
        elif code not in ("UseUniform", "UseAttrib"):
            raise AssertionError(f"op {code} is not run by this test")
        i += 1
    return "".join(out)


def tests_of(ops):
    return [op for op in ops if op[0].startswith("If")]


class StreamSimplificationTest(unittest.TestCase):
    def assertSameText(self, ops, fragments, expected, option_sets):
        for options in option_sets:
            self.assertEqual(run(ops, fragments, options), expected(set(options)), options)

    def test_a_test_that_wraps_nothing_is_left_out(self):
        ops, fragments = compile_template("//@if colors\n//@# nothing\n//@endif\nA\n")
        self.assertEqual(tests_of(ops), [])
        self.assertEqual(run(ops, fragments), "A\n")

    def test_an_empty_branch_leaves_only_the_test_of_the_other(self):
        ops, fragments = compile_template("//@if colors\n//@else\nB\n//@endif\n")
        self.assertEqual([op[0] for op in tests_of(ops)], ["IfNotOption"])
        self.assertSameText(ops, fragments, lambda o: "" if "colors" in o else "B\n", [(), ("colors",)])

    def test_neighbouring_tests_of_one_option_become_one(self):
        ops, fragments = compile_template("//@if colors\nA\n//@endif\n//@if colors\nB\n//@endif\n")
        self.assertEqual(tests_of(ops), [("IfOption", gen.vocab.OPTIONS.index("colors"), 2)])
        self.assertSameText(ops, fragments, lambda o: "A\nB\n" if "colors" in o else "", [(), ("colors",)])

    def test_a_test_joins_one_across_the_other_branch_of_its_option(self):
        # Only one of the two branches runs, so C may follow A in the first.
        ops, fragments = compile_template(
            "//@if colors\nA\n//@else\nB\n//@endif\n//@if colors\nC\n//@endif\nD\n")
        self.assertEqual(len(tests_of(ops)), 2)
        self.assertSameText(ops, fragments, lambda o: ("A\nC\n" if "colors" in o else "B\n") + "D\n",
                            [(), ("colors",)])

    def test_tests_of_different_options_stay_apart(self):
        ops, fragments = compile_template("//@if colors\nA\n//@endif\n//@if texture\nB\n//@endif\n")
        self.assertEqual(len(tests_of(ops)), 2)
        self.assertSameText(ops, fragments,
                            lambda o: ("A\n" if "colors" in o else "") + ("B\n" if "texture" in o else ""),
                            [(), ("colors",), ("texture",), ("colors", "texture")])

    def test_a_register_test_is_not_joined_across_a_write_of_that_register(self):
        template = ("//@reg seen bool\n//@if colors\n//@set seen 1\n//@endif\n"
                    "//@if reg seen\nA\n//@set seen 0\n//@endif\n//@if reg seen\nB\n//@endif\n")
        ops, fragments = compile_template(template)
        self.assertEqual([op[0] for op in tests_of(ops)], ["IfOption", "IfReg", "IfReg"])
        self.assertSameText(ops, fragments, lambda o: "A\n" if "colors" in o else "", [(), ("colors",)])

    def test_a_register_the_stream_never_writes_reads_zero(self):
        ops, fragments = compile_template("//@reg unset bool\n//@if reg unset\nA\n//@else\nB\n//@endif\n")
        self.assertEqual(tests_of(ops), [])
        self.assertEqual(run(ops, fragments), "B\n")

    def test_a_register_the_stream_never_reads_is_not_set(self):
        ops, fragments = compile_template(
            "//@reg unread bool\n//@set unread 0\n//@if colors\n//@set unread 1\nA\n//@endif\n")
        self.assertEqual([op[0] for op in ops], ["IfOption", "Emit", "End"])
        self.assertSameText(ops, fragments, lambda o: "A\n" if "colors" in o else "", [(), ("colors",)])


if __name__ == "__main__":
    unittest.main()
