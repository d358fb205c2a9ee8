"""C++ member types and unset initialisers of the attribute kinds."""

from kinds import KindError

_SCALARS = {
    "STRING": ("HxAnsiString", "{HxDAI::Consts::AnsiStringUnset}"),
    "BINARY": ("HxAnsiString", "{HxDAI::Consts::AnsiStringUnset}"),
    "REAL": ("double", "{HxDAI::Consts::HxNan}"),
    "NUMBER": ("double", "{HxDAI::Consts::HxNan}"),
    "INTEGER": ("int", "{HxDAI::Consts::HxIntUnset}"),
    "BOOLEAN": ("HxDAI::Boolean", "{HxDAI::kBooleanUnset}"),
    "LOGICAL": ("HxDAI::Logical", "{HxDAI::kLogicalUnset}"),
    "GUID": ("HxIfcGUID", ""),
    "ENTITY": ("HxDAIObjectId", ""),
}

_ITEMS = {"ENTITY": "HxDAIObjectId", "INTEGER": "int", "REAL": "double", "NUMBER": "double",
          "STRING": "HxAnsiString", "BINARY": "HxAnsiString"}


def provider(type_name):
    return type_name + "TypeProvider"


def member_type(kind, bounds=None):
    """(C++ type, initialiser) of a member of the given kind; an ARRAY with
    fixed bounds keeps them in its type."""
    head = kind[0]
    if head == "ARRAY" and bounds and len(kind) == 2 and kind[1] in _ITEMS:
        return f"HxDAI::ArrayBounded<{_ITEMS[kind[1]]}, {bounds[0]}, {bounds[1]}>", ""
    if head in _SCALARS:
        return _SCALARS[head]
    if head in ("ENUMERATION", "SELECT"):
        cpp = "HxDAI::Enum" if head == "ENUMERATION" else "HxDAI::Select"
        return cpp, "{%s::SchemaType()}" % provider(kind[1])
    return _aggregate_type(kind), ""


def _aggregate_type(kind):
    outer, rest = kind[0], kind[1:]
    if rest[0] == "SELECT":
        typed = {"SET": "SetTyped", "LIST": "ListTyped"}.get(outer)
        if typed:
            return f"HxDAI::{typed}<HxDAI::Select, {provider(rest[1])}>"
    elif rest[0] == "LIST" and outer == "LIST" and rest[1] in _ITEMS and len(rest) == 2:
        return f"HxDAI::List2d<HxDAI::List<{_ITEMS[rest[1]]}>>"
    elif rest[0] == "ENUMERATION" and outer == "SET":
        return f"HxDAI::SetTyped<HxDAI::Enum, {provider(rest[1])}>"
    elif rest[0] in _ITEMS and len(rest) == 1:
        handle = {"SET": "Set", "LIST": "List", "ARRAY": "Array", "BAG": "Bag"}.get(outer)
        if handle:
            return f"HxDAI::{handle}<{_ITEMS[rest[0]]}>"
    raise KindError(f"no member type for {' OF '.join(kind)}")
