#include "gs/HxGsBaseVectorizeViewMT.h"

HxGsBaseVectorizer* HxGsBaseVectorizeViewMT::getVectorizer(int index)
{
  if (index < 0 || index >= numVectorizers())
    return nullptr;
  HxGsBaseVectorizer* pVectorizer = index == 0 ? this : cloneVectorizer(index);
  if (pVectorizer)
    ++m_inUse;
  return pVectorizer;
}

void HxGsBaseVectorizeViewMT::releaseVectorizer(HxGsBaseVectorizer* pVectorizer)
{
  if (pVectorizer && m_inUse > 0)
    --m_inUse;
}
