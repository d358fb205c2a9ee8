#pragma once
// An entity instance that reads and writes its record by the schema
// dictionary alone, so the filer can be run over whole published sample files
// before the generated schema modules exist.
#include <vector>

#include "sdai/HxDAIApplicationInstance.h"
#include "sdai/HxDAIEnum.h"
#include "sdai/HxDAIInstanceFactory.h"
#include "sdai/HxDAISchema.h"
#include "sdai/HxDAISelect.h"
#include "sdai/HxSpfFilerBase.h"

namespace SdaiTest {

// One parameter as read: a scalar, or the items of an aggregate.
struct FieldValue {
  enum Kind { kUnset, kDerived, kInt, kReal, kString, kBoolean, kLogical, kEnum, kReference, kSelect, kList };
  Kind kind = kUnset;
  int integer = 0;
  double real = 0;
  HxAnsiString string;
  HxDAI::Enum enumeration;
  HxDAIObjectId reference;
  HxDAI::Select select;
  std::vector<FieldValue> items;
};

class DictionaryInstance : public HxDAI::ApplicationInstance {
public:
  explicit DictionaryInstance(const HxDAI::Entity* entity) : m_entity(entity) {}

  const HxDAI::Entity* getInstanceType() const override { return m_entity; }
  HxResult inFields(HxDAI::HxSpfFilerBase* filer) override;
  HxResult outFields(HxDAI::HxSpfFilerBase* filer) const override;

  const std::vector<FieldValue>& fields() const { return m_fields; }

private:
  bool isDerivedHere(const HxDAI::Attribute* attribute) const;

  const HxDAI::Entity* m_entity;
  std::vector<FieldValue> m_fields;
};

// Creates a DictionaryInstance for every instantiable entity of a schema.
class DictionaryFactory : public HxDAI::InstanceFactory {
public:
  explicit DictionaryFactory(HxSmartPtr<HxDAI::Schema> schema) : m_schema(std::move(schema)) {}

  HxSmartPtr<HxDAI::ApplicationInstance> createEntityInstance(const char* lowerName) const override;
  HxSmartPtr<HxDAI::ApplicationInstance> createEntityInstance(const HxDAI::Entity* entity) const override;

  void addRef() override {}
  void release() override {}

private:
  HxSmartPtr<HxDAI::Schema> m_schema;
};

}  // namespace SdaiTest
