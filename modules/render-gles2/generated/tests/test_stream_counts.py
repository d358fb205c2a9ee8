"""The generator's check of the op streams it writes against the counts the stages are held to."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import generate_shader_tables as gen  # noqa: E402

TEMPLATES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "templates")


def compile_stages():
    fragments, registers, streams = gen.Fragments(), {}, {}
    for stage in gen.vocab.TABLE_ORDER:
        path = os.path.join(TEMPLATES, f"{stage}.glsl.in")
        lines = gen.read_template(path) if os.path.exists(path) else []
        streams[stage] = gen.StageCompiler(path, fragments, registers).compile(lines)
    return fragments, streams


class StreamCountsTest(unittest.TestCase):
    def test_the_templates_give_every_stage_its_count(self):
        fragments, streams = compile_stages()
        self.assertEqual(gen.check(streams) + gen.check_fragments(fragments, streams), [])

    def test_a_stream_of_one_op_more_or_less_fails_in_every_stage(self):
        fragments, streams = compile_stages()
        for stage in gen.vocab.STAGES:
            for change in ("longer", "shorter"):
                with self.subTest(stage=stage, change=change):
                    changed = dict(streams)
                    ops = streams[stage]
                    changed[stage] = ops[:-1] + [("Emit", 0, 0)] + ops[-1:] if change == "longer" else ops[1:]
                    errors = gen.check_fragments(fragments, changed)
                    self.assertTrue(any(e.startswith(f"{stage}: ") and "ops" in e for e in errors), errors)


if __name__ == "__main__":
    unittest.main()
