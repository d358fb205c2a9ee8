#!/usr/bin/env python3
"""Generates the shader tables of the render module from annotated GLSL templates.

A template is GLSL text with directive lines that start with "//@" and inline
substitutions "${...}". Each stage's template becomes one op stream; the texts between
directives become rows of the shared fragment table. Directives:

  //@if COND / //@else / //@endif    COND: [!]OPTION | [!]reg NAME | value NAME REL NUMBER
                                           | reg NAME REL OPERAND
  //@for value NAME | //@for reg NAME | //@fordown value NAME   ... //@endfor
  //@reg NAME bool|int|float|text     names a register
  //@set NAME NUMBER                  register := immediate (floats as their bits)
  //@add NAME NUMBER                  register += immediate
  //@math NAME CODE OPERAND           register := register (math CODE) operand
  //@append NAME "TEXT" | //@append NAME OPERAND
  //@error TEXT | //@warning TEXT     hand a message to the error handler
  //@include FILE                     the lines of a shared template (the light loop, the header)
  //@format NAME TEXT                 sets how "//@each NAME" lines are written in this stage
                                      (no TEXT: they are not written)
                                      ({type}, {name}, {base}: the name without its prefix; \n a line end)
  //@each NAME TYPE VARNAME            writes one declaration in the current format
  //@split                            ends the current fragment: the next text starts a row
  //@# TEXT                           a note on the template, written nowhere
  OPERAND: int N | float F | value NAME | reg NAME | loop DEPTH | option NAME

Inline: ${value:NAME} the value, ${reg:NAME} a register, ${loop} the innermost loop counter,
${loop:DEPTH} the counter of a given loop depth.

Declarations "uniform TYPE u_Name" and "attribute TYPE a_Name" in a text mark the uniform or
attribute used where the text is emitted.

Before a stream is written its tests are simplified, the source built for any option set
staying the same: a test that wraps nothing is left out, a test next to an earlier one of the
same subject and outcome joins it (one test wraps the whole run), a test of a register the
stream never writes is decided, the register reading 0, and a register the stream never reads
is not set.
"""

import argparse
import os
import re
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import shader_vocabulary as vocab  # noqa: E402

OPCODES = {name: i for i, name in enumerate([
    "Emit", "IfOption", "IfNotOption", "ForValue", "ForValueDown", "LoopEnd", "RegSet", "RegAdd", "RegMath",
    "IfReg", "IfNotReg", "ForReg", "ForRegDown", "LoadConst", "LoadOption", "LoadValue", "LoadReg", "LoadLoop",
    "IfOptionCmp", "IfNotOptionCmp", "IfValueCmp", "IfNotValueCmp", "IfRegCmp", "IfNotRegCmp", "RegAppend",
    "UseAttrib", "UseUniform", "EmitValue", "EmitReg", "EmitLoop", "Warning", "Error", "End"])}
RELATIONS = {"==": 0, "!=": 1, "<": 2, "<=": 3, ">": 4, ">=": 5}
MATH = {"set": 0, "neg": 1, "min": 2, "max": 4, "add": 6, "sub": 7, "mul": 8, "div": 9, "mod": 10, "pow": 11,
        "sqrt": 12, "exp": 13, "and": 14, "or": 15, "xor": 16}
BANKS = {"bool": (0, 240), "int": (256, 384), "float": (384, 512), "text": (512, 640)}
INT, FLOAT, TEXT = 0, 1, 2
DECLARATION = re.compile(
    r"^\s*(?:uniform|attribute)\s+(?:\$\{[^}]*\})?(?:(?:lowp|mediump|highp)\s+)?\w+\s+([au]_\w+)", re.M)


class TemplateError(Exception):
    pass


def float_bits(value):
    return struct.unpack("<i", struct.pack("<f", float(value)))[0]


class Fragments:
    """The shared table of GLSL texts, each text stored once."""

    def __init__(self):
        self.rows, self.index = [], {}

    def add(self, text):
        if text not in self.index:
            self.index[text] = len(self.rows)
            self.rows.append(text)
        return self.index[text]


# The operand of each op that names a fragment row: 1 the first, 2 the second.
FRAGMENT_OPERANDS = {"Emit": 1, "RegAppend": 2, "Error": 1, "Warning": 1}


