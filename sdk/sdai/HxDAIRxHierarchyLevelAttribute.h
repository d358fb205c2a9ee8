#pragma once
#include "kit/HxRxAttribute.h"
#include "kit/HxString.h"

// Marks a reflection property by the level of the spatial hierarchy it
// belongs to. The schema modules create it without a level.
class HxDAIRxHierarchyLevelAttribute : public HxRxAttribute {
public:
  static HxRxClass* g_pDesc;
  static HxRxClass* desc();
  HxRxClass* isA() const override;
  HxRxObject* queryX(const HxRxClass* cls) const override;
  static HxRxObjectPtr pseudoConstructor();
  // A new attribute with one reference; its class must be registered.
  static HxSmartPtr<HxDAIRxHierarchyLevelAttribute> createObject();

  const HxString& level() const noexcept { return m_level; }
  void setLevel(const HxString& level) { m_level = level; }

private:
  HxString m_level;
};
