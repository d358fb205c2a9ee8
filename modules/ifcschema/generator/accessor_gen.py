"""The typed accessors of the entity classes: one template per accessor
pattern (scalar get/set, select reference, aggregate reference and array
getter, select wrapper array, inverse getters), filled per attribute."""

from express.model import AggregateType
from cpp_types import member_type, provider

_SCALARS = {
    "STRING": "HxAnsiString", "BINARY": "HxAnsiString", "REAL": "double", "NUMBER": "double",
    "INTEGER": "int", "BOOLEAN": "HxDAI::Boolean", "LOGICAL": "HxDAI::Logical",
    "GUID": "HxIfcGUID", "ENTITY": "HxDAIObjectId",
}
_ITEMS = {"ENTITY": "HxDAIObjectId", "INTEGER": "int", "REAL": "double", "NUMBER": "double",
          "STRING": "HxAnsiString", "BINARY": "HxAnsiString", "SELECT": "HxDAI::Select",
          "ENUMERATION": "HxDAI::Enum"}


class AccessorWriter:
    def __init__(self, fill, schema):
        self._fill, self._schema = fill, schema

    def declarations(self, cls):
        return "".join(self._pattern(cls, m, ".h.in") for m in cls.members) + \
            "".join(self._inverse(cls, inv, ".h.in") for inv in cls.inverse)

    def definitions(self, cls):
        return "".join(self._pattern(cls, m, ".cpp.in") for m in cls.members) + \
            "".join(self._inverse(cls, inv, ".cpp.in") for inv in cls.inverse)

    def _pattern(self, cls, m, ext):
        head = m.kind[0]
        names = dict(cls=cls.name, attr=m.name, lower=m.name[0].lower() + m.name[1:])
        if head == "ENUMERATION":
            store = (f"HxIfcSchema::setEnumValue<{provider(m.kind[1])}>"
                     f"(m_{m.name}, static_cast<int>(value), \"set{m.name}\")")
            return self._fill("accessor_scalar" + ext, type=m.kind[1], **names,
                              get_expr=f"static_cast<{m.kind[1]}>(m_{m.name}.getIntValue())",
                              set_stmt=store)
        if head in _SCALARS:
            return self._fill("accessor_scalar" + ext, type=_SCALARS[head], **names,
                              get_expr=f"m_{m.name}", set_stmt=f"m_{m.name} = value")
        if head == "SELECT":
            return self._fill("accessor_select_ref" + ext, wrapper=m.kind[1], **names)
        # An aggregate of selects adds its wrapper-array getter: in the accessor
        # unit between the array getter and the reference accessor.
        wrappers = ""
        if m.kind[1] == "SELECT":
            wrappers = self._fill("accessor_wrapper_array" + ext, wrapper=m.kind[2], **names)
        return self._fill("accessor_aggr_ref" + ext, handle=member_type(m.kind, m.bounds)[0],
                          array=_array_type(m.kind), wrappers=wrappers, **names)

    def _inverse(self, cls, inv, ext):
        single = not isinstance(inv.type, AggregateType)
        template = "accessor_inverse_single" if single else "accessor_inverse_set"
        return self._fill(template + ext, cls=cls.name, attr=inv.name, key=inv.name.lower())


def _array_type(kind):
    """The caller's array of an aggregate getter: items, or rows of items."""
    if kind[1] in ("LIST", "SET", "ARRAY", "BAG"):
        return f"HxArray<HxArray<{_ITEMS[kind[2]]}> >"
    return f"HxArray<{_ITEMS[kind[1]]}>"