# Ops that write the register named by their first operand.
REGISTER_WRITES = ("RegSet", "RegAdd", "RegMath", "RegAppend")
# Ops that read the register named by their first operand.
REGISTER_READS = ("IfReg", "IfNotReg", "IfRegCmp", "IfNotRegCmp", "LoadReg", "ForReg", "ForRegDown", "EmitReg")
# Tests whose outcome cannot change during a build: options and values are read only.
FIXED_TESTS = ("IfOption", "IfNotOption", "IfValueCmp", "IfNotValueCmp")


class Test:
    """A run of nodes that only runs when a test holds: the ops that load the test's operand,
    the test op (code and first operand) and the nodes it wraps."""

    def __init__(self, prefix, test, body):
        self.prefix, self.test, self.body = prefix, test, body

    def subject(self):
        """What the test reads, alike for a test and its negation, and whether the test holds
        when that reads true."""
        code, x = self.test
        base = code.replace("IfNot", "If")
        return (base, x, tuple(self.prefix)), code == base

    def reads(self):
        """The registers the test reads."""
        regs = set() if self.test[0] in FIXED_TESTS else {self.test[1]}
        return regs | {x for c, x, _ in self.prefix if c == "LoadReg"}


class Loop:
    def __init__(self, head, down, body):
        self.head, self.down, self.body = head, down, body


def flatten(nodes):
    ops = []
    for node in nodes:
        if isinstance(node, Test):
            body = flatten(node.body)
            ops += node.prefix + [(node.test[0], node.test[1], len(body))] + body
        elif isinstance(node, Loop):
            body = flatten(node.body)
            ops += [(node.head[0], node.head[1], len(body))] + body + [("LoopEnd", 1 if node.down else 0, -len(body))]
        else:
            ops.append(node)
    return ops


def registers_written(ops):
    return {x for c, x, _ in ops if c in REGISTER_WRITES}


def without_sets(nodes, registers):
    """The nodes without the ops that set one of `registers` to an immediate."""
    out = []
    for node in nodes:
        if isinstance(node, Test):
            out.append(Test(node.prefix, node.test, without_sets(node.body, registers)))
        elif isinstance(node, Loop):
            out.append(Loop(node.head, node.down, without_sets(node.body, registers)))
        elif not (node[0] in ("RegSet", "RegAdd") and node[1] in registers):
            out.append(node)
    return out


def simplify(nodes, decided):
    """The nodes without what can never run or never emits, and with neighbouring tests of one
    subject joined so that one test wraps the whole run it decides. `decided` maps the subjects
    whose outcome is known (registers the stream never writes read 0) to what they read."""
    out = []
    for node in nodes:
        if isinstance(node, Loop):
            body = simplify(node.body, decided)
            if body:
                out.append(Loop(node.head, node.down, body))
        elif isinstance(node, Test):
            subject, holds = node.subject()
            if subject in decided:
                if decided[subject] == holds:
                    for inner in simplify(node.body, decided):
                        append_node(out, inner, decided)
                continue
            body = simplify(node.body, decided)
            if body:
                append_node(out, Test(node.prefix, node.test, body), decided)
        else:
            out.append(node)
    return out


def append_node(out, node, decided):
    """Appends a node, joining a test to an earlier one of the same subject and outcome when
    nothing between them can run in the same build (fixed tests of the opposite outcome) and
    the earlier body leaves what the test reads as it was."""
    if isinstance(node, Test):
        subject, holds = node.subject()
        fixed = node.test[0] in FIXED_TESTS
        i = len(out) - 1
        while fixed and i >= 0 and isinstance(out[i], Test) and out[i].subject() == (subject, not holds):
            i -= 1
        if i >= 0 and isinstance(out[i], Test) and out[i].subject() == (subject, holds):
            earlier = out[i]
            if not registers_written(flatten(earlier.body)) & node.reads():
                out[i] = Test(earlier.prefix, earlier.test, simplify(earlier.body + node.body, decided))
                return
    out.append(node)


