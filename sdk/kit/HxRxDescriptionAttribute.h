#pragma once

#include "kit/HxRxAttribute.h"
#include "kit/HxString.h"

// A text that explains a member, for tooltips and help. The two numbers identify a
// translated text in a resource table; 0 and 0 when there is none.
class HXKIT_EXPORT HxRxDescriptionAttribute : public HxRxAttribute {
public:
  static HxRxClass* desc();
  HxRxClass* isA() const override;
  HxRxObject* queryX(const HxRxClass* pClass) const override;

  static HxSmartPtr<HxRxDescriptionAttribute> createObject(const HxString& description, unsigned int resourceId,
                                                           unsigned int resourceModuleId);

  const HxString& description() const { return m_description; }
  unsigned int resourceId() const { return m_resourceId; }
  unsigned int resourceModuleId() const { return m_resourceModuleId; }

  // The member's description, or the empty text.
  static HxString getDescription(const HxRxObject* pMember);

  static HxRxClass* g_pDesc;

protected:
  HxRxDescriptionAttribute() = default;

private:
  HxString m_description;
  unsigned int m_resourceId = 0;
  unsigned int m_resourceModuleId = 0;
};
