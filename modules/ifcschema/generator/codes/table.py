"""Numbering of the IFC core's code enumerations (entity types, attribute
names): one number per distinct name over several schemas, in a fixed name
order, passing over numbers that the table file reserves."""

from dataclasses import dataclass, field


class CodeTableError(ValueError):
    pass


@dataclass
class TableRules:
    """What a table file states: reserved numbers, expected figures, checks."""
    names: int = 0
    last: int = 0
    skip: set = field(default_factory=set)
    pairs: list = field(default_factory=list)      # [(first, second)]
    schemas: dict = field(default_factory=dict)    # schema name -> name count
    common: int = None
    checks: list = field(default_factory=list)     # [(name, code)]
    firsts: list = field(default_factory=list)     # [(letter, code)]


def read_rules(path):
    rules = TableRules()
    with open(path, encoding="ascii") as f:
        for number, line in enumerate(f, 1):
            words = line.split("#", 1)[0].split()
            if words:
                _apply_rule(rules, words, f"{path}:{number}")
    return rules


def _apply_rule(rules, words, where):
    key, args = words[0], words[1:]
    try:
        if key in ("names", "last", "common"):
            setattr(rules, key, int(args[0]))
        elif key == "skip":
            for item in args:
                lo, _, hi = item.partition("-")
                rules.skip.update(range(int(lo), int(hi or lo) + 1))
        elif key == "pair":
            rules.pairs.append((args[0], args[1]))
        elif key == "schema":
            rules.schemas[args[0]] = int(args[1])
        elif key == "check":
            rules.checks.append((args[0], int(args[1])))
        elif key == "first":
            rules.firsts.append((args[0], int(args[1])))
        else:
            raise CodeTableError(f"{where}: unknown rule {key!r}")
    except (IndexError, ValueError) as err:
        raise CodeTableError(f"{where}: malformed rule: {err}") from None


def number_names(names, sort_key, rules):
    """Sorts the names and numbers them, passing over the reserved numbers.
    Names that sort_key cannot tell apart must form one of the rules' pairs."""
    pair_rank = {n: i for pair in rules.pairs for i, n in enumerate(pair)}
    ordered = sorted(names, key=lambda n: (sort_key(n), pair_rank.get(n, 0)))
    _check_ties(ordered, sort_key, rules)
    codes, code = {}, 0
    for name in ordered:
        while code in rules.skip:
            code += 1
        codes[name] = code
        code += 1
    return codes


def _check_ties(ordered, sort_key, rules):
    known = {frozenset(p) for p in rules.pairs}
    for a, b in zip(ordered, ordered[1:]):
        if sort_key(a) == sort_key(b) and frozenset((a, b)) not in known:
            raise CodeTableError(f"names {a} and {b} differ only in case and no rule orders them")


def verify(codes, per_schema, rules, title):
    """Compares the numbering with every figure the rules state; returns the
    list of differences (empty when all agree)."""
    errors = []

    def expect(what, got, want):
        if got != want:
            errors.append(f"{title}: {what} is {got}, expected {want}")

    expect("number of names", len(codes), rules.names)
    expect("highest code", max(codes.values(), default=-1), rules.last)
    used = set(codes.values())
    unused = set(range(rules.last + 1)) - used
    expect("unused numbers", sorted(unused), sorted(n for n in rules.skip if n <= rules.last))
    for schema, count in rules.schemas.items():
        expect(f"names of {schema}", len(per_schema.get(schema, ())), count)
    if rules.common is not None:
        shared = set.intersection(*map(set, per_schema.values())) if per_schema else set()
        expect("names shared by all schemas", len(shared), rules.common)
    for name, code in rules.checks:
        expect(f"code of {name}", codes.get(name), code)
    for letter, code in rules.firsts:
        first = min((c for n, c in codes.items() if n[0].upper() == letter), default=None)
        expect(f"first code of letter {letter}", first, code)
    for first, second in rules.pairs:
        if first in codes and second in codes and codes[second] != codes[first] + 1:
            errors.append(f"{title}: {first} and {second} are not adjacent")
    return errors