class StageCompiler:
    def __init__(self, path, fragments, registers):
        self.path, self.fragments, self.registers = path, fragments, registers
        self.options = {n: i for i, n in enumerate(vocab.OPTIONS)}
        self.values = {v[0]: i for i, v in enumerate(vocab.VALUES)}
        self.uniforms = {n: i for i, n in enumerate(vocab.UNIFORMS)}
        self.attribs = {n: i for i, n in enumerate(vocab.ATTRIBS)}
        self.line_no = 0
        self.formats = {}

    def fail(self, message):
        raise TemplateError(f"{self.path}:{self.line_no}: {message}")

    # --- operands and conditions -------------------------------------------------------
    def lookup(self, table, name, kind):
        if name not in table:
            self.fail(f"unknown {kind} '{name}'")
        return table[name]

    def reg(self, name):
        if name not in self.registers:
            self.fail(f"register '{name}' is not declared")
        return self.registers[name]

    @staticmethod
    def reg_class(index):
        return FLOAT if 384 <= index < 512 else TEXT if index >= 512 else INT

    def load(self, words, relation=0):
        """Ops that load an operand, and the operand's class."""
        kind, arg = words[0], words[1]
        if kind == "int":
            return [("LoadConst", INT * 6 + relation, int(arg))], INT
        if kind == "float":
            return [("LoadConst", FLOAT * 6 + relation, float_bits(arg))], FLOAT
        if kind == "value":
            value = self.lookup(self.values, arg, "value")
            cls = vocab.VALUES[value][1]
            return [("LoadValue", value, cls * 6 + relation)], cls
        if kind == "reg":
            index = self.reg(arg)
            cls = self.reg_class(index)
            return [("LoadReg", index, cls * 6 + relation)], cls
        if kind == "loop":
            return [("LoadLoop", int(arg), INT * 6 + relation)], INT
        if kind == "option":
            return [("LoadOption", self.lookup(self.options, arg, "option"), INT * 6 + relation)], INT
        self.fail(f"unknown operand '{kind}'")

    def condition(self, text):
        """(prefix ops, op when true, op when false) for an //@if condition."""
        words = text.split()
        negate = words[0].startswith("!")
        words[0] = words[0].lstrip("!")
        if words[0] == "value":
            value = self.lookup(self.values, words[1], "value")
            relation = RELATIONS[words[2]]
            cls = vocab.VALUES[value][1]
            number = float_bits(words[3]) if cls == FLOAT else int(words[3])
            prefix = [("LoadConst", cls * 6 + relation, number)]
            pair = ("IfValueCmp", "IfNotValueCmp")
            return prefix, (pair[0], value), (pair[1], value)
        if words[0] == "reg" and len(words) > 2:
            index = self.reg(words[1])
            prefix, _ = self.load(words[3:5], RELATIONS[words[2]])
            return prefix, ("IfRegCmp", index), ("IfNotRegCmp", index)
        if words[0] == "reg":
            index = self.reg(words[1])
            pair = [("IfReg", index), ("IfNotReg", index)]
        else:
            option = self.lookup(self.options, words[0], "option")
            pair = [("IfOption", option), ("IfNotOption", option)]
        if negate:
            pair.reverse()
        return [], pair[0], pair[1]

    # --- text ----------------------------------------------------------------------------
    def text_ops(self, text, loop_depth):
        ops = []
        for name in DECLARATION.findall(text):
            if name.startswith("u_"):
                ops.append(("UseUniform", self.lookup(self.uniforms, name, "uniform"), 0))
            else:
                ops.append(("UseAttrib", self.lookup(self.attribs, name, "attribute"), 0))
        for piece in re.split(r"(\$\{[^}]*\})", text):
            if not piece:
                continue
            if not piece.startswith("${"):
                ops.append(("Emit", self.fragments.add(piece), 0))
                continue
            kind, _, arg = piece[2:-1].partition(":")
            if kind == "value":
                ops.append(("EmitValue", self.lookup(self.values, arg, "value"), 0))
            elif kind == "reg":
                ops.append(("EmitReg", self.reg(arg), 0))
            elif kind == "loop":
                if loop_depth == 0:
                    self.fail("${loop} outside a loop")
                ops.append(("EmitLoop", int(arg) if arg else loop_depth - 1, 0))
            else:
                self.fail(f"unknown substitution '{piece}'")
        return ops

    # --- blocks --------------------------------------------------------------------------
    def compile(self, lines):
        self.lines, self.pos = lines, 0
        nodes, end = self.block(0)
        if end is not None:
            self.fail(f"'{end}' without an opening directive")
        ops = flatten(nodes)
        # A register this stream never writes reads 0 wherever it is tested; one it never
        # reads need not be set.
        unwritten = {x for c, x, _ in ops if c in ("IfReg", "IfNotReg")} - registers_written(ops)
        decided = {("IfReg", x, ()): False for x in unwritten}
        nodes = simplify(nodes, decided)
        ops = flatten(nodes)
        unread = registers_written(ops) - {x for c, x, _ in ops if c in REGISTER_READS}
        return flatten(simplify(without_sets(nodes, unread), decided)) + [("End", 0, 0)]

    def block(self, loop_depth):
        ops, text = [], []

        def flush():
            if text:
                ops.extend(self.text_ops("".join(text), loop_depth))
                text.clear()

        while self.pos < len(self.lines):
            line = self.lines[self.pos]
            self.pos += 1
            self.line_no = self.pos
            stripped = line.strip()
            if not stripped.startswith("//@"):
                text.append(line)
                continue
            word, _, rest = stripped[3:].partition(" ")
            rest = rest.strip()
            if word.startswith("#"):
                continue
            if word == "each":
                text.append(self.each(rest))
                continue
            if word == "split":
                flush()
                continue
            if word == "format":
                name, _, pattern = rest.partition(" ")
                # An empty format: declarations of that kind are not written in this stage.
                self.formats[name] = pattern.replace("\\n", "\n") + "\n" if pattern else ""
                continue
            flush()
            if word in ("else", "endif", "endfor"):
                return ops, word
            ops.extend(self.directive(word, rest, loop_depth))
        flush()
        return ops, None

    def each(self, rest):
        kind, type_name, name = rest.split()
        if kind not in self.formats:
            self.fail(f"//@each {kind} before its //@format")
        return self.formats[kind].format(type=type_name, name=name, base=name.split("_", 1)[1])

    def directive(self, word, rest, loop_depth):
        if word == "if":
            prefix, when_true, when_false = self.condition(rest)
            body, end = self.block(loop_depth)
            result = [Test(prefix, when_true, body)]
            if end == "else":
                other, end = self.block(loop_depth)
                result.append(Test(prefix, when_false, other))
            if end != "endif":
                self.fail("//@if without //@endif")
            return result
        if word in ("for", "fordown"):
            kind, name = rest.split()
            down = word == "fordown"
            if kind == "value":
                head = ("ForValueDown" if down else "ForValue", self.lookup(self.values, name, "value"))
            else:
                head = ("ForRegDown" if down else "ForReg", self.reg(name))
            body, end = self.block(loop_depth + 1)
            if end != "endfor":
                self.fail("//@for without //@endfor")
            return [Loop(head, down, body)]
        if word == "reg":
            name, bank = rest.split()
            if name not in self.registers:
                first, limit = BANKS[bank]
                used = [i for i in self.registers.values() if first <= i < limit]
                self.registers[name] = first + len(used)
            return []
        if word in ("set", "add"):
            name, number = rest.split()
            index = self.reg(name)
            immediate = float_bits(number) if self.reg_class(index) == FLOAT else int(number)
            return [("RegSet" if word == "set" else "RegAdd", index, immediate)]
        if word == "math":
            words = rest.split()
            load, _ = self.load(words[2:4])
            return load + [("RegMath", self.reg(words[0]), MATH[words[1]])]
        if word == "append":
            name, _, what = rest.partition(" ")
            if what.startswith('"'):
                return [("RegAppend", self.reg(name), self.fragments.add(bytes(what[1:-1], "utf-8").decode("unicode_escape")))]
            load, _ = self.load(what.split())
            return load + [("RegAppend", self.reg(name), -1)]
        if word in ("error", "warning"):
            if rest not in vocab.MESSAGES:
                self.fail(f"message '{rest}' is not one of the known messages")
            return [("Error" if word == "error" else "Warning", self.fragments.add(rest), 0)]
        self.fail(f"unknown directive '//@{word}'")


