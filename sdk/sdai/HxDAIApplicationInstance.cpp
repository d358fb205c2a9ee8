#include "sdai/HxDAIApplicationInstance.h"

#include "sdai/HxDAIEntity.h"
#include "sdai/HxDAIModel.h"
#include "sdai/HxDAISchema.h"
#include "sdai/HxDAIValueTypes.h"

namespace HxDAI {

namespace {

// The key collection and slot of an inverse attribute, building the holder's
// storage on first use; null when the instance has no such attribute.
void* inverseSlot(const ApplicationInstance& instance, DynamicAttributeHolder& holder, const char* name,
                  const AttributeKey** keyOut)
{
  const AttributeKeyCollection* keys = instance.getDynamicAttributesKeyData();
  const AttributeKey* key = keys ? keys->getByName(name) : nullptr;
  if (!key)
    return nullptr;
  holder.init(*keys);
  if (!holder.hasStorage())
    return nullptr;
  *keyOut = key;
  return static_cast<char*>(holder.storage()) + key->offset();
}

// The ids of an inverse aggregate, walked through its iterator: the item
// classes belong to the schema modules.
HxArray<HxDAIObjectId> aggregateIds(const Aggr& aggr)
{
  HxArray<HxDAIObjectId> ids;
  if (aggr.isNil())
    return ids;
  HxSharedPtr<ConstIterator> it = aggr.createConstIterator();
  if (!it)
    return ids;
  it->beginning();
  while (it->next()) {
    HxDAIObjectId id;
    if (it->getCurrentMember() >> id)
      ids.append(id);
  }
  return ids;
}

} // namespace

ApplicationInstance::ApplicationInstance()
{
  m_id = HxDAIObjectId::adopt(HxDbStub::create(this));
}

ApplicationInstance::~ApplicationInstance() = default;

Model* ApplicationInstance::owningModel() const
{
  return m_id.stub()->model();
}

bool ApplicationInstance::isInstanceOf(const char* lowerEntityName) const
{
  const Entity* entity = getInstanceType();
  return entity && lowerEntityName && entity->lowerName().compare(lowerEntityName) == 0;
}

bool ApplicationInstance::isInstanceOf(const Entity* entity) const
{
  return entity && getInstanceType() == entity;
}

bool ApplicationInstance::isKindOf(const char* lowerEntityName) const
{
  const Entity* entity = getInstanceType();
  if (!entity || !lowerEntityName)
    return false;
  return isKindOf(dynamic_cast<const Entity*>(entity->parentSchema()->findType(lowerEntityName)));
}

bool ApplicationInstance::isKindOf(const Entity* entity) const
{
  const Entity* own = getInstanceType();
  return own && entity && own->isSubtypeOf(entity);
}

const Entity* ApplicationInstance::getInstanceType() const
{
  return nullptr;
}

HxRxValue ApplicationInstance::getAttr(const char* lowerName) const
{
  const AttributeKey* key = nullptr;
  void* slot = inverseSlot(*this, m_dynamic, lowerName, &key);
  if (!slot)
    return HxRxValue();
  if (key->kind() == AttributeKey::kSingle)
    return HxRxValue(*static_cast<const HxDAIObjectId*>(slot));
  return HxRxValue(aggregateIds(*static_cast<const Aggr*>(slot)));
}

bool ApplicationInstance::testAttr(const char* lowerName) const
{
  const AttributeKey* key = nullptr;
  void* slot = inverseSlot(*this, m_dynamic, lowerName, &key);
  if (!slot)
    return false;
  if (key->kind() == AttributeKey::kSingle)
    return static_cast<const HxDAIObjectId*>(slot)->isValid();
  return !static_cast<const Aggr*>(slot)->empty();
}

bool ApplicationInstance::testAttr(const HxSmartPtr<Attribute>& attribute) const
{
  return !attribute.isNull() && testAttr(attribute->lowerName().c_str());
}

HxResult ApplicationInstance::inFields(HxSpfFilerBase*)
{
  return HxResult(3);
}

HxResult ApplicationInstance::outFields(HxSpfFilerBase*) const
{
  return HxResult(3);
}

void ApplicationInstance::setInverseCounterParts()
{}

void ApplicationInstance::resetInverseCounterParts()
{
  m_dynamic.reset();
}

bool ApplicationInstance::putAttr(const char*, const HxRxValue&)
{
  return false;
}

void ApplicationInstance::unsetAttr(const char*)
{}

bool ApplicationInstance::comparedToLateImpl(const ApplicationInstance*, HxRx::Ordering& result) const
{
  result = HxRx::kEqual;
  return false;
}

bool ApplicationInstance::comparedToEarlyImpl(const ApplicationInstance*, HxRx::Ordering& result) const
{
  result = HxRx::kEqual;
  return false;
}

bool ApplicationInstance::copyFromLateImpl(const ApplicationInstance*)
{
  return false;
}

bool ApplicationInstance::copyFromEarlyImpl(const ApplicationInstance*)
{
  return false;
}

const AttributeKeyCollection* ApplicationInstance::getDynamicAttributesKeyData() const
{
  const Entity* entity = getInstanceType();
  if (!entity)
    return nullptr;
  const AttributeKeyCollection& keys = entity->inverseKeys();
  return keys.empty() ? nullptr : &keys;
}

HxRxValue ApplicationInstance::getDerivedAttr(const char*) const
{
  return HxRxValue();
}

bool ApplicationInstance::putInverseAttr(const char* lowerName, const HxRxValue& value)
{
  const AttributeKey* key = nullptr;
  void* slot = inverseSlot(*this, m_dynamic, lowerName, &key);
  if (!slot || key->kind() != AttributeKey::kSingle)
    return false;
  HxDAIObjectId id;
  if (!(value >> id))
    return false;
  *static_cast<HxDAIObjectId*>(slot) = id;
  return true;
}

} // namespace HxDAI
