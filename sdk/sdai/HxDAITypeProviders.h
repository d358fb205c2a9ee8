#pragma once
#include "kit/HxRxDictionary.h"
#include "kit/HxSmartPtr.h"

namespace HxDAI {

class EnumerationType;
class SelectType;
class NamedType;

// Binds a schema module's provider object to one named type of a parsed
// schema. The binding holds a reference, so the type stays valid even after
// the module dropped its schema.
class TypeProviderBinding {
public:
  TypeProviderBinding() noexcept = default;
  TypeProviderBinding(const TypeProviderBinding&) = delete;
  TypeProviderBinding& operator=(const TypeProviderBinding&) = delete;
  virtual ~TypeProviderBinding();

protected:
  // Binds the type the dictionary holds under the name, or nothing.
  void bind(const HxSmartPtr<HxRxDictionary>& types, const char* lowerName);
  const NamedType* bound() const noexcept { return m_type; }

private:
  const NamedType* m_type = nullptr;
};

class EnumItemTypeProvider : public TypeProviderBinding {
public:
  void initSchemaType(const HxSmartPtr<HxRxDictionary>& types, const char* lowerName);
  // The bound enumeration type, or null while unbound.
  const EnumerationType* getSchemaType() const noexcept;
};

class SelectTypeProvider : public TypeProviderBinding {
public:
  void initSchemaType(const HxSmartPtr<HxRxDictionary>& types, const char* lowerName);
  // The bound select type, or null while unbound.
  const SelectType* getSchemaType() const noexcept;
};

}  // namespace HxDAI
