"""The reflection properties of a schema module's entity classes: one small
class per own explicit or inverse attribute, deriving from the runtime's
template for the attribute's kind, and one member constructor per entity
class that declares attributes, split into construction units."""

from collections import Counter
from dataclasses import dataclass

from express.model import AggregateType
from accessor_gen import _array_type
from cpp_types import provider

ROOT = "IfcRoot"
_VALUES = {
    "REAL": "double", "NUMBER": "double", "INTEGER": "int", "BOOLEAN": "HxDAI::Boolean",
    "LOGICAL": "HxDAI::Logical", "ENTITY": "HxDAIObjectId", "GUID": "HxIfcGUID",
}
_IDS = "HxArray<HxDAIObjectId>"
# The relationship attribute a collection property walks, by the collection's name.
_RELATED = {"RelatedObjects": "HxIfcSchema::kRelatedObjects", "RelatedElements": "HxIfcSchema::kRelatedElements"}


@dataclass
class Property:
    entity: str
    attribute: str
    base: str           # the runtime template the class derives from
    value_type: str     # C++ type of the member's values; None for an enumeration
    enumeration: str = None
    placed: bool = False
    collection: tuple = None    # (related attribute, description)

    @property
    def class_name(self):
        return f"{self.entity}{self.attribute}Property"

    @property
    def type_label(self):
        return "enumeration" if self.enumeration else self.value_type.replace(" ", "")


class PropertyModel:
    def __init__(self, model, settings):
        self.model = model
        self.collections = settings.get("collections", {})
        # Whether a single string of an entity outside the IfcRoot tree is 8-bit text to its
        # callers (the rooted entities' strings stay wide).
        self.narrow_outside_root = settings.get("narrow_strings_outside_root", False)
        self.entities = [c for c in model.classes if c.has_own_attributes]
        self.properties = {c.name: self._properties(c) for c in self.entities}
        self.units = _split(self.entities, settings["unit_size"])

    def _properties(self, cls):
        placed = cls.name == ROOT or ROOT in cls.chain
        props = [self._explicit(cls, m, placed) for m in cls.members]
        props += [self._inverse(cls, inv, placed) for inv in cls.inverse]
        return props

    def _explicit(self, cls, m, placed):
        e, a, head = cls.name, m.name, m.kind[0]
        if head in _VALUES:
            t = _VALUES[head]
            return Property(e, a, f"HxIfcSchema::ValueProperty<{e}, {t}, &{e}::get{a}, &{e}::set{a}>", t,
                            placed=placed)
        if head in ("STRING", "BINARY"):
            # Declared as what the property's get hands out, so that a value of the declared
            # type is one its set takes.
            wide = placed or not self.narrow_outside_root
            t = "HxString" if wide else "HxAnsiString"
            kind = "" if wide else ", false"
            return Property(e, a, f"HxIfcSchema::StringProperty<{e}, &{e}::get{a}, &{e}::set{a}{kind}>", t,
                            placed=placed)
        if head == "ENUMERATION":
            return Property(e, a, f"HxIfcSchema::EnumerationProperty<{e}, {provider(m.kind[1])}>", None,
                            enumeration=m.kind[1], placed=placed)
        if head == "SELECT":
            return Property(e, a, "HxIfcSchema::SelectProperty", "HxDAI::Select*", placed=placed)
        array = _array_type(m.kind)
        return Property(e, a, f"HxIfcSchema::ArrayProperty<{e}, {array}, &{e}::get{a}>", array, placed=placed)

    def _inverse(self, cls, inv, placed):
        e, a = cls.name, inv.name
        described = self.collections.get(f"{e}.{a}")
        if described:
            related, description = described
            return Property(e, a, f"HxIfcSchema::RelatedCollectionProperty<{_RELATED[related]}>", _IDS,
                            collection=(related, description))
        if isinstance(inv.type, AggregateType):
            return Property(e, a, f"HxIfcSchema::ArrayProperty<{e}, {_IDS}, &{e}::getInv{a}>", _IDS,
                            placed=placed)
        return Property(e, a, f"HxIfcSchema::InverseReferenceProperty<{e}, &{e}::getInv{a}>", "HxDAIObjectId",
                        placed=placed)

    def all(self):
        return [p for c in self.entities for p in self.properties[c.name]]

    def figures(self):
        props = self.all()
        missing = [k for k in self.collections if not any(f"{p.entity}.{p.attribute}" == k for p in props)]
        if missing:
            raise ValueError(f"collection properties of no attribute: {', '.join(missing)}")
        return {
            "rx_property_classes": len(props),
            "rx_collections": sum(p.collection is not None for p in props),
            "rx_member_constructors": len(self.entities),
            "rx_units": [[u[0].name, u[-1].name, len(u), sum(len(self.properties[c.name]) for c in u)]
                         for u in self.units],
            "rx_placements": sum(p.placed for p in props),
            "rx_value_types": dict(Counter(p.type_label for p in props)),
        }


