#include "kit/HxRxClass.h"
#include "kit/HxRxMember.h"
#include "kit/HxRxDescriptionAttribute.h"

HX_DEFINE_RTTI_MEMBERS(HxRxDescriptionAttribute, HxRxAttribute)

HxSmartPtr<HxRxDescriptionAttribute> HxRxDescriptionAttribute::createObject(const HxString& description,
                                                                             unsigned int resourceId,
                                                                             unsigned int resourceModuleId)
{
  HxSmartPtr<HxRxDescriptionAttribute> pAttribute = HxRxObjectImpl<HxRxDescriptionAttribute>::createObject();
  pAttribute->m_description = description;
  pAttribute->m_resourceId = resourceId;
  pAttribute->m_resourceModuleId = resourceModuleId;
  return pAttribute;
}

HxString HxRxDescriptionAttribute::getDescription(const HxRxObject* pMember)
{
  auto pAttribute = static_cast<const HxRxDescriptionAttribute*>(hxrxMemberAttribute(pMember, desc()));
  return pAttribute ? pAttribute->description() : HxString();
}
