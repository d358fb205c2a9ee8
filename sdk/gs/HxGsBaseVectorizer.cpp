/*
 * Takes the geometry and traits that drawables hand over and passes them, moved into output
 * coordinates, to a destination sink. Drawing starts in draw, which hands the vectorizer itself to
 * the drawable; the primitives called back then ask sink() where to go. That is the extents
 * calculator during an extents-only pass, otherwise the output's destination, after a pending
 * traits change has been announced. Points pass through the eye-to-output transform first and the
 * perspective projection second. Traits and lineweight overrides are state shared by nested
 * drawables.
 */
#include "gs/HxGsBaseVectorizer.h"

#include "gi/HxGiContext.h"
#include "gi/HxGiSelfGiDrawablePE.h"
#include "gs/HxGiExtCalc.h"
#include "gs/HxGsBaseContext.h"
#include "gs/HxGsGeomPortion.h"

#include "kit/HxRxObjectImpl.h"

#include <algorithm>
#include <cmath>

// The perspective stage must exist for the vectorizer's whole life: isPerspective and the
// projection methods dereference it without a null test.
HxGsBaseVectorizer::HxGsBaseVectorizer() : m_pPerspective(HxRxObjectImpl<HxGiPerspectivePreprocessor>::createObject())
{}

// Defined here because the header only forward-declares HxGiExtCalc, and destroying the unique_ptr
// needs the complete type.
HxGsBaseVectorizer::~HxGsBaseVectorizer() = default;

void HxGsBaseVectorizer::beginViewVectorization()
{
  m_traitsChanged = false;
  // Cleared directly rather than through popLineweightOverride, which would leave a traits change
  // pending as the new vectorization starts.
  m_lineweightOverrides.clear();
}

void HxGsBaseVectorizer::endViewVectorization()
{}

int HxGsBaseVectorizer::playNestedMetafile(const HxGsGeomPortion* pPortion, HxGsBaseContext& context,
                                           HxGsEntityNode* /*pNode*/)
{
  if (!pPortion || pPortion->m_pGsMetafile.isNull())
    return 0;
  pPortion->m_pGsMetafile->play(context.destination(), context.conveyorContext());
  return 1;
}

HxGiSubEntityTraitsData HxGsBaseVectorizer::effectiveTraits() const
{
  HxGiSubEntityTraitsData data;
  data.trueColor = m_color;
  data.secondaryColor = m_secondaryColor;
  data.drawFlags = m_drawFlags;
  data.fillType = m_fillType;
  data.layer = m_layer;
  data.lineWeight = m_lineWeight;
  data.transparency = m_transparency;
  return data;
}

HxPsPlotStyleData HxGsBaseVectorizer::plotStyleOf(const HxCmEntityColor& color) const
{
  HxPsPlotStyleData data;
  // Colour and lineweight are filled in first, so that they stand as the result when there is no
  // context or it plots by no style.
  data.setColor(color);
  data.setLineweight(m_lineWeight);
  if (!m_pContext)
    return data;
  data.setEndStyle(m_pContext->lineEndStyle());
  data.setJoinStyle(m_pContext->lineJoinStyle());
  if (m_pContext->plotStyleType() != HxGiDefaultContext::kPsNone)
    m_pContext->plotStyle(color, data);
  return data;
}

// Clearing the flag here is what stops sink() from calling again for the next primitive, so an
// override has to call this base method too.
void HxGsBaseVectorizer::onTraitsModified()
{
  m_traitsChanged = false;
}

void HxGsBaseVectorizer::draw(const HxGiDrawable* pDrawable)
{
  // A nested drawable's dependencies are its parent's too.
  if (m_drawDepth == 0)
    m_viewDependencyFlags = 0;
  if (!pDrawable)
    return;
  // What a root drawable leaves pushed ends with it.
  struct Depth
  {
    // The destructor runs however worldDraw is left, so the depth stays balanced. Only the
    // outermost call trims: if a root starts with 0 overrides and a nested drawable pushes 2 but
    // pops 1, the remaining one lasts until the root ends. Trimming by pop also marks the traits
    // as changed for whatever is drawn next.
    HxGsBaseVectorizer& vectorizer;
    std::size_t overrides;
    ~Depth()
    {
      if (--vectorizer.m_drawDepth == 0)
        while (vectorizer.m_lineweightOverrides.size() > overrides)
          vectorizer.popLineweightOverride();
    }
  } depth{*this, m_lineweightOverrides.size()};
  ++m_drawDepth;
  pDrawable->worldDraw(this);
}

