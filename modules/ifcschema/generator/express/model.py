"""The schema dictionary that the EXPRESS reader builds."""

from dataclasses import dataclass, field
from typing import List, Optional

SIMPLE_TYPES = ("REAL", "NUMBER", "INTEGER", "BOOLEAN", "LOGICAL", "STRING", "BINARY")


@dataclass
class SimpleType:
    name: str                      # one of SIMPLE_TYPES


@dataclass
class TypeRef:
    name: str                      # a named type or an entity, as written


@dataclass
class AggregateType:
    kind: str                      # SET, LIST, ARRAY or BAG
    lower: str
    upper: str                     # "?" for unbounded
    element: object
    unique: bool = False
    optional: bool = False


@dataclass
class Attribute:
    name: str
    type: object
    optional: bool = False
    redeclares: Optional[str] = None   # the supertype that declared it first
    inverse_for: Optional[str] = None  # the attribute an inverse stands for


@dataclass
class Entity:
    name: str
    abstract: bool = False
    supertypes: List[str] = field(default_factory=list)
    explicit: List[Attribute] = field(default_factory=list)
    derived: List[Attribute] = field(default_factory=list)
    inverse: List[Attribute] = field(default_factory=list)
    line: int = 0

    @property
    def own_explicit(self):
        """Explicit attributes this entity adds (not redeclarations)."""
        return [a for a in self.explicit if a.redeclares is None]


@dataclass
class NamedType:
    name: str
    line: int = 0


@dataclass
class DefinedType(NamedType):
    underlying: object = None


@dataclass
class EnumerationType(NamedType):
    items: List[str] = field(default_factory=list)


@dataclass
class SelectType(NamedType):
    items: List[str] = field(default_factory=list)


@dataclass
class Schema:
    name: str
    entities: dict = field(default_factory=dict)   # name -> Entity, in text order
    types: dict = field(default_factory=dict)      # name -> NamedType, in text order

    def find(self, name):
        """Looks a declaration up without regard to case."""
        key = name.lower()
        for table in (self.entities, self.types):
            for k, v in table.items():
                if k.lower() == key:
                    return v
        return None

    def supertype_chain(self, entity):
        """The entity's supertypes, nearest first (IFC has single inheritance)."""
        chain, current = [], entity
        while current.supertypes:
            current = self.entities[current.supertypes[0]]
            chain.append(current)
        return chain

    def all_explicit(self, entity):
        """Every explicit attribute of the entity, the root's first."""
        result = []
        for e in reversed([entity] + self.supertype_chain(entity)):
            result.extend(e.own_explicit)
        return result
