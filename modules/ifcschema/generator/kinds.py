"""Classifies explicit attributes by the kind of member that holds them: the
declared type with every defined type replaced by its underlying type until a
simple type, an enumeration, a select, an entity or an aggregate remains."""

from express.model import (SimpleType, TypeRef, AggregateType, DefinedType,
                           EnumerationType, SelectType)

GUID_TYPE = "IfcGloballyUniqueId"    # keeps a member type of its own


class KindError(ValueError):
    pass


def resolve(schema, spec):
    """Follows defined types down to what they finally rest on."""
    seen = set()
    while isinstance(spec, TypeRef):
        if spec.name == GUID_TYPE:
            return spec
        if spec.name in seen:
            raise KindError(f"defined type {spec.name} refers to itself")
        seen.add(spec.name)
        decl = schema.types.get(spec.name)
        if decl is None:
            if spec.name in schema.entities:
                return spec
            raise KindError(f"unknown type {spec.name}")
        if not isinstance(decl, DefinedType):
            return spec                    # an enumeration or a select
        spec = decl.underlying
    return spec


def scalar_kind(schema, spec):
    """The kind of a non-aggregate type: a simple type's name, GUID, ENTITY,
    ENUMERATION or SELECT."""
    spec = resolve(schema, spec)
    if isinstance(spec, SimpleType):
        return spec.name
    if isinstance(spec, AggregateType):
        return None
    if spec.name == GUID_TYPE:
        return "GUID"
    if spec.name in schema.entities:
        return "ENTITY"
    decl = schema.types[spec.name]
    return "ENUMERATION" if isinstance(decl, EnumerationType) else "SELECT"


def attribute_kind(schema, spec):
    """A tuple naming the attribute's kind: ('REAL',), ('LIST', 'ENTITY'),
    ('LIST', 'LIST', 'REAL'), ... and for selects the select's name last."""
    spec = resolve(schema, spec)
    if not isinstance(spec, AggregateType):
        kind = scalar_kind(schema, spec)
        return (kind, spec.name) if kind in ("ENUMERATION", "SELECT") else (kind,)
    return (spec.kind,) + attribute_kind(schema, spec.element)


def kind_label(kind):
    """The kind without the type name of an enumeration or a select: the
    kind's words are upper case, type names are not."""
    return " OF ".join(word for word in kind if word.isupper())


def array_bounds(schema, spec):
    """(lower, upper) of an ARRAY attribute with fixed bounds, else None."""
    spec = resolve(schema, spec)
    if isinstance(spec, AggregateType) and spec.kind == "ARRAY" \
            and spec.lower.isdigit() and spec.upper.isdigit():
        return int(spec.lower), int(spec.upper)
    return None
