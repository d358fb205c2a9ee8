#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/HxAnsiString.h"
#include "kit/HxRxDictionary.h"
#include "kit/HxRxObject.h"
#include "kit/HxSmartPtr.h"
#include "sdai/HxDAIAggr.h"
#include "sdai/HxDAIEntity.h"
#include "sdai/HxDAITypes.h"

namespace HxDAI {

// The schema dictionary of one parsed EXPRESS schema. It owns every
// definition; a reference to any definition holds the schema.
class Schema : public HxRxObject
{
public:
  ~Schema() override;

  const HxAnsiString& name() const noexcept { return m_name; }

  // The entity of a lower-case name, or empty.
  HxSmartPtr<Entity> find(HxAnsiString lowerName) const;
  // Any named type (defined, enumeration, select or entity) by lower-case name.
  const NamedType* findType(const char* lowerName) const;
  // Every named type under its lower-case name.
  const HxSmartPtr<HxRxDictionary>& types() const noexcept { return m_types; }

  // Entities and other named types in the order the schema text declares them.
  const std::vector<const Entity*>& entities() const noexcept { return m_entityList; }
  const std::vector<const NamedType*>& namedTypes() const noexcept { return m_typeList; }

  // The default (unset) instances that the inverse SET and BAG aggregates of
  // instances start from; the schema module that owns the aggregate classes
  // sets them after it loaded the schema.
  void setInverseAggrDefault(AggrType kind, Aggr::AggrInstance* defaultInstance);
  Aggr::AggrInstance* inverseAggrDefault(AggrType kind) const noexcept;

  // How that module lays an inverse SET or BAG into a holder's slot: as its
  // own handle class (of an Aggr's size), so that its code may use the slot
  // as that class. Without one, a slot holds a plain Aggr on the default.
  struct InverseAggrSlot
  {
    Aggr* (*construct)(void* slot);
    void (*destroy)(Aggr* aggr);
  };
  void setInverseAggrSlot(AggrType kind, const InverseAggrSlot* slot);
  const InverseAggrSlot* inverseAggrSlot(AggrType kind) const noexcept;

  void addRef() override;
  void release() override;
  long numRefs() const override;

private:
  friend class SchemaBuilder;
  Schema();

  std::atomic<long> m_refs{0};
  HxAnsiString m_name;
  HxSmartPtr<HxRxDictionary> m_types;
  std::map<std::string, NamedType*> m_byName;
  std::vector<const Entity*> m_entityList;
  std::vector<const NamedType*> m_typeList;
  std::vector<std::unique_ptr<BaseType>> m_owned;
  std::vector<std::unique_ptr<Attribute>> m_attributes;
  Aggr::AggrInstance* m_setDefault = nullptr;
  Aggr::AggrInstance* m_bagDefault = nullptr;
  const InverseAggrSlot* m_setSlot = nullptr;
  const InverseAggrSlot* m_bagSlot = nullptr;
};

} // namespace HxDAI

namespace SchemaRT {

// Parses an EXPRESS schema text (the first SCHEMA of it) into a schema
// dictionary. Throws HxDAI::ExpressError, which names the line, on bad text.
HxSmartPtr<HxDAI::Schema> loadSchema(const char* text);

} // namespace SchemaRT
