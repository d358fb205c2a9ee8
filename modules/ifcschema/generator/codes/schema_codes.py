"""The two code tables built from the schemas: entity names and attribute names."""

from .table import number_names, verify


def entity_names(schema):
    return list(schema.entities)


def attribute_names(schema):
    """Names of explicit and inverse attributes; a redeclaration adds none."""
    names = set()
    for entity in schema.entities.values():
        names.update(a.name for a in entity.own_explicit)
        names.update(a.name for a in entity.inverse if a.redeclares is None)
    return names


def entity_order(name):
    """Without regard to case; plain character order breaks ties."""
    return (name.lower(), name)


def attribute_order(name):
    """Byte order with lower-case ASCII letters read as upper case."""
    return name.upper()


def build(schemas, rules, collect, order, title):
    per_schema = {s.name: set(collect(s)) for s in schemas}
    names = set().union(*per_schema.values())
    codes = number_names(names, order, rules)
    return codes, verify(codes, per_schema, rules, title)
