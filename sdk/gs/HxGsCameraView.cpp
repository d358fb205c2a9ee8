/*
 * Stores a view's camera and its list of root drawables: setView replaces the camera as a whole,
 * while add and erase edit the list by pointer.
 */
#include "gs/HxGsCameraView.h"

#include <algorithm>

void HxGsCameraView::setView(const HxGePoint3d& position, const HxGePoint3d& target, const HxGeVector3d& upVector,
                             double fieldWidth, double fieldHeight, Projection projection)
{
  m_position = position;
  m_target = target;
  m_up = upVector;
  m_fieldWidth = fieldWidth;
  m_fieldHeight = fieldHeight;
  m_projection = projection;
}

bool HxGsCameraView::add(const HxGiDrawable* pDrawable, const void*)
{
  if (!pDrawable)
    return false;
  m_drawables.push_back(pDrawable);
  return true;
}

bool HxGsCameraView::erase(const HxGiDrawable* pDrawable)
{
  // A drawable added twice is listed twice, and one call removes only the first entry.
  const auto it = std::find(m_drawables.begin(), m_drawables.end(), pDrawable);
  if (it == m_drawables.end())
    return false;
  m_drawables.erase(it);
  return true;
}
