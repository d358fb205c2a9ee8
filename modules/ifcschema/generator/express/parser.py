"""Recursive-descent reader for the declarations of an EXPRESS schema.
TYPE and ENTITY declarations are read in full; FUNCTION and RULE bodies,
WHERE and UNIQUE clauses and DERIVE expressions are skipped token by token."""

from .lexer import tokenize, LexError
from .model import (Schema, Entity, Attribute, SimpleType, TypeRef, AggregateType,
                    DefinedType, EnumerationType, SelectType, SIMPLE_TYPES)

_SECTION_ENDS = ("DERIVE", "INVERSE", "UNIQUE", "WHERE", "END_ENTITY")


class ExpressError(ValueError):
    pass


class _Reader:
    def __init__(self, tokens, source):
        self.tokens, self.pos, self.source = tokens, 0, source

    # -- token access ------------------------------------------------------
    def peek(self, ahead=0):
        i = self.pos + ahead
        return self.tokens[i] if i < len(self.tokens) else None

    def at(self, *words):
        tok = self.peek()
        return tok is not None and tok.upper in words

    def next(self):
        tok = self.peek()
        if tok is None:
            raise ExpressError(f"{self.source}: unexpected end of text")
        self.pos += 1
        return tok

    def expect(self, text):
        tok = self.next()
        if tok.upper != text:
            self.fail(tok, f"expected {text!r}, found {tok.text!r}")
        return tok

    def accept(self, text):
        if self.at(text):
            return self.next()
        return None

    def identifier(self):
        tok = self.next()
        if tok.kind != "word":
            self.fail(tok, f"expected a name, found {tok.text!r}")
        return tok.text

    def fail(self, tok, message):
        raise ExpressError(f"{self.source}:{tok.line}: {message}")

    def skip_to(self, *words):
        """Skips tokens up to (not past) the first of the given words."""
        while not self.at(*words):
            self.next()

    def skip_statement(self):
        """Skips to the ';' that ends the current statement, past brackets."""
        depth = 0
        while True:
            tok = self.next()
            if tok.text in "([":
                depth += 1
            elif tok.text in ")]":
                depth -= 1
            elif tok.text == ";" and depth <= 0:
                return

    # -- schema ------------------------------------------------------------
    def schema(self):
        self.expect("SCHEMA")
        schema = Schema(self.identifier())
        self.expect(";")
        while not self.at("END_SCHEMA"):
            tok = self.peek()
            if tok is None:
                raise ExpressError(f"{self.source}: END_SCHEMA missing")
            word = tok.upper
            if word == "TYPE":
                t = self.type_decl()
                self._add(schema.types, t, tok)
            elif word == "ENTITY":
                e = self.entity_decl()
                self._add(schema.entities, e, tok)
            elif word in ("FUNCTION", "RULE", "PROCEDURE"):
                self.skip_block(word)
            else:
                self.fail(tok, f"unexpected {tok.text!r} at schema level")
        self.expect("END_SCHEMA")
        return schema

    def _add(self, table, decl, tok):
        if decl.name in table:
            self.fail(tok, f"{decl.name} declared twice")
        decl.line = tok.line
        table[decl.name] = decl

    def skip_block(self, word):
        end, depth = "END_" + word, 0
        while True:
            tok = self.next()
            if tok.upper == word:
                depth += 1
            elif tok.upper == end:
                depth -= 1
                if depth == 0:
                    self.expect(";")
                    return

    # -- TYPE --------------------------------------------------------------
    def type_decl(self):
        self.expect("TYPE")
        name = self.identifier()
        self.expect("=")
        if self.accept("ENUMERATION"):
            self.expect("OF")
            decl = EnumerationType(name, items=self.name_list())
        elif self.accept("SELECT"):
            decl = SelectType(name, items=self.name_list())
        else:
            decl = DefinedType(name, underlying=self.type_spec())
        self.expect(";")
        self.skip_to("END_TYPE")
        self.expect("END_TYPE")
        self.expect(";")
        return decl

    def name_list(self):
        self.expect("(")
        names = [self.identifier()]
        while self.accept(","):
            names.append(self.identifier())
        self.expect(")")
        return names

    def type_spec(self):
        tok = self.next()
        word = tok.upper
        if word in ("SET", "LIST", "ARRAY", "BAG"):
            return self.aggregate(word)
        if word in SIMPLE_TYPES:
            if self.accept("("):          # STRING(n), BINARY(n)
                self.skip_past(")")
                self.accept("FIXED")
            return SimpleType(word)
        if tok.kind != "word":
            self.fail(tok, f"expected a type, found {tok.text!r}")
        return TypeRef(tok.text)

    def aggregate(self, kind):
        lower, upper = "0", "?"
        if self.accept("["):
            lower = self.bound()
            self.expect(":")
            upper = self.bound()
            self.expect("]")
        self.expect("OF")
        optional = bool(self.accept("OPTIONAL"))
        unique = bool(self.accept("UNIQUE"))
        return AggregateType(kind, lower, upper, self.type_spec(), unique, optional)

    def bound(self):
        parts = []
        while not self.at(":", "]"):
            parts.append(self.next().text)
        return "".join(parts)

    def skip_past(self, text):
        while self.next().text != text:
            pass

    # -- ENTITY ------------------------------------------------------------
    def entity_decl(self):
        self.expect("ENTITY")
        entity = Entity(self.identifier())
        self.entity_header(entity)
        while not self.at(*_SECTION_ENDS):
            entity.explicit.extend(self.explicit_attributes())
        while not self.at("END_ENTITY"):
            section = self.next().upper
            if section == "DERIVE":
                entity.derived.extend(self.section(self.derived_attribute))
            elif section == "INVERSE":
                entity.inverse.extend(self.section(self.inverse_attribute))
            else:                                   # UNIQUE, WHERE
                self.section(self.skip_rule)
        self.expect("END_ENTITY")
        self.expect(";")
        return entity

    def entity_header(self, entity):
        while not self.accept(";"):
            tok = self.next()
            word = tok.upper
            if word == "ABSTRACT":
                entity.abstract = True
            elif word == "SUPERTYPE":
                self.expect("OF")
                self.skip_brackets()
            elif word == "SUBTYPE":
                self.expect("OF")
                entity.supertypes = self.name_list()
            else:
                self.fail(tok, f"unexpected {tok.text!r} in the header of {entity.name}")

    def skip_brackets(self):
        self.expect("(")
        depth = 1
        while depth:
            text = self.next().text
            depth += {"(": 1, ")": -1}.get(text, 0)

    def section(self, item):
        result = []
        while not self.at(*_SECTION_ENDS):
            value = item()
            if value is not None:
                result.append(value)
        return result

    def attribute_names(self):
        """Names before ':', each possibly written SELF\\Entity.Name."""
        names = [self.attribute_name()]
        while self.accept(","):
            names.append(self.attribute_name())
        self.expect(":")
        return names

    def attribute_name(self):
        if self.accept("SELF"):
            self.expect("\\")
            owner = self.identifier()
            self.expect(".")
            return (self.identifier(), owner)
        return (self.identifier(), None)

    def explicit_attributes(self):
        names = self.attribute_names()
        optional = bool(self.accept("OPTIONAL"))
        spec = self.type_spec()
        self.expect(";")
        return [Attribute(n, spec, optional, redeclares=owner) for n, owner in names]

    def derived_attribute(self):
        (name, owner), = self.attribute_names()
        spec = self.type_spec()
        self.expect(":=")
        self.skip_statement()
        return Attribute(name, spec, redeclares=owner)

    def inverse_attribute(self):
        (name, owner), = self.attribute_names()
        spec = self.type_spec()
        self.expect("FOR")
        target = self.identifier()
        self.expect(";")
        return Attribute(name, spec, redeclares=owner, inverse_for=target)

    def skip_rule(self):
        self.skip_statement()
        return None


def parse_schema(text, source="<text>"):
    try:
        return _Reader(tokenize(text), source).schema()
    except LexError as err:
        raise ExpressError(f"{source}: {err}") from None


def parse_schema_file(path):
    with open(path, encoding="latin-1", newline="") as f:
        return parse_schema(f.read(), str(path))
