/*
 * Gives the IFC entity base its run-time class and the answers of an entity without attributes.
 * The class exists only between rxInit and rxUninit; outside that span desc and isA return null.
 * Attribute calls by name go on to HxDAI::ApplicationInstance, while those by code end here with
 * fixed answers.
 */
#include "ifchub/HxIfcEntity.h"

#include "kit/HxError.h"

namespace HxIfc
{
HxRxClass* HxIfcEntity::g_pDesc = nullptr;

HxRxClass* HxIfcEntity::desc()
{
  return g_pDesc;
}

HxRxClass* HxIfcEntity::isA() const
{
  return g_pDesc;
}

HxRxObject* HxIfcEntity::queryX(const HxRxClass* cls) const
{
  if (!cls)
    return nullptr;
  // Without a registered class the own lookup is skipped and the base class alone answers.
  if (g_pDesc)
  {
    if (HxRxObject* own = hxrxQueryOwnX(this, g_pDesc, cls))
      return own;
  }
  return HxDAI::ApplicationInstance::queryX(cls);
}

void HxIfcEntity::rxInit()
{
  if (g_pDesc)
    throw HxError(kExtendedError);
  // Abstract: no object is ever made of the base itself.
  g_pDesc = newHxRxClass(HxString(L"HxIfc::HxIfcEntity"), HxDAI::ApplicationInstance::desc(), nullptr,
                         0, 0, 0, HxString::kEmpty, HxString::kEmpty, nullptr, 0, nullptr, nullptr);
}

void HxIfcEntity::rxUninit()
{
  if (!g_pDesc)
    throw HxError(kNotInitializedYet);
  deleteHxRxClass(g_pDesc);
  // Null again, so that a second rxUninit throws instead of deleting twice and rxInit can run
  // anew.
  g_pDesc = nullptr;
}

bool HxIfcEntity::testAttr(const char* lowerName) const
{
  return HxDAI::ApplicationInstance::testAttr(lowerName);
}

bool HxIfcEntity::putAttr(const char* lowerName, const HxRxValue& value)
{
  return HxDAI::ApplicationInstance::putAttr(lowerName, value);
}

bool HxIfcEntity::isKindOf(HxIfcEntityType) const
{
  return false;
}

HxIfcEntityType HxIfcEntity::type() const
{
  return kNoEntityType;
}

HxRxValue HxIfcEntity::getAttr(HxIfcAttribute) const
{
  return HxRxValue();
}

bool HxIfcEntity::testAttr(HxIfcAttribute) const
{
  return false;
}

void HxIfcEntity::unsetAttr(HxIfcAttribute)
{
}

bool HxIfcEntity::putAttr(HxIfcAttribute, const HxRxValue&)
{
  return false;
}
}