void HxGsBaseVectorizer::pushLineweightOverride(const HxGiLineweightOverride& lineweightOverride)
{
  m_lineweightOverrides.push_back(lineweightOverride);
  m_traitsChanged = true;
}

void HxGsBaseVectorizer::popLineweightOverride()
{
  if (m_lineweightOverrides.empty())
    return;
  m_lineweightOverrides.pop_back();
  m_traitsChanged = true;
}

void HxGsBaseVectorizer::setUpdateExtentsOnly(bool on)
{
  // Switching on a pass that is already on keeps the extents gathered so far; only off and on
  // again starts empty ones.
  if (!on)
    m_pExtents.reset();
  else if (!m_pExtents)
    m_pExtents = std::make_unique<HxGiExtCalc>();
}

void HxGsBaseVectorizer::setExtents(const HxGeExtents3d& extents)
{
  // An invalid box is skipped, since its corners would widen the extents by points nothing
  // occupies. Two opposite corners are enough for an axis-aligned box.
  if (m_pExtents && extents.isValidExtents()) {
    const HxGePoint3d corners[] = {extents.minPoint(), extents.maxPoint()};
    m_pExtents->polylineOut(2, corners);
  }
}

HxGeExtents3d HxGsBaseVectorizer::extents() const
{
  HxGeExtents3d extents;
  if (m_pExtents)
    m_pExtents->getExtents(extents);
  return extents;
}

uint32_t HxGsBaseVectorizer::linetypeGenerationCriteria() const
{
  return (m_analyticLinetypingCircles ? kLinetypeCircles : 0u) |
         (m_analyticLinetypingComplexCurves ? kLinetypeComplexCurves : 0u);
}

void HxGsBaseVectorizer::setMaterial(HxDbStub* pMaterialId)
{
  // The comparison has to come before the assignment; setting the same material again announces no
  // change.
  if (pMaterialId != m_pMaterial)
    m_traitsChanged = true;
  m_pMaterial = pMaterialId;
}

void HxGsBaseVectorizer::setFillType(FillType fillType)
{
  if (fillType != m_fillType)
    m_traitsChanged = true;
  m_fillType = fillType;
}

void HxGsBaseVectorizer::setDrawFlags(uint32_t drawFlags)
{
  if (drawFlags != m_drawFlags)
    m_traitsChanged = true;
  m_drawFlags = drawFlags;
}

HxGiGeometrySimplifier* HxGsBaseVectorizer::sink()
{
  // During an extents-only pass the traits flag is left alone, so a change made then is still
  // announced before the first primitive that goes to the real destination.
  if (m_pExtents)
    return m_pExtents.get();
  if (m_traitsChanged)
    onTraitsModified();
  return m_output.destGeometry();
}

double HxGsBaseVectorizer::perspectiveScale(const HxGePoint3d& point) const
{
  return m_pPerspective->scaleAt(point);
}

HxGePoint3d HxGsBaseVectorizer::toPerspective(const HxGePoint3d& point) const
{
  return m_pPerspective->project(point);
}

const HxGePoint3d* HxGsBaseVectorizer::toOutput(int count, const HxGePoint3d* points)
{
  // Null or empty input comes back as it is. Otherwise the result points into m_transformed, which
  // the next call overwrites, so a caller must use it before converting more points.
  if ((m_eyeToOutput.isIdentity() && !isPerspective()) || !points || count <= 0)
    return points;
  m_transformed.assign(points, points + count);
  for (HxGePoint3d& p : m_transformed) {
    p.transformBy(m_eyeToOutput);
    // The projection works on output coordinates, so it has to follow the transform.
    if (isPerspective())
      p = toPerspective(p);
  }
  return m_transformed.data();
}

