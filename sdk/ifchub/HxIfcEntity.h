#pragma once
#include "ifchub/HxIfcAttribute.h"
#include "ifchub/HxIfcEntityType.h"
#include "kit/HxRxValue.h"
#include "sdai/HxDAIApplicationInstance.h"

namespace HxIfc {
// No entity: what the base answers for its own type.
constexpr HxIfcEntityType kNoEntityType = static_cast<HxIfcEntityType>(-1);

// Base of every generated IFC entity class of every schema module. The
// schema modules override the kind and type tests and the attribute
// operations; the defaults here answer for an entity with no attribute.
class HxIfcEntity : public HxDAI::ApplicationInstance
{
public:
  static HxRxClass* desc();
  HxRxClass* isA() const override;
  HxRxObject* queryX(const HxRxClass* cls) const override;

  // Registration of the class with the kit; the IFC core's module does it
  // when it is initialised, before any schema module registers its classes.
  static void rxInit();
  static void rxUninit();

  using HxDAI::ApplicationInstance::getAttr;
  using HxDAI::ApplicationInstance::isKindOf;
  using HxDAI::ApplicationInstance::putAttr;
  using HxDAI::ApplicationInstance::testAttr;
  using HxDAI::ApplicationInstance::unsetAttr;

  bool testAttr(const char* lowerName) const override;
  bool putAttr(const char* lowerName, const HxRxValue& value) override;

  // Whether the instance is of the entity of the code or of a subtype of it.
  virtual bool isKindOf(HxIfcEntityType type) const;
  // The code of the instance's own entity.
  virtual HxIfcEntityType type() const;

  // Attribute access by attribute code: the base knows no attribute, so it
  // reads an empty value, tests false, unsets nothing and refuses a put.
  virtual HxRxValue getAttr(HxIfcAttribute attribute) const;
  virtual bool testAttr(HxIfcAttribute attribute) const;
  virtual void unsetAttr(HxIfcAttribute attribute);
  virtual bool putAttr(HxIfcAttribute attribute, const HxRxValue& value);

  // The graphics system's cache of the entity's geometry: the entity keeps the node for
  // the graphics system, which owns it.
  void setGsNode(HxGsCache* pNode) override { m_pGsNode = pNode; }
  HxGsCache* gsNode() const override { return m_pGsNode; }

protected:
  HxIfcEntity() = default;

private:
  static HxRxClass* g_pDesc;
  HxGsCache* m_pGsNode = nullptr;
};
} // namespace HxIfc