def read_template(path, seen=()):
    """The template's lines with its includes expanded in place."""
    if path in seen:
        raise TemplateError(f"{path}: includes itself")
    lines = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            stripped = line.strip()
            if stripped.startswith("//@include "):
                included = os.path.join(os.path.dirname(path), stripped.split(None, 1)[1])
                lines.extend(read_template(included, seen + (path,)))
            else:
                lines.append(line)
    return lines


def reachable_usages(ops):
    """What a usage-mode walk of the stream marks: every branch, every loop body once."""
    marks = {"options": set(), "values": set(), "attribs": set(), "uniforms": set()}
    for code, x, _ in ops:
        if code in ("IfOption", "IfNotOption", "LoadOption", "IfOptionCmp", "IfNotOptionCmp"):
            marks["options"].add(x)
        elif code in ("ForValue", "ForValueDown", "LoadValue", "IfValueCmp", "IfNotValueCmp", "EmitValue"):
            marks["values"].add(x)
        elif code == "UseAttrib":
            marks["attribs"].add(x)
        elif code == "UseUniform":
            marks["uniforms"].add(x)
    return marks


def fragment_users(streams):
    """The stages whose streams reach each fragment row."""
    users = {}
    for stage, ops in streams.items():
        for code, x, y in ops:
            operand = FRAGMENT_OPERANDS.get(code)
            row = x if operand == 1 else y if operand == 2 else -1
            if row >= 0:
                users.setdefault(row, set()).add(stage)
    return users


