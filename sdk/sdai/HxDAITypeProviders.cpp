/*
 * Ties a provider object to a named type found in a schema's dictionary. bind() does the lookup
 * and the counting for both providers, whose getSchemaType() then narrows the bound type to the
 * kind they serve.
 */
#include "sdai/HxDAITypeProviders.h"

#include "sdai/HxDAITypes.h"

namespace HxDAI {

TypeProviderBinding::~TypeProviderBinding() {
  if (m_type)
    const_cast<NamedType*>(m_type)->release();
}

void TypeProviderBinding::bind(const HxSmartPtr<HxRxDictionary>& types, const char* lowerName) {
  const NamedType* found = nullptr;
  if (types.get() && lowerName) {
    HxRxObjectPtr object = types->getAt(HxString(lowerName));
    // A missing entry or an object that is no named type gives null, which unbinds whatever was
    // bound before.
    found = dynamic_cast<const NamedType*>(object.get());
  }
  // The new type is held before the old one is let go: both may share a schema.
  if (found)
    const_cast<NamedType*>(found)->addRef();
  if (m_type)
    const_cast<NamedType*>(m_type)->release();
  m_type = found;
}

void EnumItemTypeProvider::initSchemaType(const HxSmartPtr<HxRxDictionary>& types, const char* lowerName) {
  bind(types, lowerName);
}

const EnumerationType* EnumItemTypeProvider::getSchemaType() const noexcept {
  // Null too when the name was bound to a type that is no enumeration.
  return dynamic_cast<const EnumerationType*>(bound());
}

void SelectTypeProvider::initSchemaType(const HxSmartPtr<HxRxDictionary>& types, const char* lowerName) {
  bind(types, lowerName);
}

const SelectType* SelectTypeProvider::getSchemaType() const noexcept {
  return dynamic_cast<const SelectType*>(bound());
}

}  // namespace HxDAI
