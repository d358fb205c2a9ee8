// The route of each drawable of an export view: frozen block references, hatches, embedded
// 3D content and plain drawing, each with its link and note.
#include "export/PDF2dExportView.h"

#include "dbroot/HxGsDbRootLinkage.h"
#include "gs/HxGsBlockReferenceNode.h"
#include "export/PdfExportParamsHolder.h"
#include "gi/HxGiContext.h"
#include "kit/HxError.h"

namespace SX_PDF_2D_EXPORT {

void PDF2dExportView::draw(const HxGiDrawable* pDrawable)
{
  const uint32_t flags = drawableFlags(pDrawable);
  // The model keeps a node of every drawable a cache pass records, made before it draws.
  if (isRecording() && pDrawable && !m_gsModel.drawableGsNode(pDrawable))
    m_gsModel.newNode(pDrawable, (flags & kDrawableIsBlockReference) != 0);
  doDraw(flags, pDrawable);
}

uint32_t PDF2dExportView::drawableFlags(const HxGiDrawable* pDrawable)
{
  return HxGsDbRootLinkage::isBlockRefDrawable(pDrawable) ? kDrawableIsBlockReference : 0u;
}

bool PDF2dExportView::isBlockRef(uint32_t drawableFlags, const HxGiDrawable* pDrawable) const
{
  if (!useMetafileAsGeometry())
    return HxGsDbRootLinkage::isBlockRefDrawable(pDrawable);
  // A drawable cached in the model is a block reference only as its flags say, and then as
  // its block-reference node answers when it has one.
  if (!(drawableFlags & kDrawableIsBlockReference))
    return false;
  const HxGsBaseModel* pModel = gsModel();
  const HxGsEntityNode* pNode = pModel ? pModel->drawableGsNode(pDrawable) : nullptr;
  if (pNode && pNode->nodeType() == HxGsEntityNode::kBlockReferenceNode)
    return static_cast<const HxGsBlockReferenceNode*>(pNode)->isReference();
  return HxGsBlockReferenceNode::isExtensionOf(pDrawable);
}

bool PDF2dExportView::doDraw(uint32_t drawableFlags, const HxGiDrawable* pDrawable)
{
  // Measuring directly needs none of the routes below.
  if (updateExtentsOnly() && !useMetafileAsGeometry()) {
    HxGsBaseVectorizer::draw(pDrawable);
    return true;
  }
  PdfExportParamsHolder* pHolder = paramsHolder();
  if (!pHolder)
    throw HxError(kNullPtr);
  const PDFExportParams& params = pHolder->params();
  // A block reference on a frozen layer goes into that layer's frozen content, its link and
  // note shown and hidden with it; on any other layer it takes the route of any drawable.
  const HxString name = isBlockRef(drawableFlags, pDrawable) ? layer() : HxString();
  if (isExportedFrozenLayer(name)) {
    const HxString frozenName((name.str() + L"||frozen").c_str());
    // The root drawable of a recording leaves the layer to its portion, whose play encloses
    // the whole metafile.
    if (m_pRecordingPortion && pDrawable == m_pRecordingRoot) {
      m_pRecordingPortion->m_layer = name;
      return doDrawImp(drawableFlags, pDrawable, frozenName);
    }
    processFrozenLayer(frozenName);
    const bool drawn = doDrawImp(drawableFlags, pDrawable, frozenName);
    processFrozenLayer(HxString());
    return drawn;
  }
  if (params.m_prcMode == 0) {
    if (HxGsDbRootLinkage::isHatchDrawable(pDrawable))
      return drawHatch(drawableFlags, pDrawable, *HxGsDbRootLinkage::getDbBaseHatchPE(pDrawable));
    return doDrawImp(drawableFlags, pDrawable, HxString());
  }
  // With embedded 3D content every drawable, a hatch as well, is offered to it first,
  // unless the drawing context's filter keeps it on the page.
  m_bDrawnAsPrc = false;
  const uint32_t filterId = drawableFilterFunctionId();
  if (!filterId || !(HxGsBaseVectorizer::drawContext()->drawableFilterFunction(filterId, pDrawable, drawableFlags) &
                     HxGiDefaultContext::kKeepOutOf3d))
    m_bDrawnAsPrc = processPRC(pDrawable);
  if (m_bDrawnAsPrc)
    return true;
  return doDrawImp(drawableFlags, pDrawable, HxString());
}

double PDF2dExportView::deviation(HxGiDeviationType type, const HxGePoint3d& at) const
{
  const uint32_t mark = unsigned(type) == 0 ? 64u : unsigned(type) <= 2 ? 128u : 1024u;
  const_cast<PDF2dExportView*>(this)->addViewDependencyFlags(mark);
  return getDeviation(type, at, true);
}

uint32_t PDF2dExportView::linetypeGenerationCriteria() const
{
  const_cast<PDF2dExportView*>(this)->addViewDependencyFlags(0x8000);
  return Hx2dExportView::linetypeGenerationCriteria();
}

void PDF2dExportView::nurbs(const HxGeNurbCurve3d& curve)
{
  if (!useMetafileAsGeometry())
    return Hx2dExportView::nurbs(curve);
  const bool tessellate = (drawContextFlags() & kTessellateCurves) != 0;
  setDrawContextFlags(kTessellateCurves, false);
  try {
    Hx2dExportView::nurbs(curve);
  } catch (...) {}
  setDrawContextFlags(kTessellateCurves, tessellate);
}

} // namespace SX_PDF_2D_EXPORT