void HxGsBaseVectorizer::polyline(int count, const HxGePoint3d* points)
{
  if (HxGiGeometrySimplifier* pSink = sink())
    pSink->polylineOut(count, toOutput(count, points));
}

void HxGsBaseVectorizer::shell(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                               const HxGiEdgeData* pEdgeData, const HxGiFaceData* pFaceData,
                               const HxGiVertexData* pVertexData)
{
  if (HxGiGeometrySimplifier* pSink = sink())
    pSink->shellProc(numVertices, toOutput(numVertices, vertices), faceListSize, faceList, pEdgeData, pFaceData,
                     pVertexData);
}

void HxGsBaseVectorizer::nurbs(const HxGeNurbCurve3d& curve)
{
  HxGiGeometrySimplifier* pSink = sink();
  if (!pSink)
    return;
  if (tessellatesCurves() && curve.isValid()) {
    std::vector<HxGePoint3d> points;
    // For a curve with simple inner knots this gives 32 pieces per span: a cubic with 7 control
    // points has 4 spans, hence 128 pieces and 129 points, both ends included.
    const int pieces = 32 * std::max(1, curve.numControlPoints() - curve.degree());
    for (int i = 0; i <= pieces; ++i)
      points.push_back(curve.evalPoint(curve.startParam() + (curve.endParam() - curve.startParam()) * i / pieces));
    pSink->polylineOut(int(points.size()), toOutput(int(points.size()), points.data()));
    return;
  }
  // An invalid curve is handed on untouched, because its control points cannot be relied on for a
  // rebuild.
  if (m_eyeToOutput.isIdentity() || !curve.isValid()) {
    pSink->nurbsProc(curve);
    return;
  }
  // The output transform is affine, so moving the control points moves the whole curve.
  std::vector<HxGePoint3d> points;
  std::vector<double> weights;
  for (int i = 0; i < curve.numControlPoints(); ++i) {
    points.push_back(curve.controlPointAt(i).transformBy(m_eyeToOutput));
    // Weights do not change under an affine transform; for a non-rational curve the list stays
    // empty.
    if (curve.isRational())
      weights.push_back(curve.weightAt(i));
  }
  pSink->nurbsProc(HxGeNurbCurve3d(curve.degree(), curve.knots(), points, weights, curve.isPeriodic()));
}

void HxGsBaseVectorizer::rasterImage(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                                     const HxGiRasterImage* pImage, const HxGePoint2d* boundary, unsigned numBoundary)
{
  // An image handed without adjustments keeps its alpha, if it has one.
  rasterImage(origin, u, v, pImage, boundary, numBoundary, true, 50.0, 50.0, 0.0);
}

void HxGsBaseVectorizer::rasterImage(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                                     const HxGiRasterImage* pImage, const HxGePoint2d* boundary, unsigned numBoundary,
                                     bool transparency, double brightness, double contrast, double fade)
{
  HxGiGeometrySimplifier* pSink = sink();
  if (!pSink)
    return;
  // In perspective a picture keeps the scale it has at its origin.
  const HxGePoint3d at = m_eyeToOutput.transformPoint(origin);
  // The scale is taken at the transformed but not yet projected origin. Both edges get the same
  // factor, so the picture stays a parallelogram.
  const double s = perspectiveScale(at);
  pSink->rasterImageProc(isPerspective() ? toPerspective(at) : at, m_eyeToOutput.transformVector(u) * s,
                         m_eyeToOutput.transformVector(v) * s, pImage, boundary, numBoundary, transparency, brightness,
                         contrast, fade);
}

