#pragma once
#include <vector>

#include "kit/HxAnsiString.h"
#include "kit/HxArray.h"
#include "kit/HxRxValueType.h"
#include "sdai/HxDAIBoolean.h"
#include "sdai/HxDAIExport.h"
#include "sdai/HxDAIObjectId.h"

class HxRxValue;

namespace HxDAI {

class SelectType;
class NamedType;

// A SELECT value: bound to its select type, it holds at most one value of one
// of the type's members, together with the name of that member (the
// "underlying type"). Member names are resolved without regard to case and
// reported in lower case, as the schema dictionary keys them.
class Select
{
public:
  enum Kind : int
  {
    kNone = 0,
    kHandle,
    kInt32,
    kDouble,
    kString,
    kBoolean,
    kLogical,
    kEnumeration,
    kInt32Array,
    kDoubleArray,
    kHandleArray,
  };

  Select() noexcept = default;
  explicit Select(const SelectType* type) noexcept : m_type(type) {}
  Select(const Select& other) = default;
  Select& operator=(const Select& other) = default; // takes the type too
  ~Select() = default;

  const SelectType* getSchemaType() const noexcept { return m_type; }
  // 1 when the select holds a value, 0 otherwise.
  int exists() const noexcept { return m_kind != kNone ? 1 : 0; }
  void nullify();
  Kind kind() const noexcept { return m_kind; }

  // The lower-case name of the member type of the value held; empty without.
  const HxAnsiString& underlyingTypeName() const noexcept { return m_typeName; }
  // Names the member type that the next setter stores under. False when the
  // select's type has no such member (an unbound select takes any name).
  bool underlyingTypeName(HxAnsiString name);

  // Each setter answers true when the value was stored. Without a named
  // member the first member of the right kind is taken; a handle names the
  // referenced instance's entity.
  bool setHandle(const HxDAIObjectId& id);
  bool setInt32(int value);
  bool setDouble(double value);
  bool setString(const HxAnsiString& value);
  bool setBoolean(Boolean value);
  bool setLogical(Logical value);
  bool setEnumeration(const HxAnsiString& itemText);
  bool setInt32Array(const HxArray<int>& value);
  bool setDoubleArray(const HxArray<double>& value);
  bool setHandleArray(const HxArray<HxDAIObjectId>& value);

  // The member types, in the select's order, that could take a value of a
  // kind given without its type name (a setter takes the first).
  std::vector<const NamedType*> fittingMembers(Kind kind) const;

  // The id held, or the null id for any other kind.
  HxDAIObjectId getHandle() const;
  // The same in place, for a caller that only looks at it.
  const HxDAIObjectId& handle() const noexcept { return m_kind == kHandle ? m_handle : HxDAIObjectId::kNull; }
  bool getInt32(int& value) const;
  bool getDouble(double& value) const;
  bool getString(HxAnsiString& value) const;
  bool getBoolean(Boolean& value) const;
  bool getLogical(Logical& value) const;
  bool getEnumeration(HxAnsiString& itemText) const;
  bool getInt32Array(HxArray<int>& value) const;
  bool getDoubleArray(HxArray<double>& value) const;
  bool getHandleArray(HxArray<HxDAIObjectId>& value) const;

  bool operator==(const Select& other) const;
  bool operator!=(const Select& other) const { return !(*this == other); }
  bool operator<(const Select& other) const;

private:
  bool acceptKind(Kind kind);
  void store(Kind kind);

  const SelectType* m_type = nullptr;
  Kind m_kind = kNone;
  HxAnsiString m_typeName;    // member of the value held
  HxAnsiString m_pendingName; // member named for the next setter
  HxDAIObjectId m_handle;
  int m_int = 0;
  double m_double = 0.0;
  HxAnsiString m_string;
  HxArray<int> m_ints;
  HxArray<double> m_doubles;
  HxArray<HxDAIObjectId> m_handles;
};

// Refers to a select held elsewhere; the typed wrappers of the schema modules
// derive from it.
class SelectWrapper
{
public:
  explicit SelectWrapper(Select& select) noexcept : m_select(&select) {}
  Select& select() const noexcept { return *m_select; }

protected:
  Select* m_select;
};

// Takes a variant value into a select that keeps its own type: a select (or a
// pointer to one) of a member it admits, an id, a number, a string, a boolean
// or logical, or an array of ints, reals or ids. True when stored; false leaves
// the select as it was.
bool operator>>(const HxRxValue& value, Select& target);

} // namespace HxDAI

// Value types, so that an HxRxValue can hold a select, point to one, or
// hold an array of them.
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxDAI::Select);
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxDAI::Select*);
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxArray<HxDAI::Select>);