def expected_users():
    expected = {}
    for stage, (first, last) in vocab.STAGE_ROWS.items():
        for row in range(first, last + 1):
            expected[row] = {stage}
    for stages, rows in vocab.SHARED_ROWS.items():
        for row in rows:
            expected[row] = set(stages)
    return expected


def check_fragments(fragments, streams):
    errors = []
    if len(fragments.rows) != vocab.FRAGMENT_ROWS:
        errors.append(f"{len(fragments.rows)} fragments, {vocab.FRAGMENT_ROWS} expected")
    users, expected = fragment_users(streams), expected_users()
    for row in range(max(len(fragments.rows), vocab.FRAGMENT_ROWS)):
        got, wanted = users.get(row, set()), expected.get(row, set())
        if got != wanted:
            errors.append(f"fragment {row}: used by {sorted(got) or 'no stage'}, expected {sorted(wanted) or 'no row'}")
    for text, row in vocab.MESSAGES.items():
        if fragments.index.get(text) != row:
            errors.append(f"message {text!r} at row {fragments.index.get(text)}, expected {row}")
    for row in vocab.REGISTER_ROWS:
        emitted = [s for s, ops in streams.items() for c, x, _ in ops if c != "RegAppend" and FRAGMENT_OPERANDS.get(c) == 1 and x == row]
        appended = [s for s, ops in streams.items() for c, _, y in ops if c == "RegAppend" and y == row]
        if emitted or not appended:
            errors.append(f"fragment {row} reaches a source other than through a text register")
    for stage, count in vocab.OP_COUNTS.items():
        if len(streams[stage]) != count:
            errors.append(f"{stage}: {len(streams[stage])} ops, {count} expected")
    return errors


def check(streams):
    errors = []
    counts = {"stages": len(vocab.STAGES), "options": len(vocab.OPTIONS), "values": len(vocab.VALUES),
              "attribs": len(vocab.ATTRIBS), "uniforms": len(vocab.UNIFORMS)}
    for key, expected in vocab.EXPECTED_COUNTS.items():
        if counts[key] != expected:
            errors.append(f"{key}: {counts[key]} defined, {expected} expected")
    names = {"options": vocab.OPTIONS, "values": [v[0] for v in vocab.VALUES], "attribs": vocab.ATTRIBS,
             "uniforms": vocab.UNIFORMS}
    for stage, expected in vocab.EXPECTED_USAGES.items():
        reached = reachable_usages(streams[stage])
        for kind, wanted in expected.items():
            got = {names[kind][i] for i in reached[kind]}
            if got != set(wanted):
                errors.append(f"{stage} {kind}: missing {sorted(set(wanted) - got)}, unexpected {sorted(got - set(wanted))}")
        count = len(reached["options"])
        if count != vocab.EXPECTED_OPTION_COUNTS[stage]:
            errors.append(f"{stage}: {count} options reached, {vocab.EXPECTED_OPTION_COUNTS[stage]} expected")
    return errors


def c_string(text):
    out = []
    for ch in text:
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "\n":
            out.append("\\n")
        else:
            out.append(ch)
    return '"' + "".join(out) + '"'


def mask(indices):
    value = 0
    for i in indices:
        value |= 1 << i
    return f"0x{value:016X}ull"


