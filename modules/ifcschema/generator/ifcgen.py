#!/usr/bin/env python3
"""The IFC schema generator. Reads published EXPRESS schemas and writes the
IFC core's code enumerations (`codes`) or a schema module's sources
(`module`). Every run checks its output against the figures it is given and
fails when one differs."""

import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from express import parse_schema, parse_schema_file, ExpressError  # noqa: E402
from kinds import KindError  # noqa: E402
from module_model import ModuleModel  # noqa: E402
from checks import module_figures, compare  # noqa: E402
from module_gen import ModuleWriter, TestTableWriter  # noqa: E402
from codes.table import read_rules, CodeTableError  # noqa: E402
from codes import schema_codes  # noqa: E402
from render import fill, write_if_changed  # noqa: E402

RULES_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "codes")


class GeneratorError(Exception):
    pass


def enum_header(enum_name, codes, prefix, comment, sources):
    rows = [f"    {prefix}{name} = {code}," for name, code in sorted(codes.items(), key=lambda i: i[1])]
    return fill("code_enum.h.in", enum_name=enum_name, enumerators="\n".join(rows),
                end=max(codes.values()) + 1, comment=comment, sources=sources)


CODE_TABLES = (
    # enum name, rules file, name collector, order, enumerator prefix, comment
    ("HxIfcEntityType", "entity_type.txt", schema_codes.entity_names, schema_codes.entity_order,
     "k", "Entity-type codes: one per entity name of all supported schemas."),
    ("HxIfcAttribute", "attribute.txt", schema_codes.attribute_names, schema_codes.attribute_order,
     "kAttr", "Attribute codes: one per explicit or inverse attribute name of all supported schemas."),
)


def run_codes(args):
    schemas = [parse_schema_file(p) for p in args.schemas]
    sources = ", ".join(os.path.basename(p) for p in args.schemas)
    for enum_name, rules_file, collect, order, prefix, comment in CODE_TABLES:
        rules = read_rules(os.path.join(RULES_DIR, rules_file))
        codes, errors = schema_codes.build(schemas, rules, collect, order, enum_name)
        if errors:
            raise GeneratorError("\n".join(errors))
        text = enum_header(enum_name, codes, prefix, comment, sources)
        write_if_changed(os.path.join(args.out, "ifchub", enum_name + ".h"), text)


def read_schema_text(path):
    """The published text with LF line ends, as the module embeds it."""
    with open(path, encoding="latin-1", newline="") as f:
        return f.read().replace("\r\n", "\n")


def run_module(args):
    with open(args.config, encoding="utf-8") as f:
        config = json.load(f)
    schema_path = os.path.join(os.path.dirname(args.config), config["schema_file"])
    text = read_schema_text(schema_path)
    model = ModuleModel(parse_schema(text, schema_path), config["unit_size"],
                        config.get("class_order", "alphabetical"))
    errors = compare(config["expect"], module_figures(model, text, config))
    if errors:
        raise GeneratorError("\n".join(f"{config['module']}: {e}" for e in errors))
    writer = (TestTableWriter if args.test_table else ModuleWriter)(model, config, text, args.out)
    if args.print_outputs:
        print(";".join(os.path.join(args.out, name) for name in writer.outputs()))
        return
    generated = writer.write()
    if args.list:
        write_if_changed(args.list, "".join(os.path.join(args.out, g) + "\n" for g in generated))


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__)
    sub = parser.add_subparsers(dest="command", required=True)
    codes = sub.add_parser("codes", help="write the IFC core's code enumerations")
    codes.add_argument("--out", required=True)
    codes.add_argument("schemas", nargs="+")
    codes.set_defaults(run=run_codes)
    module = sub.add_parser("module", help="write a schema module's sources")
    module.add_argument("--out", required=True)
    module.add_argument("--list", help="also write the list of generated files here")
    module.add_argument("--print-outputs", action="store_true",
                        help="print the files a run would write, separated by ';', and write none")
    module.add_argument("--test-table", action="store_true",
                        help="write the tests' class table instead of the module")
    module.add_argument("config", help="the module file (JSON) beside the schema text")
    module.set_defaults(run=run_module)
    args = parser.parse_args(argv)
    try:
        args.run(args)
    except (ExpressError, CodeTableError, GeneratorError, KindError, OSError, ValueError, KeyError) as err:
        print(f"ifcgen: error: {err}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