def _split(entities, size):
    """Units of `size` entities, or units of the listed sizes in turn."""
    sizes = [size] * (len(entities) // size + 1) if isinstance(size, int) else list(size)
    units, start = [], 0
    for n in sizes:
        if start >= len(entities):
            break
        units.append(entities[start:start + n])
        start += n
    if start < len(entities):
        raise ValueError(f"the construction units hold {start} of {len(entities)} member constructors")
    return units


class PropertyWriter:
    """Writes the property classes' header, the construction units and the
    unit that attaches the member constructors."""

    def __init__(self, fill, name, model, settings):
        self._fill, self._name = fill, name
        self.props = PropertyModel(model, settings)

    def files(self):
        p = self.props
        classes = "".join(self._fill("rx_property_class.h.in", name=prop.class_name, base=prop.base)
                          for prop in p.all())
        constructors = "".join(f"void construct{c.name}Properties(HxRxMemberCollectionBuilder& builder, void*);\n"
                               for c in p.entities)
        names = self.unit_names()
        entry_points = "".join(self._fill("rx_unit_entry_point.h.in", unit=name) for name in names)
        files = {self._name("RxProperties.h"): self._fill("rx_properties.h.in", classes=classes,
                                                          constructors=constructors,
                                                          unit_entry_points=entry_points)}
        for name, unit in zip(names, p.units):
            factories = "".join(self._factory(prop) for c in unit for prop in p.properties[c.name])
            body = "".join(self._constructor(c) for c in unit)
            entries = ",\n".join(f"  {{{c.name}::desc, construct{c.name}Properties}}" for c in unit)
            files[name + ".cpp"] = self._fill(
                "rx_construction_unit.cpp.in", first=unit[0].name, last=unit[-1].name, factories=factories,
                constructors=body, unit=name, constants=self._fill("unit_constants.cpp.in", unit=name),
                entries=entries)
        calls = "\n".join(f"  {name}::attachMemberConstructors();" for name in names)
        files[self._name("RxPropertiesInit.cpp")] = self._fill("rx_properties_init.cpp.in", attach_calls=calls)
        return files

    def unit_names(self):
        """The construction units, each named by the module's prefix and its place."""
        return [self._name(f"RxPropertiesConstruction{index}") for index in range(1, len(self.props.units) + 1)]

    def _constructor(self, cls):
        rows = [f"  props.add(builder, {prop.class_name}::createObject(builder.owner()));"
                for prop in self.props.properties[cls.name]]
        return self._fill("rx_member_constructor.cpp.in", entity=cls.name, members="\n".join(rows))

    def _factory(self, prop):
        if prop.enumeration:
            vtype = f"HxIfcSchema::enumerationType({provider(prop.enumeration)}::instance()->getSchemaType())"
        else:
            vtype = f"HxIfcSchema::typeOf<{prop.value_type}>()"
        category = f'L"{prop.entity}"' if prop.placed else "nullptr"
        collection = f', L"{prop.collection[1]}"' if prop.collection else ""
        return self._fill("member_factory.cpp.in", name=prop.class_name, attribute=prop.attribute, value_type=vtype,
                          category=category, collection=collection)
