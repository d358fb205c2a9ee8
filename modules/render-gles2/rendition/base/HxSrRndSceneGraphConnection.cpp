#include "base/HxSrRndSceneGraphConnection.h"

#include "base/HxSrRndBaseLocalRendition.h"
#include "fonts/HxSrVisFont.h"

// Containers are answered only while the rendition holds them; unknown ids give null.
uint64_t HxSrRndSceneGraphConnection::metafileIdToDisplayId(uint64_t id)
{
  return m_rendition.metafileIdToDisplayId(id);
}

HxSrVisMetafileContainer* HxSrRndSceneGraphConnection::metafileIdToMetafilePtr(uint64_t id)
{
  auto entry = m_rendition.metafileIdToMetafilePtr(id);
  return entry ? entry->container : nullptr;
}

uint64_t HxSrRndSceneGraphConnection::displayIdToMetafileId(uint64_t id)
{
  return m_rendition.displayIdToMetafileId(id);
}

HxSrVisMetafileContainer* HxSrRndSceneGraphConnection::displayIdToMetafilePtr(uint64_t id)
{
  auto entry = m_rendition.displayIdToMetafilePtr(id);
  return entry ? entry->container : nullptr;
}

uint64_t HxSrRndSceneGraphConnection::metafilePtrToMetafileId(const HxSrVisMetafileContainer* container)
{
  return m_rendition.metafilePtrToMetafileId(container);
}

uint64_t HxSrRndSceneGraphConnection::metafilePtrToDisplayId(const HxSrVisMetafileContainer* container)
{
  return m_rendition.metafilePtrToDisplayId(container);
}

void HxSrRndSceneGraphConnection::registerStream(HxSrRndSgStream* stream)
{
  if (m_streamsOpen)
    m_rendition.registerStream(stream);
}

void HxSrRndSceneGraphConnection::unregisterStream(HxSrRndSgStream* stream)
{
  if (m_streamsOpen)
    m_rendition.unregisterStream(stream);
}

HxSrRndStateBranchClientInterface::Branch HxSrRndSceneGraphConnection::stateBranchGetPtr(uint64_t id) const
{
  return m_rendition.stateBranchGetPtr(id);
}

uint64_t HxSrRndSceneGraphConnection::stateBranchId(Branch branch) const
{
  return m_rendition.stateBranchId(branch);
}

bool HxSrRndSceneGraphConnection::stateBranchIsEmpty(Branch branch) const
{
  return m_rendition.stateBranchIsEmpty(branch);
}

HxSrRndStateBranchClientInterface::Branch HxSrRndSceneGraphConnection::stateBranchGetChild(Branch branch,
                                                                                           uint64_t ownerId) const
{
  return m_rendition.stateBranchGetChild(branch, ownerId);
}

HxSmartPtr<HxSrVisFont> HxSrRndSceneGraphConnection::createFont(const wchar_t* typeface, unsigned size, unsigned value,
                                                                unsigned char styleFlags)
{
  return HxSrVisFont::createFont(typeface, size, value, styleFlags, &m_rendition);
}
