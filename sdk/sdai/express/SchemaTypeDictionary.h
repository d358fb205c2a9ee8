#pragma once
#include "kit/HxRxDictionary.h"

namespace HxDAI {

class Schema;

// The read-only view of a schema's named types under their lower-case names,
// as the schema modules' type providers look them up. Its references count on
// the schema that owns it.
class SchemaTypeDictionary : public HxRxDictionary {
public:
  explicit SchemaTypeDictionary(Schema* schema) noexcept : m_schema(schema) {}

  HxRxObjectPtr getAt(const HxString& key) const override;
  HxRxObjectPtr putAt(const HxString& key, HxRxObject* object) override;
  HxRxObjectPtr remove(const HxString& key) override;
  bool has(const HxString& key) const override;
  int numEntries() const override;
  std::vector<HxString> keys() const override;

  void addRef() override;
  void release() override;
  long numRefs() const override;

private:
  Schema* m_schema;
};

}  // namespace HxDAI
