#include "gs/HxGsBaseMaterialView.h"

#include "gi/HxGiContext.h"

void HxGsBaseMaterialView::beginViewVectorization()
{
  HxGsBaseVectorizer::beginViewVectorization();
  m_pProcessedMaterial = nullptr;
}

void HxGsBaseMaterialView::onTraitsModified()
{
  HxGsBaseVectorizer::onTraitsModified();
  HxDbStub* pMaterialId = material();
  if (!pMaterialId || pMaterialId == m_pProcessedMaterial)
    return;
  m_pProcessedMaterial = pMaterialId;
  HxGiMaterialTraitsData data;
  if (!drawContext() || !drawContext()->materialTraits(pMaterialId, data))
    return;
  HxSmartPtr<HxGiMaterialItem>& cached = m_materialCache[pMaterialId];
  HxSmartPtr<HxGiMaterialItem> answer = fillMaterialCache(cached, pMaterialId, data);
  if (!answer.isNull())
    cached = answer;
}

HxSmartPtr<HxGiMaterialItem> HxGsBaseMaterialView::fillMaterialCache(HxSmartPtr<HxGiMaterialItem>, HxDbStub*,
                                                                     const HxGiMaterialTraitsData&)
{
  return HxSmartPtr<HxGiMaterialItem>();
}
