#include "HxSrRndMetafileTransformStack.h"

#include <cstring>

bool HxSrRndMetafileTransformStack::defIdentityCheckFast(const HxGeMatrix3d& m)
{
  return std::memcmp(&m, &HxGeMatrix3d::kIdentity, sizeof m) == 0;
}

void HxSrRndMetafileTransformStack::setBase(const HxGeMatrix3d& device)
{
  m_base.primary = device;
  m_base.primaryIdentity = defIdentityCheckFast(device);
}

void HxSrRndMetafileTransformStack::push(const HxGeMatrix3d& m)
{
  auto entry = std::make_unique<Entry>();
  const Entry* below = m_top.get();
  const bool baseApplies = m_baseInUse && !m_base.primaryIdentity;
  if (below && !below->primaryIdentity)
    entry->primary = below->primary * m;
  else if (baseApplies)
    entry->primary = m_base.primary * m;
  else
    entry->primary = m;
  entry->primaryIdentity = defIdentityCheckFast(entry->primary);
  if (m_baseInUse) {
    if (m_base.primaryIdentity)
      entry->secondary = entry->primary;
    else if (!below || below->secondaryIdentity)
      entry->secondary = m;
    else
      entry->secondary = below->secondary * m;
    entry->secondaryIdentity = defIdentityCheckFast(entry->secondary);
  }
  entry->below = std::move(m_top);
  m_top = std::move(entry);
  m_changed = true;
}

bool HxSrRndMetafileTransformStack::pop()
{
  if (!m_top)
    return false;
  m_top = std::move(m_top->below);
  m_changed = true;
  return true;
}

HxSrRndMetafileTransformStack& HxSrRndMetafileTransformStack::operator=(HxSrRndMetafileTransformStack&& other)
{
  clear();
  m_base = std::move(other.m_base);
  m_baseInUse = other.m_baseInUse;
  m_changed = other.m_changed;
  m_top = std::move(other.m_top);
  return *this;
}

void HxSrRndMetafileTransformStack::clear()
{
  while (m_top)
    m_top = std::move(m_top->below);
}

const HxGeMatrix3d& HxSrRndMetafileTransformStack::current() const
{
  if (m_top)
    return m_top->primary;
  return m_baseInUse ? m_base.primary : HxGeMatrix3d::kIdentity;
}