def render(template_path, substitutions):
    with open(template_path, encoding="utf-8") as f:
        text = f.read()
    for key, value in substitutions.items():
        text = text.replace("@" + key + "@", value)
    leftover = re.search(r"@[A-Z_]+@", text)
    if leftover:
        raise TemplateError(f"{template_path}: unfilled placeholder {leftover.group(0)}")
    return text


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def report(fragments, streams):
    users, expected = fragment_users(streams), expected_users()
    initials = lambda stages: "".join(s[0].upper() for s in vocab.TABLE_ORDER if s in stages) or "-"
    for row, text in enumerate(fragments.rows):
        got, wanted = initials(users.get(row, ())), initials(expected.get(row, ()))
        mark = "  " if got == wanted else "!!"
        print(f"{mark} {row:3} {got:3} {wanted:3} {text[:70]!r}")
    print("ops:", ", ".join(f"{stage} {len(ops)}" for stage, ops in streams.items()))
    for error in check(streams) + check_fragments(fragments, streams):
        print("error:", error)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--templates", required=True)
    parser.add_argument("--output")
    parser.add_argument("--report", action="store_true", help="list the fragment rows and op counts")
    args = parser.parse_args()

    fragments, registers, streams = Fragments(), {}, {}
    for stage in vocab.TABLE_ORDER:
        path = os.path.join(args.templates, f"{stage}.glsl.in")
        lines = read_template(path) if os.path.exists(path) else []
        streams[stage] = StageCompiler(path, fragments, registers).compile(lines)

    if args.report:
        report(fragments, streams)
        return 0
    errors = check(streams) + check_fragments(fragments, streams)
    if errors:
        for error in errors:
            print(f"shader tables: {error}", file=sys.stderr)
        return 1

    def op_rows(ops):
        return ",\n".join(f"  {{{OPCODES[c]}, {x}, {y}}}" for c, x, y in ops)

    names = lambda items: ",\n".join(f"  {c_string(n)}" for n in items) + ",\n  nullptr"
    enum = lambda items: ",\n".join(f"    {n} = {i}" for i, n in enumerate(items))
    stage_usages = []
    for stage in vocab.STAGES:
        reached = reachable_usages(streams[stage])
        stage_usages.append("  {" + ", ".join(mask(reached[k]) for k in ("options", "values", "attribs", "uniforms")) + "}")
    # The op stream of each stage, e.g. g_VertexShaderOps, g_TessControlShaderOps.
    stream_names = {
        "vertex": "g_VertexShaderOps",
        "fragment": "g_FragmentShaderOps",
        "geometry": "g_GeometryShaderOps",
        "tesscontrol": "g_TessControlShaderOps",
        "tesseval": "g_TessEvalShaderOps",
        "compute": "g_ComputeShaderOps",
    }
    subs = {
        "STAGE_ENUM": enum(vocab.STAGES),
        "OPTION_ENUM": enum(vocab.OPTIONS),
        "VALUE_ENUM": enum(v[0] for v in vocab.VALUES),
        "ATTRIB_ENUM": enum(vocab.ATTRIBS),
        "UNIFORM_ENUM": enum(vocab.UNIFORMS),
        "NUM_STAGES": str(len(vocab.STAGES)),
        "NUM_OPTIONS": str(len(vocab.OPTIONS)),
        "NUM_VALUES": str(len(vocab.VALUES)),
        "NUM_ATTRIBS": str(len(vocab.ATTRIBS)),
        "NUM_UNIFORMS": str(len(vocab.UNIFORMS)),
        "NUM_FRAGMENTS": str(len(fragments.rows)),
        "FRAGMENTS": ",\n".join(f"  {{{c_string(t)}, {len(t.encode('utf-8'))}}}" for t in fragments.rows),
        "STREAMS": "\n".join(f"const Op {stream_names[s]}[] = {{\n{op_rows(streams[s])}\n}};" for s in vocab.STAGES),
        "STREAM_TABLE": ", ".join(stream_names[s] for s in vocab.STAGES),
        "STREAM_SIZES": ", ".join(str(len(streams[s])) for s in vocab.STAGES),
        "STAGE_NAMES": names(vocab.STAGES),
        "OPTION_NAMES": names(vocab.OPTIONS),
        "VALUE_NAMES": names(v[0] for v in vocab.VALUES),
        "ATTRIB_NAMES": names(vocab.ATTRIBS),
        "UNIFORM_NAMES": names(vocab.UNIFORMS),
        "VALUE_DEFS": ",\n".join(
            f"  {{{t}, {int(d) if t == 0 else 0}, {float(d) if t == 1 else 0.0}f, nullptr}}" for _, t, d in vocab.VALUES),
        "STAGE_USAGES": ",\n".join(stage_usages),
        "DEFAULT_OPTIONS": mask(vocab.OPTIONS.index(n) for n in vocab.DEFAULT_OPTIONS),
    }
    if not args.output:
        parser.error("--output is required")
    os.makedirs(args.output, exist_ok=True)
    for name in ("GeneratedSrGL2ShadDefs.h", "GeneratedSrGL2ShadDefs.cpp"):
        write_if_changed(os.path.join(args.output, name),
                         render(os.path.join(args.templates, name + ".in"), subs))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except TemplateError as error:
        print(f"shader tables: {error}", file=sys.stderr)
        sys.exit(1)
