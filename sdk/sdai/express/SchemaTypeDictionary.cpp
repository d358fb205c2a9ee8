/*
 * Answers lookups straight from the schema's list of named types, so a new type shows up here with
 * no copy to keep in step. Reference calls go to the schema too: holding the dictionary means
 * holding the schema.
 */
#include "sdai/express/SchemaTypeDictionary.h"

#include "sdai/HxDAISchema.h"

namespace HxDAI {

HxRxObjectPtr SchemaTypeDictionary::getAt(const HxString& key) const {
  // The key is matched exactly as given, with no change of case; an unknown key gives a null
  // handle, not an error.
  const NamedType* type = m_schema->findType(HxAnsiString(key).c_str());
  return type ? HxRxObjectPtr(static_cast<const HxRxObject*>(type)) : HxRxObjectPtr();
}

// The dictionary describes a parsed schema and is never changed.
HxRxObjectPtr SchemaTypeDictionary::putAt(const HxString&, HxRxObject*) { return HxRxObjectPtr(); }
HxRxObjectPtr SchemaTypeDictionary::remove(const HxString&) { return HxRxObjectPtr(); }

bool SchemaTypeDictionary::has(const HxString& key) const {
  return m_schema->findType(HxAnsiString(key).c_str()) != nullptr;
}

int SchemaTypeDictionary::numEntries() const { return static_cast<int>(m_schema->namedTypes().size()); }

// The names come out in the order of the schema's own type list, not sorted.
std::vector<HxString> SchemaTypeDictionary::keys() const {
  std::vector<HxString> out;
  out.reserve(m_schema->namedTypes().size());
  for (const NamedType* type : m_schema->namedTypes())
    out.emplace_back(type->lowerName().c_str());
  return out;
}

void SchemaTypeDictionary::addRef() { m_schema->addRef(); }
void SchemaTypeDictionary::release() { m_schema->release(); }
long SchemaTypeDictionary::numRefs() const { return m_schema->numRefs(); }

}  // namespace HxDAI
