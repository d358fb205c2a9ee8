"""What a schema module is made of, computed once from the parsed schema:
the entity classes in class order, their supertype forest and registration
walks, the source-unit ranges, the factory's names by length, the type
providers and the select wrappers' flattened members."""

from dataclasses import dataclass, field
from typing import List

from express.model import EnumerationType, SelectType, DefinedType, SimpleType, AggregateType
from kinds import array_bounds, attribute_kind, resolve, scalar_kind


@dataclass
class Member:
    name: str           # the EXPRESS attribute name
    kind: tuple         # see kinds.attribute_kind
    optional: bool
    bounds: tuple = None    # an ARRAY's (lower, upper) index bounds


@dataclass
class EntityClass:
    name: str
    abstract: bool
    supertype: str      # None for a root
    subtypes: List[str] = field(default_factory=list)
    members: List[Member] = field(default_factory=list)
    inverse: list = field(default_factory=list)
    chain: List[str] = field(default_factory=list)   # supertypes, nearest first

    @property
    def binding_name(self):
        return self.name.lower()

    @property
    def has_own_attributes(self):
        return bool(self.members or self.inverse)


@dataclass
class SelectMember:
    name: str           # the member type as the schema spells it
    kind: str           # ENTITY, REAL, STRING, INTEGER, BOOLEAN, LOGICAL,
                        # INTEGER_LIST, REAL_ARRAY, ENTITY_SET, ENUMERATION


def name_hash(name):
    """The hash the generated factory computes of a name: FNV-1a over its
    8-byte words (little-endian, the last one padded with zeros), then mixed
    so that the low bits that choose a slot depend on every byte."""
    mask = (1 << 64) - 1
    data = name.encode("ascii")
    value = 14695981039346656037
    for start in range(0, len(data), 8):
        word = int.from_bytes(data[start:start + 8], "little")
        value = ((value ^ word) * 1099511628211) & mask
    value ^= value >> 29
    value = (value * 0xBF58476D1CE4E5B9) & mask
    return value ^ (value >> 32)


