#include "kit/HxRxAttribute.h"

#include "kit/HxRxClass.h"

HX_DEFINE_RTTI_MEMBERS(HxRxAttribute, HxRxObject)

HxRxAttributeCollection::HxRxAttributeCollection() = default;
HxRxAttributeCollection::~HxRxAttributeCollection() = default;

int HxRxAttributeCollection::count() const
{
  return int(m_attributes.length());
}

const HxRxAttribute* HxRxAttributeCollection::getAt(int index) const
{
  if (index < 0)
    throw HxError_InvalidIndex();
  return m_attributes[unsigned(index)].get();
}

const HxRxAttribute* HxRxAttributeCollection::get(const HxRxClass* pAttributeClass) const
{
  for (const HxRxAttributePtr& attribute : m_attributes)
    if (attribute->isKindOf(pAttributeClass))
      return attribute.get();
  return nullptr;
}

HxResult HxRxAttributeCollection::add(const HxRxAttribute* pAttribute)
{
  if (!pAttribute)
    return kInvalidInput;
  m_attributes.push_back(HxRxAttributePtr(pAttribute));
  return kOk;
}

HxResult HxRxAttributeCollection::remove(const HxRxClass* pAttributeClass)
{
  bool removed = false;
  for (unsigned int i = m_attributes.length(); i > 0; --i) {
    if (m_attributes.getAt(i - 1)->isKindOf(pAttributeClass)) {
      m_attributes.removeAt(i - 1);
      removed = true;
    }
  }
  return removed ? kOk : kNotApplicable;
}
