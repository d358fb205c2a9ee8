"""Writes a schema module's generated sources from its module model; one
template per pattern, filled once per entity, type or unit."""

import os

from accessor_gen import AccessorWriter
from late_bound_gen import LateBoundWriter
from property_gen import PropertyWriter
from cpp_types import member_type, provider
from render import fill, write_if_changed

_STEP_INCLUDES = '#include "IfcStepFields.h"\n'
_LATE_BOUND_INCLUDES = '#include "IfcAttributeForms.h"\n#include "IfcLateBoundSupport.h"\n'

_SELECT_PARAMS = {
    "REAL": "double", "STRING": "HxAnsiString", "INTEGER": "int", "BOOLEAN": "HxDAI::Boolean",
    "LOGICAL": "HxDAI::Logical", "INTEGER_LIST": "HxArray<int>", "REAL_ARRAY": "HxArray<double>",
    "ENTITY_SET": "HxArray<HxDAIObjectId>",
}


class ModuleWriter:
    def __init__(self, model, config, text, out_dir):
        self.model, self.config, self.text, self.out = model, config, text, out_dir
        self.common = dict(schema_file=config["schema_file"], module=config["module"],
                           namespace=config["namespace"], prefix=config["prefix"])

    def outputs(self):
        """Names of the files that write() produces."""
        return sorted(self._files())

    def write(self):
        """Writes every file; answers the list of generated sources."""
        files = self._files()
        for name, text in files.items():
            write_if_changed(os.path.join(self.out, name), text)
        return sorted(files)

    def _files(self):
        files = {}
        files.update(self.entities())
        files.update(self.registration())
        files.update(self.providers())
        files.update(self.factory())
        files.update(self.binding())
        files.update(self.module_object())
        if self._rx_properties is not None:
            files.update(PropertyWriter(self._fill, self._name, self.model, self._rx_properties).files())
        return files

    @property
    def _rx_properties(self):
        """The settings of the reflection properties, when the module has them."""
        return self.config.get("rx_properties")

    def _fill(self, template, **values):
        return fill(template, **self.common, **values)

    def _name(self, suffix):
        return self.config["prefix"] + suffix

    # -- entity classes ------------------------------------------------------
    def unit_names(self):
        """The entity units, each named by the module's prefix and its place."""
        return [self._name(f"RxInit{index}") for index in range(1, len(self.model.units) + 1)]

    def entities(self):
        order = self.model.registration_order()
        decls = "\n".join(self._class_decl(self.model.entities[n]) for n in order)
        files = {self._name("Entities.h"): self._fill("entity_classes.h.in", classes=decls)}
        for name, unit in zip(self.unit_names(), self.model.units):
            body = "".join(self._class_impl(c) for c in unit)
            files[name + ".cpp"] = self._fill(
                "entity_unit.cpp.in", classes=body, first=unit[0].name, last=unit[-1].name,
                constants=self._fill("unit_constants.cpp.in", unit=name))
        for name, (what, includes, definition) in self._operations().items():
            files[name + ".cpp"] = self._fill(
                "operation_unit.cpp.in", what=what, includes=includes,
                definitions="".join(definition(c) for c in self.model.classes))
        return files

    def _operations(self):
        """The units that hold one operation of every entity class, in class
        order: each operation compiles apart from the run-time class members."""
        units = {
            "IfcAutoImplConstructor": ("The constructors", "", self._constructor),
            "IfcAutoImplGetInstanceType": ("The bound EXPRESS definition", "",
                                           self._simple("class_instance_type.cpp.in")),
            "IfcAutoImplIsKindOf": ("The entity kind test", "", self._kind_test),
            "IfcAutoImplType": ("The entity-type code", "", self._simple("class_type.cpp.in")),
        }
        if self._step_fields:
            units.update({
                "IfcAutoImplInFields": ("The STEP record reading", _STEP_INCLUDES,
                                        lambda c: self._fields_impl(c, "in")),
                "IfcAutoImplOutFields": ("The STEP record writing", _STEP_INCLUDES,
                                         lambda c: self._fields_impl(c, "out")),
                "IfcAutoImplSetInverseCounterParts": (
                    "The inverse counterpart resolution", '#include "IfcInverseSupport.h"\n',
                    self._inverse_pass),
            })
        if self._typed_accessors:
            units["IfcAutoImplDaiAccessors"] = ("The typed accessors", '#include "IfcAccessorSupport.h"\n',
                                                self._accessors.definitions)
        if self._early_comparison:
            units["IfcAutoImplComparedToEarlyImpl"] = (
                "The early-bound comparison", '#include "IfcEarlyComparison.h"\n', self._comparison)
        late = self._late_bound
        if late is not None:
            for name, (what, definition) in late.operations().items():
                units[name] = (what, _LATE_BOUND_INCLUDES, definition)
        return units

    def _simple(self, template):
        return lambda cls: self._fill(template, name=cls.name)

    def _constructor(self, cls):
        """Every own explicit attribute set to its unset value, in declaration order."""
        if not cls.members:
            return ""
        inits = []
        for m in cls.members:
            init = member_type(m.kind, m.bounds)[1]
            inits.append(f"m_{m.name}{init or '()'}")
        return self._fill("entity_constructor.cpp.in", name=cls.name, inits="\n  : " + "\n  , ".join(inits))

    def _kind_test(self, cls):
        cases = "\n".join(f"  case HxIfc::k{n}:" for n in [cls.name] + cls.chain)
        return self._fill("class_kind_of.cpp.in", name=cls.name, kind_cases=cases)

    @property
    def _late_bound(self):
        """The writer of the access by name and by code, when the module has it."""
        settings = self.config.get("late_bound")
        if settings is None:
            return None
        return LateBoundWriter(self._fill, self.model, settings)

    @property
    def _early_comparison(self):
        """Whether the classes compare their members with another instance's."""
        return self.config.get("early_comparison", False)

    def _comparison(self, cls):
        """The class's level of the comparison: its supertypes' levels first,
        then its own explicit attributes in declaration order."""
        rows = [f"  if (!HxIfcSchema::sameValue(m_{m.name}, same->m_{m.name}))\n"
                f"    return HxIfcSchema::differs(ordering);" for m in cls.members]
        base = cls.supertype or "HxDAI::ApplicationInstance"
        return self._fill("early_compare.cpp.in", name=cls.name, base=base, comparisons="\n".join(rows))

    @property
    def _typed_accessors(self):
        """Whether the classes have typed get/set and reference accessors."""
        return self.config.get("typed_accessors", False)

    @property
    def _accessors(self):
        return AccessorWriter(self._fill, self.model.schema)

    def _base(self, cls):
        return cls.supertype or "HxIfc::HxIfcEntity"

    def _class_decl(self, cls):
        members = []
        for m in cls.members:
            members.append(f"  {member_type(m.kind, m.bounds)[0]} m_{m.name};")
        create = "" if cls.abstract else (
            f"  static HxSmartPtr<{cls.name}> createObject();\n"
            f"  static HxSmartPtr<{cls.name}> createObject(HxDAI::Model* model);")
        steps = self._fill("entity_fields.h.in") if self._reads_fields(cls) else ""
        if self._step_fields and cls.name in self._forward:
            steps += self._fill("entity_inverse_pass.h.in")
        if self._typed_accessors:
            steps += self._accessors.declarations(cls)
        if self._early_comparison:
            steps += self._fill("early_compare.h.in")
        if self._late_bound is not None:
            steps += self._late_bound.declarations(cls, self._base(cls))
        # A class without own explicit attributes keeps the implicit constructor.
        constructor = f"  {cls.name}();\n" if cls.members else ""
        return self._fill("entity_class.h.in", name=cls.name, base=self._base(cls), constructor=constructor,
                          members="\n".join(members), create_in_model=create, step_decls=steps)

    def _class_impl(self, cls):
        create = "" if cls.abstract else (
            f"\nHxSmartPtr<{cls.name}> {cls.name}::createObject()\n"
            f"{{\n  return HxIfcSchema::createTyped<{cls.name}>();\n}}\n"
            f"\nHxSmartPtr<{cls.name}> {cls.name}::createObject(HxDAI::Model* model)\n"
            f"{{\n  return HxIfcSchema::createInModel<{cls.name}>(model);\n}}\n")
        return self._fill("entity_class.cpp.in", name=cls.name, base=self._base(cls),
                          create_in_model=create)

    @property
    def _step_fields(self):
        """Whether the classes read and write their STEP records."""
        return self.config.get("step_fields", False)

    def _reads_fields(self, cls):
        """Whether the class has a record reader and writer of its own: one that
        declares an attribute (explicit or inverse) or redeclares one as DERIVE.
        Any other class uses the one it inherits; a root with no attribute at all
        keeps the instance base's, which checks nothing and answers 3."""
        return self._step_fields and (cls.has_own_attributes or bool(self._derived_redeclarations(cls)))

    def _fields_impl(self, cls, direction):
        """The class's STEP record reading ("in") or writing ("out")."""
        if not self._reads_fields(cls):
            return ""
        derived = self._derived_redeclarations(cls)
        if derived:
            # The record's "*" positions stand inside the supertypes' part, so
            # the entity reads and writes its whole record itself.
            fields = [(m, m.name in derived) for s in reversed(cls.chain)
                      for m in self.model.entities[s].members]
            fields += [(m, False) for m in cls.members]
            call_base = False
        else:
            fields = [(m, False) for m in cls.members]
            call_base = any(self.model.entities[s].members for s in cls.chain)
        rows = []
        for i, (m, star) in enumerate(fields):
            comma = "true" if call_base or i else "false"
            if star:
                star_field = "readDerived" if direction == "in" else "writeDerived"
                rows.append(f"  HxIfcSchema::{star_field}(*filer, {comma});")
                continue
            args = f"m_{m.name}, {'true' if m.optional else 'false'}, {comma}"
            field = "readOptionalTail" if direction == "in" else _writer(m.kind)
            rows.append(f"  HxIfcSchema::{field}(*filer, {args});")
        base = f"  {self._base(cls)}::{direction}Fields(filer);\n" if call_base else ""
        return self._fill(f"entity_{direction}_fields.cpp.in", name=cls.name, base=base,
                          fields="\n".join(rows))

    @property
    def _forward(self):
        if not hasattr(self, "_forward_blocks"):
            self._forward_blocks = self.model.forward_blocks()
        return self._forward_blocks

    def _inverse_pass(self, cls):
        """The pass that enters the instance into the inverse attributes of
        what its forward attributes reference."""
        blocks = self._forward.get(cls.name) if self._step_fields else None
        if not blocks:
            return ""
        parts = []
        for attribute, targets in blocks.items():
            rows = ",\n".join(f'      {{HxIfc::k{d}, "{n}", {"true" if single else "false"}}}'
                              for d, n, single in targets)
            parts.append(self._fill("entity_inverse_block.cpp.in", attribute=attribute, targets=rows))
        base = f"  {cls.supertype}::setInverseCounterParts();\n" if cls.supertype else ""
        prefetches = "\n".join(f"  HxIfcSchema::prefetchTargets(m_{a});" for a in blocks)
        return self._fill("entity_inverse_pass.cpp.in", name=cls.name, base_call=base,
                          prefetches=prefetches, blocks="".join(parts).rstrip("\n"))

    def _derived_redeclarations(self, cls):
        """Names of inherited explicit attributes the entity redeclares as DERIVE."""
        entity = self.model.schema.entities[cls.name]
        return {a.name for a in entity.derived if a.redeclares}

    def registration(self):
        init = "\n".join(f"  {n}::rxInit();" for n in self.model.registration_order())
        uninit = "\n".join(f"  {n}::rxUninit();" for n in self.model.unregistration_order())
        return {
            self._name("RxInit.h"): self._fill("class_registration.h.in",
                                               entity_count=len(self.model.classes)),
            self._name("RxInit.cpp"): self._fill("class_registration.cpp.in",
                                                       init_calls=init, uninit_calls=uninit),
        }

    # -- type providers and select wrappers ----------------------------------
    def providers(self):
        enums, selects = self.model.enumerations, self.model.selects
        enum_parts = self._provider_parts(enums, "EnumItemTypeProvider", "EnumerationType")
        select_parts = self._provider_parts(selects, "SelectTypeProvider", "SelectType")
        entities = sorted({m.name for s in selects for m in self.model.select_members(s)
                           if m.kind == "ENTITY"})
        return {
            self._name("Enum.h"): self._fill(
                "enum_types.h.in", declarations=enum_parts["declarations"],
                companions="\n".join(self._companion(n) for n in enums)),
            self._name("Enum.cpp"): self._fill("enum_types.cpp.in", **enum_parts),
            self._name("SelectTypes.h"): self._fill(
                "select_types.h.in", declarations=select_parts["declarations"],
                entity_declarations="".join(f"class {e};\n" for e in entities),
                wrappers="\n".join(self._wrapper_decl(n) for n in selects)),
            self._name("SelectTypes.cpp"): self._fill(
                "select_types.cpp.in", wrappers="".join(self._wrapper_impl(n) for n in selects),
                **select_parts),
        }

    def _provider_parts(self, names, base, type_class):
        """Declarations, definitions and binding calls of a unit's providers."""
        singleton = "enumProvider" if type_class == "EnumerationType" else "selectProvider"
        return dict(
            declarations="".join(self._fill("type_provider.h.in", name=n, base=base, type_class=type_class)
                                 for n in names),
            definitions="".join(self._fill("type_provider.cpp.in", name=n, type_class=type_class,
                                           binding=n.lower(), singleton=singleton) for n in names),
            bind_calls="\n".join(f"  {provider(n)}::init(schema.types());" for n in names),
            unbind_calls="\n".join(f"  {provider(n)}::init(none);" for n in names))

    def _companion(self, name):
        items = self.model.schema.types[name].items
        rows = ",\n".join(f"  k{name}_{item} = {i}" for i, item in enumerate(items))
        return self._fill("companion_enum.h.in", name=name, items=rows)

    def _wrapper_decl(self, name):
        rows = []
        for m in self.model.select_members(name):
            rows.append(f"  bool is{m.name}();")
            if m.kind == "ENTITY":
                rows.append(f"  void set{m.name}({m.name}* value);")
            elif m.kind == "ENUMERATION":
                rows.append(f"  void set{m.name}({m.name} value);")
            else:
                rows.append(f"  void set{m.name}({_SELECT_PARAMS[m.kind]} value);")
        return self._fill("select_wrapper.h.in", name=name, members="\n".join(rows))

    def _wrapper_impl(self, name):
        parts = []
        for m in self.model.select_members(name):
            parts.append(self._fill("select_test.cpp.in", select=name, member=m.name, lower=m.name.lower()))
            if m.kind == "ENTITY":
                parts.append(self._fill("select_set_entity.cpp.in", select=name, member=m.name))
            elif m.kind == "ENUMERATION":
                parts.append(self._fill("select_set_enumeration.cpp.in", select=name, member=m.name))
            else:
                parts.append(self._fill("select_set_value.cpp.in", select=name, member=m.name,
                                        param=_SELECT_PARAMS[m.kind]))
        return self._fill("select_wrapper.cpp.in", name=name, members="".join(parts))

    # -- instance factory ----------------------------------------------------
    def factory(self):
        classes, slots = self.model.factory_slots()
        namespace = self.config["namespace"]
        entries = ",\n".join(f'  {{"{c.binding_name}", {len(c.binding_name)}, create<{namespace}::{c.name}>}}'
                              for c in classes)
        rows = [", ".join(str(s) for s in slots[i:i + 16]) for i in range(0, len(slots), 16)]
        factory = self._class_stem + "InstanceFactory"
        values = dict(factory=factory, entries=entries, slot_count=len(slots),
                      slots=",\n".join("  " + row for row in rows))
        return {self._name("InstanceFactory.h"): self._fill("instance_factory.h.in", **values),
                self._name("InstanceFactory.cpp"): self._fill("instance_factory.cpp.in", **values)}

    @property
    def _class_stem(self):
        """What the module object's and the factory's class names start with."""
        return self.config.get("class_stem", self.config["namespace"])

    # -- module object -------------------------------------------------------
    def module_object(self):
        stem = self._class_stem
        values = dict(module_class=stem + "Module", factory=stem + "InstanceFactory",
                      rx_include="", rx_uninit="",
                      rx_init="  HxIfcSchema::loadPropertyModuleIfWanted(*host);")
        if self._rx_properties is not None:
            # Every member goes back to the kit while its class still exists.
            values.update(rx_include=f'#include "{self._name("RxProperties.h")}"\n',
                          rx_uninit="  uninitRxProperties();\n",
                          rx_init="  if (HxIfcSchema::loadPropertyModuleIfWanted(*host))\n"
                                  "    initRxProperties();")
        return {self._name("Module.h"): self._fill("schema_module.h.in", **values),
                self._name("Module.cpp"): self._fill("schema_module.cpp.in", **values)}

    # -- schema text and binding ---------------------------------------------
    def binding(self):
        classes = self.model.classes
        bind = "\n".join(f'  {c.name}::g_pExpEntityDef = findEntity(schema, "{c.binding_name}");'
                         for c in classes)
        unbind = "\n".join(f"  {c.name}::g_pExpEntityDef = nullptr;" for c in classes)
        lines = "\n".join('  "%s"' % _escape(line) for line in self.text.splitlines(keepends=True))
        filler = dict(filler_include="", filler_declaration="", filler_definition="")
        if self.config.get("schema_filler", False):
            values = dict(filler=self._class_stem + "SchemaFiller")
            filler = dict(filler_include='\n#include "sdai/HxDAISchemaFiller.h"\n',
                          filler_declaration=self._fill("schema_filler.h.in", **values),
                          filler_definition=self._fill("schema_filler.cpp.in", **values))
        return {
            self._name("SchemaBinding.h"): self._fill("schema_binding.h.in", **filler),
            self._name("SchemaBinding.cpp"): self._fill("schema_binding.cpp.in", bind_entities=bind,
                                                        unbind_entities=unbind, **filler),
            self._name("SchemaText.cpp"): self._fill("schema_text.cpp.in", lines=lines),
        }


