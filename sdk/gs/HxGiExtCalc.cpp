/*
 * Measures drawables by being both ends of the drawing path: the vectorizer base draws, and its
 * output is directed back to this object as a geometry simplifier, whose callbacks add points to
 * one box. The stacked model transforms are combined into the output transform. The box keeps
 * growing over successive draws until resetExtents empties it.
 */
#include "gs/HxGiExtCalc.h"

#include "gi/HxGiRasterImage.h"

HxGiExtCalc::HxGiExtCalc()
{
  output().setDestGeometry(*this);
}

void HxGiExtCalc::pushModelTransform(const HxGeMatrix3d& transform)
{
  m_transforms.push_back(transform);
  applyTransforms();
}

void HxGiExtCalc::popModelTransform()
{
  if (!m_transforms.empty())
    m_transforms.pop_back();
  applyTransforms();
}

void HxGiExtCalc::applyTransforms()
{
  // Starts as identity, which is what an empty stack gives. Pushing A, then B gives A * B, so B
  // acts on a point first.
  HxGeMatrix3d combined;
  for (const HxGeMatrix3d& transform : m_transforms)
    combined = combined * transform;
  setEyeToOutputTransform(combined);
}

void HxGiExtCalc::setContext(HxGiDefaultContext* pContext)
{
  // Both bases have their own setDrawContext, so each must be told.
  HxGsBaseVectorizer::setDrawContext(pContext);
  HxGiGeometrySimplifier::setDrawContext(pContext);
}

void HxGiExtCalc::draw(const HxGiDrawable* pDrawable)
{
  output().setDestGeometry(*this);
  HxGsBaseVectorizer::draw(pDrawable);
}

void HxGiExtCalc::polylineOut(int count, const HxGePoint3d* points)
{
  for (int i = 0; i < count; ++i)
    m_extents.addPoint(points[i]);
}

void HxGiExtCalc::textProc(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                           const HxString& text, const HxGiTextStyle& style)
{
  m_extents.addPoint(position);
  // The width is an estimate from the character count: five characters of height 2 and width
  // factor 1 reach 10 along the direction.
  m_extents.addPoint(position + up * style.height +
                     direction * (style.height * style.widthFactor * double(text.getLength())));
}

void HxGiExtCalc::rasterImageProc(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                                  const HxGiRasterImage* pImage, const HxGePoint2d*, unsigned, bool, double, double,
                                  double)
{
  if (!pImage)
    return;
  m_extents.addPoint(origin);
  m_extents.addPoint(origin + u * double(pImage->pixelWidth()) + v * double(pImage->pixelHeight()));
}