class ModuleModel:
    # How a module file may order the classes: every walk (units,
    # registration, subtypes) follows this order.
    ORDERS = ("alphabetical", "declaration")

    def __init__(self, schema, unit_size, class_order="alphabetical"):
        if class_order not in self.ORDERS:
            raise ValueError(f"unknown class order {class_order!r}")
        self.schema = schema
        declared = schema.entities.items()
        if class_order == "alphabetical":
            declared = sorted(declared)
        self.entities = {n: self._entity_class(e) for n, e in declared}
        for cls in self.entities.values():
            if cls.supertype:
                self.entities[cls.supertype].subtypes.append(cls.name)
            cls.chain = [e.name for e in schema.supertype_chain(schema.entities[cls.name])]
        self.units = self._split_units(unit_size)
        # The providers follow the classes' order: bound and laid out in it.
        types = schema.types.items()
        if class_order == "alphabetical":
            types = sorted(types)
        self.enumerations = [n for n, t in types if isinstance(t, EnumerationType)]
        self.selects = [n for n, t in types if isinstance(t, SelectType)]

    # -- entities ------------------------------------------------------------
    def _entity_class(self, entity):
        members = [Member(a.name, attribute_kind(self.schema, a.type), a.optional,
                          array_bounds(self.schema, a.type))
                   for a in entity.own_explicit]
        inverse = [a for a in entity.inverse if a.redeclares is None]
        return EntityClass(entity.name, entity.abstract,
                           entity.supertypes[0] if entity.supertypes else None,
                           members=members, inverse=inverse)

    @property
    def classes(self):
        """Entity classes in the module's class order: ASCII order of their
        names, or the order the schema text declares them in."""
        return list(self.entities.values())

    @property
    def roots(self):
        return [c for c in self.classes if c.supertype is None]

    @property
    def instantiable(self):
        return [c for c in self.classes if not c.abstract]

    def registration_order(self):
        """Pre-order walk: every supertype before its subtypes."""
        order = []

        def walk(cls):
            order.append(cls.name)
            for sub in cls.subtypes:
                walk(self.entities[sub])
        for root in self.roots:
            walk(root)
        return order

    def unregistration_order(self):
        """Post-order walk: every subtype before its supertype."""
        order = []

        def walk(cls):
            for sub in cls.subtypes:
                walk(self.entities[sub])
            order.append(cls.name)
        for root in self.roots:
            walk(root)
        return order

    def _split_units(self, size):
        """Units of `size` classes each, or, given a list, units of those
        sizes in turn, which must account for every class."""
        classes = self.classes
        if isinstance(size, int):
            return [classes[i:i + size] for i in range(0, len(classes), size)]
        if sum(size) != len(classes) or min(size) < 1:
            raise ValueError(f"unit sizes {size} do not divide {len(classes)} classes")
        starts = [sum(size[:i]) for i in range(len(size))]
        return [classes[s:s + n] for s, n in zip(starts, size)]

    def factory_slots(self):
        """The instantiable classes in class order, and the open-addressing
        table that finds them by the hash of their lower-case names:
        twice as many slots as names at least, a power of two, each one more
        than its class's index or 0 when free; a name whose slot is taken goes
        to the next free one."""
        classes = list(self.instantiable)
        size = 1
        while size < 2 * len(classes):
            size *= 2
        slots = [0] * size
        for index, cls in enumerate(classes):
            slot = name_hash(cls.binding_name) & (size - 1)
            while slots[slot]:
                slot = (slot + 1) & (size - 1)
            slots[slot] = index + 1
        return classes, slots

    def depth(self, cls):
        return len(cls.chain)

    def forward_blocks(self):
        """Per entity, the explicit attributes that INVERSE declarations name
        after FOR: {entity: {attribute: [(declaring entity, inverse name,
        single)]}}, attributes and targets in the order of the declarations."""
        blocks = {}
        for declaring in self.schema.entities.values():
            for inv in declaring.inverse:
                if inv.redeclares is not None:
                    continue
                spec = inv.type
                single = not isinstance(spec, AggregateType)
                target = spec.name if single else spec.element.name
                blocks.setdefault(target, {}).setdefault(inv.inverse_for, []).append(
                    (declaring.name, inv.name.lower(), single))
        return blocks

    # -- selects -------------------------------------------------------------
    def select_members(self, name):
        """A select's members with nested selects replaced by their members,
        each once, in ASCII order of their names: the order of the wrapper's
        tests and setters whatever the module's class order."""
        result, seen = [], set()

        def add(select_name):
            for item in self.schema.types[select_name].items:
                decl = self.schema.types.get(item)
                if isinstance(decl, SelectType):
                    add(item)
                elif item not in seen:
                    seen.add(item)
                    result.append(SelectMember(item, self._select_member_kind(item)))
        add(name)
        return sorted(result, key=lambda m: m.name)

    def _select_member_kind(self, name):
        if name in self.schema.entities:
            return "ENTITY"
        decl = self.schema.types[name]
        if isinstance(decl, EnumerationType):
            return "ENUMERATION"
        spec = resolve(self.schema, decl.underlying)
        if isinstance(spec, AggregateType):
            element = scalar_kind(self.schema, spec.element)
            return {"INTEGER": "INTEGER_LIST", "REAL": "REAL_ARRAY", "ENTITY": "ENTITY_SET"}[element]
        kind = scalar_kind(self.schema, spec)
        return {"NUMBER": "REAL", "BINARY": "STRING"}.get(kind, kind)

    def aggregate_selects(self, aggregate):
        """Select types that occur as element types of SET or LIST attributes."""
        found = set()
        for cls in self.classes:
            for m in cls.members:
                if m.kind[0] == aggregate and m.kind[1] == "SELECT":
                    found.add(m.kind[2])
        return sorted(found)