class TestTableWriter(ModuleWriter):
    """The class table the tests walk: every entity class with its code,
    descriptor, bound definition and a check of its unset members."""

    def _files(self):
        return {
            self._name("ClassTable.h"): self._fill("test_class_table.h.in"),
            self._name("ClassTable.cpp"): self._fill(
                "test_class_table.cpp.in",
                inspectors="\n".join(self._inspector(c) for c in self.model.classes),
                entries="\n".join(self._entry(c) for c in self.model.classes),
                enumeration_providers=self._provider_entries(self.model.enumerations),
                select_providers=self._provider_entries(self.model.selects),
                unit_declarations="".join(self._fill("unit_constants.h.in", unit=u) for u in self._all_units()),
                unit_entries="\n".join(f'    {{"{u}", &{u}::kConstants}},' for u in self._all_units())),
        }

    def _all_units(self):
        """The entity units, then the construction units, each with its own constants."""
        units = self.unit_names()
        if self._rx_properties is not None:
            units += PropertyWriter(self._fill, self._name, self.model, self._rx_properties).unit_names()
        return units

    @staticmethod
    def _provider_entries(names):
        return "\n".join(f'    {{"{n}", "{n.lower()}", schemaTypeOf<{provider(n)}>}},' for n in names)

    def _inspector(self, cls):
        checks = "".join(f"\n        && isUnset(o.m_{m.name}{_expected_type(m.kind)})" for m in cls.members)
        base = cls.supertype or "HxIfc::HxIfcEntity"
        text = self._fill("test_class_inspector.in", name=cls.name, base=base, checks=checks)
        if not cls.supertype:
            text = text.replace("check(static_cast<const HxIfc::HxIfcEntity&>(o))", "true")
        return text

    def _entry(self, cls):
        attributes = "".join(self._fill("test_class_attribute.in", cls=cls.name, attr=m.name,
                                        lower=m.name.lower(), accessor=_typed_accessor(m))
                             for m in cls.members)
        return self._fill("test_class_entry.in", name=cls.name, lower=cls.binding_name,
                          super=cls.supertype or "", abstract="true" if cls.abstract else "false",
                          attributes=attributes).rstrip("\n")


def _writer(kind):
    """The field writer of a kind: BINARY keeps its literal form."""
    if kind == ("BINARY",):
        return "writeBinaryField"
    if kind == ("LIST", "BINARY"):
        return "writeBinaryListField"
    return "writeField"


def _typed_accessor(member):
    """The call of a member's typed accessor: a getter for scalars and
    enumerations, the select's wrapper, the aggregate's handle."""
    if member.kind[0] == "SELECT":
        return f"{member.name[0].lower()}{member.name[1:]}().select()"
    if len(member.kind) > 1 and member.kind[0] != "ENUMERATION":
        return f"{member.name[0].lower()}{member.name[1:]}()"
    return f"get{member.name}()"


def _expected_type(kind):
    """The provider type an unset enumeration or select must be bound to."""
    if kind[0] in ("ENUMERATION", "SELECT"):
        return f", {provider(kind[1])}::SchemaType()"
    return ""


def _escape(line):
    out = []
    for ch in line:
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\t":
            out.append("\\t")
        elif ch == "?":
            out.append("\\?")            # no trigraphs, no surprises
        elif " " <= ch <= "~":
            out.append(ch)
        else:
            out.append("\\%03o" % ord(ch))
    return "".join(out)
