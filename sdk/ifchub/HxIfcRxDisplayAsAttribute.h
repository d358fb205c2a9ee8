#pragma once
#include "kit/HxRxAttribute.h"
#include "kit/HxRxClass.h"

// How a property that refers to IFC instances is shown: by the referenced
// instances' entity type, or by their names. Attached to the reflection
// members of the schema modules.
class HxIfcRxDisplayAsAttribute : public HxRxAttribute
{
public:
  HX_DECLARE_MEMBERS(HxIfcRxDisplayAsAttribute);

  static HxSmartPtr<HxIfcRxDisplayAsAttribute> createObject(bool byEntityType, bool byName);

  bool byEntityType() const { return m_byEntityType; }
  bool byName() const { return m_byName; }

protected:
  HxIfcRxDisplayAsAttribute() = default;

private:
  bool m_byEntityType = false;
  bool m_byName = false;
};
