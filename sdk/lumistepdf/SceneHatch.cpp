/*
 * Presents a planar polygon both as a filled shell and, through its extension, as a hatch of one
 * polyline loop. Both read the same outline, and the class descriptor exists only between rxInit
 * and rxUninit.
 */
#include "lumistepdf/SceneHatch.h"

#include "kit/HxRxClass.h"
#include "kit/HxString.h"

#include <cmath>

namespace lumistepdf {

namespace {
HxRxClass* g_pSceneHatchClass = nullptr;
}

HxRxClass* SceneHatch::desc()
{
  return g_pSceneHatchClass;
}

void SceneHatch::rxInit()
{
  g_pSceneHatchClass = newHxRxClass(L"SceneHatch", HxGiDrawable::desc(), nullptr, 0, 0, 0, HxString::kEmpty,
                                    HxString::kEmpty, nullptr, 0, nullptr, nullptr);
}

void SceneHatch::rxUninit()
{
  deleteHxRxClass(g_pSceneHatchClass);
  g_pSceneHatchClass = nullptr;
}

HxRxClass* SceneHatch::isA() const
{
  // Without a descriptor, before rxInit or after rxUninit, the base class answers instead.
  return g_pSceneHatchClass ? g_pSceneHatchClass : HxGiDrawable::isA();
}

bool SceneHatch::fits(const std::vector<HxGePoint3d>& outline)
{
  if (outline.size() < 3)
    return false;
  for (const HxGePoint3d& point : outline)
    if (std::fabs(point.z) > 1e-9)
      return false;
  return true;
}

void SceneHatch::worldDraw(HxGiWorldDraw* pWorldDraw) const
{
  // A shell face is its vertex count followed by the vertex indices, so a triangle gives {3, 0, 1,
  // 2}.
  std::vector<int> face{int(m_outline.size())};
  for (int i = 0; i < int(m_outline.size()); ++i)
    face.push_back(i);
  pWorldDraw->subEntityTraits().setFillType(HxGiSubEntityTraits::kHxFillAlways);
  pWorldDraw->geometry().shell(int(m_outline.size()), m_outline.data(), int(face.size()), face.data());
}

void SceneHatchPE::getLoopPolyline(const HxGiDrawable* pHatch, int, std::vector<HxGePoint2d>& vertices,
                                   std::vector<double>& bulges) const
{
  // Bulges stay empty because each edge is straight. For an outline that passes fits, dropping z
  // loses at most 1e-9.
  vertices.clear();
  bulges.clear();
  for (const HxGePoint3d& point : static_cast<const SceneHatch*>(pHatch)->outline())
    vertices.emplace_back(point.x, point.y);
}

} // namespace lumistepdf