void HxGsBaseVectorizer::ownerDrawDc(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                                     const HxGiSelfGdiDrawable* pDrawable, bool dcAligned, bool)
{
  // Tested before the extension is looked up, so content that cannot draw itself still counts
  // towards the extents. All four corners are needed, because u and v may be rotated.
  if (m_pExtents) {
    const HxGePoint3d corners[] = {origin, origin + u, origin + v, origin + u + v};
    m_pExtents->polylineOut(4, toOutput(4, corners));
    return;
  }
  const HxGiSelfGiDrawablePEPtr pSelf = HxGiSelfGiDrawablePE::of(pDrawable);
  if (pSelf.isNull())
    return;
  const HxGeVector3d across = m_eyeToOutput.transformVector(u), up = m_eyeToOutput.transformVector(v);
  // Size of the upright box around the transformed parallelogram: edges (30, 40) and (-40, 30)
  // give 70 by 70.
  const double width = std::fabs(across.x) + std::fabs(up.x), height = std::fabs(across.y) + std::fabs(up.y);
  // Written as a negated comparison so that NaN is rejected too; the limit keeps llround within
  // its range.
  if (!(width < 1e9 && height < 1e9))
    return;
  // Origin and edges go out untransformed, since the extension draws back through this vectorizer,
  // which transforms them. A box 0.3 wide rounds to 0 and is raised to 1 pixel.
  pSelf->draw(pDrawable, *this, origin, u, v, std::max<std::int64_t>(1, std::llround(width)),
              std::max<std::int64_t>(1, std::llround(height)), dcAligned);
}

void HxGsBaseVectorizer::ellipArc(const HxGePoint3d& center, const HxGeVector3d& majorAxis,
                                  const HxGeVector3d& minorAxis, double startAngle, double endAngle)
{
  HxGiGeometrySimplifier* pSink = sink();
  if (!pSink)
    return;
  if (isPerspective()) {
    constexpr int kPieces = 96;
    std::vector<HxGePoint3d> points;
    for (int i = 0; i <= kPieces; ++i) {
      // 96 equal steps in angle, 97 points with both ends; a full turn advances 3.75 degrees per
      // step.
      const double a = startAngle + (endAngle - startAngle) * i / kPieces;
      points.push_back(center + majorAxis * std::cos(a) + minorAxis * std::sin(a));
    }
    pSink->polylineOut(int(points.size()), toOutput(int(points.size()), points.data()));
    return;
  }
  // The axes are transformed as vectors, without the translation. An affine map keeps each point's
  // angle parameter, so the start and end angles stay valid even if the axes end up no longer
  // perpendicular.
  pSink->ellipArcProc(m_eyeToOutput.transformPoint(center), m_eyeToOutput.transformVector(majorAxis),
                      m_eyeToOutput.transformVector(minorAxis), startAngle, endAngle);
}

void HxGsBaseVectorizer::text(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                              const HxString& text, const HxGiTextStyle& style)
{
  HxGiGeometrySimplifier* pSink = sink();
  if (!pSink)
    return;
  // The height travels with the up vector's length through the transform; in perspective
  // the text keeps the scale it has where it starts.
  const HxGePoint3d at = m_eyeToOutput.transformPoint(position);
  const double s = perspectiveScale(at);
  const HxGeVector3d upOut = m_eyeToOutput.transformVector(up * style.height) * s;
  const HxGeVector3d directionOut = m_eyeToOutput.transformVector(direction * style.height) * s;
  HxGiTextStyle styleOut = style;
  styleOut.height = upOut.length();
  // Uneven scaling goes into the width factor: height 2.5 with unit vectors, scaled 3 along and 2
  // up, gives lengths 7.5 and 5, so the factor is multiplied by 1.5. With a zero height it is
  // kept, which avoids dividing by zero.
  styleOut.widthFactor = style.height > 0.0 && styleOut.height > 0.0
                             ? style.widthFactor * directionOut.length() / styleOut.height
                             : style.widthFactor;
  pSink->textProc(isPerspective() ? toPerspective(at) : at, directionOut.normal(), upOut.normal(), text, styleOut);
}

uint32_t HxGsBaseVectorizer::drawableFilterFunctionId() const
{
  return m_pContext ? m_pContext->drawableFilterFunctionId() : 0;
}
