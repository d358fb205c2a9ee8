#include "gs/HxGsViewImpl.h"
#include "gs/HxGsBaseVectorizeDevice.h"
#include "gs/HxGsBaseVectorizer.h"

#include <algorithm>

HxGsViewImpl::~HxGsViewImpl() = default;

void HxGsViewImpl::setView(const HxGePoint3d& position, const HxGePoint3d& target, const HxGeVector3d& upVector,
                           double fieldWidth, double fieldHeight, Projection projection)
{
  m_position = position;
  m_target = target;
  m_up = upVector;
  m_fieldWidth = fieldWidth;
  m_fieldHeight = fieldHeight;
  m_projection = projection;
}

bool HxGsViewImpl::add(const HxGiDrawable* pDrawable, const void*)
{
  if (!pDrawable)
    return false;
  m_drawables.push_back(pDrawable);
  return true;
}

bool HxGsViewImpl::erase(const HxGiDrawable* pDrawable)
{
  const auto it = std::find(m_drawables.begin(), m_drawables.end(), pDrawable);
  if (it == m_drawables.end())
    return false;
  m_drawables.erase(it);
  return true;
}

void HxGsViewImpl::update()
{
  for (int i = 0; i < numVectorizers(); ++i)
  {
    HxGsBaseVectorizer* pVectorizer = getVectorizer(i);
    if (!pVectorizer)
      continue;
    pVectorizer->setDrawContext(m_pDevice ? m_pDevice->userGiContext() : nullptr);
    pVectorizer->beginViewVectorization();
    for (const HxGiDrawable* pDrawable : m_drawables)
      pVectorizer->draw(pDrawable);
    pVectorizer->endViewVectorization();
    releaseVectorizer(pVectorizer);
  }
}
