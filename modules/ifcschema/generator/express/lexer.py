"""Tokenizer for EXPRESS text: keywords and identifiers, numbers, strings,
punctuation; comments are dropped."""

import re

_TOKEN = re.compile(r"""
    (?P<ws>\s+)
  | (?P<block>\(\*)
  | (?P<line>--[^\n]*)
  | (?P<string>'(?:[^']|'')*')
  | (?P<number>\d+(?:\.\d*)?(?:[eE][-+]?\d+)?)
  | (?P<word>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<op><\*|:=:|:<>:|<=|>=|<>|:=|\|\||\*\*|.)
""", re.VERBOSE | re.DOTALL)


class Token:
    __slots__ = ("kind", "text", "line")

    def __init__(self, kind, text, line):
        self.kind, self.text, self.line = kind, text, line

    @property
    def upper(self):
        return self.text.upper()

    def __repr__(self):
        return f"Token({self.kind}, {self.text!r}, line {self.line})"


class LexError(ValueError):
    pass


def tokenize(text):
    """Returns the token list of an EXPRESS text. Block comments nest."""
    tokens, pos, line = [], 0, 1
    while pos < len(text):
        m = _TOKEN.match(text, pos)
        kind = m.lastgroup
        if kind == "block":
            end = _skip_block_comment(text, pos, line)
            line += text.count("\n", pos, end)
            pos = end
            continue
        value = m.group(kind)
        if kind not in ("ws", "line"):
            tokens.append(Token(kind, value, line))
        line += value.count("\n")
        pos = m.end()
    return tokens


def _skip_block_comment(text, pos, line):
    depth, i = 0, pos
    while i < len(text):
        two = text[i:i + 2]
        if two == "(*":
            depth, i = depth + 1, i + 2
        elif two == "*)":
            depth, i = depth - 1, i + 2
            if depth == 0:
                return i
        else:
            i += 1
    raise LexError(f"line {line}: unterminated comment")
