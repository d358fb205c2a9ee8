/*
 * Follows the current material while a view draws. Each change to another material fetches its
 * traits from the draw context, stores them and offers them to fillMaterialCache. currentMapper
 * later builds from the stored traits, so it can make a mapper only after onTraitsModified has
 * recorded the material.
 */
#include "gs/HxGsBaseMaterialView.h"

#include "gi/HxGiContext.h"

void HxGsBaseMaterialView::beginViewVectorization()
{
  HxGsBaseVectorizer::beginViewVectorization();
  // Makes the first material of a new pass count as a change, even if the last pass ended with it.
  m_pProcessedMaterial = nullptr;
}

void HxGsBaseMaterialView::onTraitsModified()
{
  HxGsBaseVectorizer::onTraitsModified();
  HxDbStub* pMaterialId = material();
  if (!pMaterialId || pMaterialId == m_pProcessedMaterial)
    return;
  // Set before the traits are fetched, so a material the context cannot supply is not asked for
  // again on each traits change.
  m_pProcessedMaterial = pMaterialId;
  HxGiMaterialTraitsData data;
  if (!drawContext() || !drawContext()->materialTraits(pMaterialId, data))
    return;
  m_materialData[pMaterialId] = data;
  HxSmartPtr<HxGiMaterialItem>& cached = m_materialCache[pMaterialId];
  HxSmartPtr<HxGiMaterialItem> answer = fillMaterialCache(cached, pMaterialId, data);
  // A null answer leaves the earlier item in place.
  if (!answer.isNull())
    cached = answer;
}

HxSmartPtr<HxGiMaterialItem> HxGsBaseMaterialView::fillMaterialCache(HxSmartPtr<HxGiMaterialItem>, HxDbStub*,
                                                                     const HxGiMaterialTraitsData&)
{
  return HxSmartPtr<HxGiMaterialItem>();
}

HxGiMapperItem* HxGsBaseMaterialView::currentMapper(bool create)
{
  HxDbStub* pMaterialId = material();
  const auto made = m_mappers.find(pMaterialId);
  if (made != m_mappers.end() || !create)
    return made != m_mappers.end() ? made->second.get() : nullptr;
  const auto data = m_materialData.find(pMaterialId);
  if (data == m_materialData.end())
    return nullptr;
  // Creates the entry even if no mapper follows; the stored null then answers later requests.
  std::unique_ptr<HxGiMapperItem>& pMapper = m_mappers[pMaterialId];
  const HxGiMaterialMap& diffuse = data->second.diffuseMap;
  if ((data->second.channelFlags & HxGiMaterialTraitsData::kDiffuseChannel) &&
      diffuse.source == HxGiMaterialMap::kFile && !diffuse.fileName.isEmpty()) {
    pMapper = std::make_unique<HxGiMapperItem>();
    pMapper->setDiffuseEntry(diffuse.mapper);
  }
  return pMapper.get();
}
