"""Late-bound access of the entity classes, by attribute name and by
attribute code: get, test, unset and put. One template per operation and
form; the member forms themselves live in runtime/IfcAttributeForms.h, picked
by the member's C++ type."""

from express.model import AggregateType, TypeRef

_FORMS = "HxIfcSchema::"


class LateBoundWriter:
    def __init__(self, fill, model, settings):
        self._fill, self._model = fill, model
        self._copied = set(settings.get("copied_text_types", []))

    # -- which classes override what -----------------------------------------
    @staticmethod
    def gets_by_name(cls):
        """Own explicit attributes, or an instantiable class: every read of
        an instance enters at a checking override, even where the chain
        above holds abstract entities only."""
        return bool(cls.members) or not cls.abstract

    @staticmethod
    def has_members(cls):
        """Test and unset by name, and the four by code: own attributes of any kind."""
        return cls.has_own_attributes

    @staticmethod
    def puts_by_name(cls):
        return bool(cls.members)

    def put_target(self, cls):
        """The nearest supertype that declares explicit attributes, or None."""
        for name in cls.chain:
            if self._model.entities[name].members:
                return name
        return None

    def derived_redeclarations(self, cls):
        entity = self._model.schema.entities[cls.name]
        return [a.name for a in entity.derived if a.redeclares]

    # -- declarations ----------------------------------------------------------
    def declarations(self, cls, base):
        rows = []
        if self.gets_by_name(cls):
            rows.append("  HxRxValue getAttr(const char* attrName) const override;")
        if self.has_members(cls):
            rows += ["  bool testAttr(const char* attrName) const override;",
                     "  void unsetAttr(const char* attrName) override;"]
        if self.puts_by_name(cls):
            rows.append("  bool putAttr(const char* attrName, const HxRxValue& value) override;")
        if self.has_members(cls):
            rows += ["  HxRxValue getAttr(HxIfc::HxIfcAttribute attribute) const override;",
                     "  bool testAttr(HxIfc::HxIfcAttribute attribute) const override;",
                     "  void unsetAttr(HxIfc::HxIfcAttribute attribute) override;",
                     "  bool putAttr(HxIfc::HxIfcAttribute attribute, const HxRxValue& value) override;"]
        return self._fill("late_bound.h.in", base=base, overrides="\n".join(rows))

    # -- definitions -----------------------------------------------------------
    def operations(self):
        """Unit name -> (what it holds, definition of a class): one unit per
        operation and form, each over every class that overrides it."""
        def when(test, write):
            return lambda cls: write(cls) if test(cls) else ""
        return {
            "IfcAutoImplGetAttr": ("The read by attribute name",
                                   when(self.gets_by_name, self._get_by_name)),
            "IfcAutoImplTestAttr": ("The test by attribute name",
                                    when(self.has_members, self._test_by_name)),
            "IfcAutoImplUnsetAttr": ("The unset by attribute name",
                                     when(self.has_members, self._unset_by_name)),
            "IfcAutoImplPutAttr": ("The write by attribute name",
                                   when(self.puts_by_name, self._put_by_name)),
            "IfcAutoImplGetAttrDef": ("The read by attribute code",
                                      when(self.has_members, self._get_by_code)),
            "IfcAutoImplTestAttrDef": ("The test by attribute code",
                                       when(self.has_members, self._test_by_code)),
            "IfcAutoImplUnsetAttrDef": ("The unset by attribute code",
                                        when(self.has_members, self._unset_by_code)),
            "IfcAutoImplPutAttrDef": ("The write by attribute code",
                                      when(self.has_members, self._put_by_code)),
        }

    def definitions(self, cls):
        """Every late-bound override of the class, in unit order."""
        return "".join(definition(cls) for _, definition in self.operations().values())

    def _value_of(self, cls, member):
        declared = self._declared_type(cls, member.name)
        if declared in self._copied:
            return f"{_FORMS}attrValueCopy(m_{member.name})"
        return f"{_FORMS}attrValue(m_{member.name})"

    def _declared_type(self, cls, name):
        for a in self._model.schema.entities[cls.name].own_explicit:
            if a.name == name and isinstance(a.type, TypeRef):
                return a.type.name
        return None

    @staticmethod
    def _name_case(member, statement):
        return f'  if ({_FORMS}isAttrName(attrName, "{member.lower()}"))\n    return {statement};'

    def _get_by_name(self, cls):
        cases = [self._name_case(m.name, self._value_of(cls, m)) for m in cls.members]
        if cls.members:
            cases += [self._name_case(d, "getDerivedAttr(attrName)")
                      for d in self.derived_redeclarations(cls)]
        check = "" if cls.abstract else '  HxDAI::checkReadAccess(this, "getAttr");\n'
        base = cls.supertype or "HxDAI::ApplicationInstance"
        return self._fill("late_get_name.cpp.in", name=cls.name, check=check, cases="\n".join(cases),
                          next=f"{base}::getAttr(attrName)")

    def _operation(self, cls, template, case, form, nxt, **extra):
        """One operation over the class's own explicit attributes: a case per
        member through its form, then the hand-on."""
        cases = [case(m.name, f"{_FORMS}{form}m_{m.name})") for m in cls.members]
        return self._fill(template, name=cls.name, cases="\n".join(cases), next=nxt, **extra)

    def _test_by_name(self, cls):
        nxt = f"{cls.supertype}::testAttr(attrName)" if cls.supertype else "false"
        return self._operation(cls, "late_test_name.cpp.in", self._name_case, "isSet(", nxt)

    def _unset_by_name(self, cls):
        nxt = f"  {cls.supertype}::unsetAttr(attrName);" if cls.supertype else ""
        return self._operation(cls, "late_unset_name.cpp.in", self._name_case, "unsetValue(", nxt)

    def _put_by_name(self, cls):
        target = self.put_target(cls) or "HxDAI::ApplicationInstance"
        return self._operation(cls, "late_put_name.cpp.in", self._name_case, "putValue(value, ",
                               f"{target}::putAttr(attrName, value)")

    @staticmethod
    def _code_case(name, statement):
        return f"  case HxIfc::kAttr{name}:\n    return {statement};"

    def _get_by_code(self, cls):
        cases = [self._code_case(m.name, self._value_of(cls, m)) for m in cls.members]
        for inv in cls.inverse:
            single = not isinstance(inv.type, AggregateType)
            reader = "inverseSingleValue" if single else "inverseSetValue"
            cases.append(self._code_case(inv.name, f'{_FORMS}{reader}(*this, "{inv.name.lower()}")'))
        cases += [self._code_case(d, "HxRxValue()") for d in self.derived_redeclarations(cls)]
        nxt = f"{cls.supertype}::getAttr(attribute)" if cls.supertype else "HxRxValue()"
        return self._fill("late_get_code.cpp.in", name=cls.name, cases="\n".join(cases), next=nxt)

    def _test_by_code(self, cls):
        nxt = f"{cls.supertype}::testAttr(attribute)" if cls.supertype else "false"
        return self._operation(cls, "late_test_code.cpp.in", self._code_case, "isSet(", nxt)

    def _write_check(self, cls, operation):
        return f'  HxDAI::checkWriteAccess(this, "{operation}");\n' if cls.members else ""

    def _unset_by_code(self, cls):
        nxt = f"{cls.supertype}::unsetAttr(attribute);" if cls.supertype else "break;"
        return self._operation(cls, "late_unset_code.cpp.in", self._code_case, "unsetValue(", nxt,
                               check=self._write_check(cls, "unsetAttr"))

    def _put_by_code(self, cls):
        nxt = f"{cls.supertype}::putAttr(attribute, value)" if cls.supertype else "false"
        return self._operation(cls, "late_put_code.cpp.in", self._code_case, "putValue(value, ", nxt,
                               check=self._write_check(cls, "putAttr"))


def late_bound_figures(model, settings=None):
    """The counts a module file may state about the late-bound operations."""
    writer = LateBoundWriter(None, model, settings or {})
    classes = model.classes
    members = [c for c in classes if writer.has_members(c)]
    keeps_core_put = [c.name for c in classes
                      if not c.members and writer.put_target(c) is None]
    return {
        "getattr_by_name_overrides": sum(writer.gets_by_name(c) for c in classes),
        "name_members": len(members),
        "name_member_names": sum(len(c.members) for c in members),
        "putattr_by_name_overrides": sum(writer.puts_by_name(c) for c in classes),
        "core_putattr_classes": len(keeps_core_put),
        "by_code_overrides": len(members),
        "derived_redeclarations": sum(len(writer.derived_redeclarations(c)) for c in classes),
    }
