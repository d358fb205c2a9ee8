"""A small EXPRESS (ISO 10303-11) reader: enough of the language to read the
published IFC schemas into a dictionary of types and entities."""

from .parser import parse_schema, parse_schema_file, ExpressError  # noqa: F401
from .model import (Schema, Entity, Attribute, NamedType, AggregateType,  # noqa: F401
                    SimpleType, TypeRef, DefinedType, EnumerationType, SelectType)
