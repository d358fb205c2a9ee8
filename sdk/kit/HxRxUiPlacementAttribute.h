#pragma once

#include "kit/HxRxAttribute.h"
#include "kit/HxString.h"

class HxRxMember;

// Where a user interface places a member's control: the section (category) and the
// weight by which members of one section are ordered.
class HXKIT_EXPORT HxRxUiPlacementAttribute : public HxRxAttribute {
public:
  static HxRxClass* desc();
  HxRxClass* isA() const override;
  HxRxObject* queryX(const HxRxClass* pClass) const override;

  static HxSmartPtr<HxRxUiPlacementAttribute> createObject(const HxString& category, unsigned int weight);

  const HxString& category() const { return m_category; }
  float weight() const { return m_weight; }

  // The member's placement: its attribute's category and weight, or the empty
  // category and weight 0 when it has none.
  static HxString getCategory(const HxRxObject* pMember);
  static float getWeight(const HxRxObject* pMember);

  static HxRxClass* g_pDesc;

protected:
  HxRxUiPlacementAttribute() = default;

private:
  HxString m_category;
  float m_weight = 0;
};
