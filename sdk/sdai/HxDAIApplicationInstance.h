#pragma once
#include "kit/HxResult.h"
#include "kit/HxRxClass.h"
#include "kit/HxRxValue.h"
#include "kit/HxSmartPtr.h"
#include "sdai/HxDAIDynamicAttributes.h"
#include "sdai/HxDAIObjectSDAI.h"

namespace HxDAI {

class Model;
class Entity;
class Attribute;
class HxSpfFilerBase;

// Base of every entity instance of every schema module. The schema modules
// override the attribute operations; the defaults here serve the inverse
// attributes, which live in the dynamic attribute holder.
class ApplicationInstance : public HxDAIObjectSDAI {
public:
  static HxRxClass* g_pDesc;
  static HxRxClass* desc();
  HxRxClass* isA() const override;
  HxRxObject* queryX(const HxRxClass* cls) const override;

  ~ApplicationInstance() override;

  // The model that owns the instance, or null; hands over no reference.
  virtual Model* owningModel() const;
  virtual bool isInstanceOf(const char* lowerEntityName) const;
  virtual bool isInstanceOf(const Entity* entity) const;
  virtual bool isKindOf(const char* lowerEntityName) const;
  virtual bool isKindOf(const Entity* entity) const;
  // The instance's entity definition, or null while the schema is not bound.
  virtual const Entity* getInstanceType() const;

  // Late-bound read by lower-case name. The base answers inverse attributes
  // from the holder and an empty value for any other name.
  virtual HxRxValue getAttr(const char* lowerName) const;
  virtual bool testAttr(const char* lowerName) const;
  virtual bool testAttr(const HxSmartPtr<Attribute>& attribute) const;
  // Reads or writes the fields of the instance's STEP record. The base has no
  // fields and answers 3.
  virtual HxResult inFields(HxSpfFilerBase* filer);
  virtual HxResult outFields(HxSpfFilerBase* filer) const;
  // Enters the instance into the inverse attributes of what it references.
  virtual void setInverseCounterParts();
  // Empties the instance's own inverse attributes.
  virtual void resetInverseCounterParts();
  virtual bool putAttr(const char* lowerName, const HxRxValue& value);
  virtual void unsetAttr(const char* lowerName);
  virtual bool comparedToLateImpl(const ApplicationInstance* other, HxRx::Ordering& result) const;
  virtual bool comparedToEarlyImpl(const ApplicationInstance* other, HxRx::Ordering& result) const;
  virtual bool copyFromLateImpl(const ApplicationInstance* source);
  virtual bool copyFromEarlyImpl(const ApplicationInstance* source);
  // The keys of the instance's inverse attributes, or null.
  virtual const AttributeKeyCollection* getDynamicAttributesKeyData() const;

  // Evaluates a DERIVE attribute; derived values are not computed here, so
  // the answer is an empty value.
  HxRxValue getDerivedAttr(const char* lowerName) const;
  // Stores a single-valued inverse attribute (a value holding an id).
  bool putInverseAttr(const char* lowerName, const HxRxValue& value);

  DynamicAttributeHolder& dynamicAttributes() noexcept { return m_dynamic; }
  const DynamicAttributeHolder& dynamicAttributes() const noexcept { return m_dynamic; }

protected:
  ApplicationInstance();

private:
  friend class Model;
  mutable DynamicAttributeHolder m_dynamic;
};

}  // namespace HxDAI
