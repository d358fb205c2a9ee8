#include "kit/HxRxClass.h"
#include "kit/HxRxMember.h"
#include "kit/HxRxUiPlacementAttribute.h"

HX_DEFINE_RTTI_MEMBERS(HxRxUiPlacementAttribute, HxRxAttribute)

HxSmartPtr<HxRxUiPlacementAttribute> HxRxUiPlacementAttribute::createObject(const HxString& category,
                                                                             unsigned int weight)
{
  HxSmartPtr<HxRxUiPlacementAttribute> pAttribute = HxRxObjectImpl<HxRxUiPlacementAttribute>::createObject();
  pAttribute->m_category = category;
  pAttribute->m_weight = float(weight);
  return pAttribute;
}

HxString HxRxUiPlacementAttribute::getCategory(const HxRxObject* pMember)
{
  auto pAttribute = static_cast<const HxRxUiPlacementAttribute*>(hxrxMemberAttribute(pMember, desc()));
  return pAttribute ? pAttribute->category() : HxString();
}

float HxRxUiPlacementAttribute::getWeight(const HxRxObject* pMember)
{
  auto pAttribute = static_cast<const HxRxUiPlacementAttribute*>(hxrxMemberAttribute(pMember, desc()));
  return pAttribute ? pAttribute->weight() : 0.0f;
}
