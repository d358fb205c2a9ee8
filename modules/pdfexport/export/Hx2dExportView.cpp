// The 2D export view: its conveyor, its viewport and the metafiles it records and plays.
#include "export/Hx2dExportView.h"

#include "export/Hx2dExportDevice.h"
#include "export/Hx2dExportGeometry.h"
#include "dbroot/HxGsDbRootLinkage.h"
#include "db/HxDbBaseHostAppServices.h"
#include "kit/HxRxVariantValue.h"
#include "gi/HxGiSelfGiDrawablePE.h"
#include "kit/HxRxObjectImpl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

namespace SX_PDF_2D_EXPORT {
namespace {
// Carries a view's geometry through a chain of conveyor nodes to the destination. The connector
// feeds the main clipper, directly or through the perspective stages, and from there geometry
// passes the hidden line remover and the projector. While a metafile is recorded the connector
// feeds the metafiler instead, and transforms for playing go through a node of their own that
// joins the same chain. beginViewVectorization loads the clip box and transforms, and
// endViewVectorization flushes the remover and clears them again. m_perspectiveWired tells setView
// and endMetafile which wiring is in place.
constexpr int kHiddenLineMode = 2;
// Push and pop both do nothing under this flag, so a pair must be given the same flag or the stack
// loses its balance.
constexpr uint32_t kLeaveTransforms = 0x02;
// The most pixels an owner-drawn item's picture may have.
constexpr double kMostOwnerDrawPixels = 50331648.0;

template <typename T>
HxSmartPtr<T> node()
{
  return HxRxObjectImpl<T>::createObject();
}

// The rectangle as a clip boundary of one loop.
void pushRectangle(HxGiOrthoClipperEx& clipper, double minX, double minY, double maxX, double maxY)
{
  const HxGePoint2d corners[4] = {{minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}};
  const int four = 4;
  // The loop sizes are passed as an array, here of one entry, hence the address of the count.
  clipper.pushClipStage(1, &four, 4, corners, nullptr, 0);
}
} // namespace

Hx2dExportView::Hx2dExportView()
    : m_pConnector(node<HxGiConveyorConnector>()),
      m_pMetafileXform(node<HxGiXform>()),
      m_pMainClipper(node<HxGiOrthoClipperEx>()),
      m_pHlrRemover(node<HxGiHLRemover>()),
      m_pProjector(node<HxGiXYProjector>()),
      m_pPerspectiveClipper(node<HxGiOrthoClipperEx>()),
      m_pPerspectiveXform(node<HxGiXform>()),
      m_pPerspectivePreprocessor(node<HxGiPerspectivePreprocessor>()),
      m_pMetafiler(node<HxGiMetafiler>())
{
  // These two links stay for the life of the view; only what feeds the main clipper is rewired
  // later.
  m_pHlrRemover->input().addSourceNode(m_pMainClipper->output());
  m_pProjector->input().addSourceNode(m_pHlrRemover->output());
  wireParallel();
}

Hx2dExportView::~Hx2dExportView() = default;

void Hx2dExportView::setConveyorDestination(HxGiConveyorGeometry& destination)
{
  // The destination hangs on two outputs because the metafiler does not feed the clipping chain.
  m_pProjector->output().setDestGeometry(destination);
  m_pMetafiler->output().setDestGeometry(destination);
}

// Takes off the links of both wirings without asking which one is in place, so either wiring can
// follow. The constructor already calls it before any of them exists. The metafiler's link to the
// connector is left alone.
void Hx2dExportView::unlinkAll()
{
  for (HxGiConveyorNode* pNode : {static_cast<HxGiConveyorNode*>(m_pMainClipper.get()),
                                  static_cast<HxGiConveyorNode*>(m_pPerspectiveClipper.get()),
                                  static_cast<HxGiConveyorNode*>(m_pPerspectivePreprocessor.get()),
                                  static_cast<HxGiConveyorNode*>(m_pPerspectiveXform.get())}) {
    pNode->input().removeSourceNode(m_pConnector->output());
    pNode->input().removeSourceNode(m_pMetafileXform->output());
  }
  m_pPerspectivePreprocessor->input().removeSourceNode(m_pPerspectiveClipper->output());
  m_pPerspectiveXform->input().removeSourceNode(m_pPerspectivePreprocessor->output());
  m_pMainClipper->input().removeSourceNode(m_pPerspectiveXform->output());
}

// Live geometry and metafile geometry both enter the main clipper directly. Without the unlinking
// first, geometry would also keep arriving by the perspective stages.
void Hx2dExportView::wireParallel()
{
  unlinkAll();
  m_pMainClipper->input().addSourceNode(m_pConnector->output());
  m_pMainClipper->input().addSourceNode(m_pMetafileXform->output());
  m_perspectiveWired = false;
}

// Both sources enter at the perspective clipper, and only the last perspective stage feeds the
// main clipper, so nothing reaches it twice.
void Hx2dExportView::wirePerspective()
{
  unlinkAll();
  m_pPerspectiveClipper->input().addSourceNode(m_pConnector->output());
  m_pPerspectiveClipper->input().addSourceNode(m_pMetafileXform->output());
  m_pPerspectivePreprocessor->input().addSourceNode(m_pPerspectiveClipper->output());
  m_pPerspectiveXform->input().addSourceNode(m_pPerspectivePreprocessor->output());
  m_pMainClipper->input().addSourceNode(m_pPerspectiveXform->output());
  m_perspectiveWired = true;
}

void Hx2dExportView::setView(const HxGePoint3d& position, const HxGePoint3d& target, const HxGeVector3d& upVector,
                             double fieldWidth, double fieldHeight, Projection projection)
{
  const bool wasPerspective = m_perspectiveWired;
  HxGsBaseVectorizeViewMT::setView(position, target, upVector, fieldWidth, fieldHeight, projection);
  const bool perspective = projection == kPerspective;
  // The nodes are relinked only when the kind of projection changes; a mere move of the camera
  // leaves them as they are.
  if (perspective == wasPerspective)
    return;
  if (perspective)
    wirePerspective();
  else
    wireParallel();
}

void Hx2dExportView::update()
{
  const HxGsDCRect rect = screenRect();
  // The absolute value gives the size whichever edge is larger. A viewport from x = 100 to x = 100
  // is 0 wide, so nothing is vectorized for it.
  if (std::llabs(int64_t(rect.m_max.x - rect.m_min.x)) < 1 || std::llabs(int64_t(rect.m_max.y - rect.m_min.y)) < 1)
    return;
  HxGsBaseVectorizeViewMT::update();
}

int Hx2dExportView::numVectorizers() const
{
  const auto* pDevice = dynamic_cast<const Hx2dExportDevice*>(device());
  if (!pDevice ||
      !pDevice->isFlagSet(HxGsBaseVectorizeDevice::kSecondFlags, Hx2dExportDevice::kMultithreadedVectorizationFlag))
    return 1;
  // Each view object has a hidden line remover of its own, so geometry shared out among several
  // could not hide what another one holds.
  if (mode() == kHiddenLineMode && deviceUsesHLR())
    return 1;
  int count = 1;
  // The device's own setting comes before the host's thread count. A value that is no variant
  // counts as 1.
  if (const HxRxObjectPtr pValue = pDevice->properties().getAt(L"MaxRegenThreads"); !pValue.isNull()) {
    const auto* pVariant = dynamic_cast<const HxRxVariant*>(pValue.get());
    count = pVariant ? uint16_t(pVariant->getInt64()) : 1;
  } else if (const HxGiDefaultContext* pContext = drawContext() ? drawContext() : pDevice->userGiContext()) {
    if (const HxDbBaseHostAppServices* pServices =
            HxGsDbRootLinkage::getDatabaseDbBaseHostAppServices(pContext->database()))
      count = pServices->numThreads(HxDbBaseHostAppServices::kMtRegen);
  }
  // A setting of 0 still leaves one vectorizer.
  return std::max(count, 1);
}

void Hx2dExportView::initVectorizerClone(HxGsBaseVectorizeViewMT& clone) const
{
  // The cast is unchecked, so the clone must be an Hx2dExportView. Its loadViewport reads this
  // flag to keep hidden line removal off.
  static_cast<Hx2dExportView&>(clone).m_searchableTextOnly = m_searchableTextOnly;
}

// Rounds the size to whole pixels and, above the limit, shrinks both sides by one factor to keep
// the proportions. For 10000 x 10000 the factor is about 1.41, which gives 7094 x 7094 after one
// step. A very thin picture can end with a side of 0 and still return true, so the caller has to
// test for that.
bool Hx2dExportView::ownerDrawPictureSize(double width, double height, int64_t& pixelsX, int64_t& pixelsY)
{
  const auto roundToLong = [](double value, int64_t& result) {
    const double rounded = std::round(value);
    // The bound lies just below the largest int64_t, so the cast cannot overflow. Written as a
    // negation, the test also turns away NaN.
    if (!(std::fabs(rounded) < 9.2e18))
      return false;
    result = int64_t(rounded);
    return true;
  };
  if (!roundToLong(std::fabs(width), pixelsX) || !roundToLong(std::fabs(height), pixelsY))
    return false;
  // The product is taken in double because two large int64_t sides could overflow.
  const double area = double(pixelsX) * double(pixelsY);
  if (area <= kMostOwnerDrawPixels)
    return true;
  double shrink = std::sqrt(area / kMostOwnerDrawPixels);
  // A step too small to shrink the size would never end.
  if (shrink <= 1.0000000001)
    shrink = 1.1;
  while (double(pixelsX) * double(pixelsY) > kMostOwnerDrawPixels) {
    const int64_t wasX = pixelsX, wasY = pixelsY;
    if (!roundToLong(double(wasX) / shrink, pixelsX) || !roundToLong(double(wasY) / shrink, pixelsY))
      return false;
    // Just above the limit the step can round back to the same size: the longer side then
    // gives up a pixel, so that the loop ends.
    if (pixelsX == wasX && pixelsY == wasY)
      --(pixelsX >= pixelsY ? pixelsX : pixelsY);
  }
  return true;
}

void Hx2dExportView::ownerDrawDc(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                                 const HxGiSelfGdiDrawable* pDrawable, bool dcAligned, bool allowClipping)
{
  // A measure takes the parallelogram's corners.
  if (updateExtentsOnly())
    return HxGsBaseVectorizeViewMT::ownerDrawDc(origin, u, v, pDrawable, dcAligned, allowClipping);
  // Outside mode 0 the item is not drawn at all.
  if (mode() != 0)
    return;
  const HxGiSelfGiDrawablePEPtr pSelf = HxGiSelfGiDrawablePE::of(pDrawable);
  if (pSelf.isNull())
    return;
  // The item is placed over the output rectangle that bounds its parallelogram.
  const HxGeMatrix3d& toOutput = eyeToOutputTransform();
  double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
  // With an identity transform, origin (0, 0), u = (3, 4) and v = (-4, 3), the corners span -4 to
  // 3 in x and 0 to 7 in y, so the item gets a 7 x 7 box.
  for (const HxGePoint3d& corner : {origin, origin + u, origin + v, origin + u + v}) {
    const HxGePoint3d p = toOutput.transformPoint(corner);
    minX = std::min(minX, p.x), minY = std::min(minY, p.y), maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
  }
  int64_t width = 0, height = 0;
  if (!ownerDrawPictureSize(maxX - minX, maxY - minY, width, height) || width < 1 || height < 1)
    return;
  // The item draws through this vectorizer, so it is given its rectangle before the output
  // transform.
  const HxGeMatrix3d fromOutput = toOutput.inverse();
  // The box goes back with z = 0, so the item's depth in output coordinates is dropped. The sides
  // are transformed as vectors, which leaves the translation out.
  const HxGePoint3d corner = fromOutput.transformPoint({minX, minY, 0.0});
  const HxGeVector3d across = fromOutput.transformVector({maxX - minX, 0.0, 0.0});
  const HxGeVector3d up = fromOutput.transformVector({0.0, maxY - minY, 0.0});
  // The vectors span the full box even when the pixel counts were cut down, so a shrunk picture
  // covers the same area with fewer pixels.
  pSelf->draw(pDrawable, *this, corner, across, up, width, height, dcAligned);
}

void Hx2dExportView::onTraitsModified()
{
  HxGsBaseVectorizeViewMT::onTraitsModified();
  // During a recording the traits are kept from the sink, since the geometry they belong to is
  // going into the metafile and not to the page.
  if (!m_pMetafiler->metafile() && m_pExportGeometry)
    m_pExportGeometry->onTraitsModified(effectiveTraits());
}

void Hx2dExportView::setExportSearchableTextOnly()
{
  HxGsClientViewInfo info = clientViewInfo();
  // The flags are added to those the view already has, and the view is then initialized again on
  // the same device.
  info.viewportFlags |= kDependentViewport | kSearchableTextOnly;
  init(device(), &info);
  m_searchableTextOnly = true;
}

// A missing device, or one of another class, counts as not using hidden line removal.
bool Hx2dExportView::deviceUsesHLR() const
{
  const auto* pDevice = dynamic_cast<const Hx2dExportDevice*>(device());
  return pDevice && pDevice->isUseHLR();
}

bool Hx2dExportView::deviceWritesHiddenTextCopy() const
{
  const auto* pDevice = dynamic_cast<const Hx2dExportDevice*>(device());
  return pDevice && pDevice->hiddenTextCopy();
}

void Hx2dExportView::adjustRenderMode()
{
  // A view that will have its hidden lines removed keeps the regeneration type it has.
  if (mode() == kHiddenLineMode && deviceUsesHLR())
    return;
  setRegenType(kForOutput);
}

// Answers whether the parallelogram is turned or skewed against the x and y axes. The cross
// product of unit vectors is the sine of their angle, so u = (-5, 0, 0) still counts as lying on
// the x axis, while u = (1, 1, 0) gives 0.71 and the answer true. A zero vector is parallel to
// nothing and also gives true.
bool Hx2dExportView::isTransparency(const HxGeVector3d& u, const HxGeVector3d& v)
{
  const auto parallel = [](const HxGeVector3d& a, const HxGeVector3d& axis) {
    return !a.isZeroLength() && a.normal().crossProduct(axis).length() <= HxGeContext::gTol.equalVector();
  };
  return !(parallel(u, HxGeVector3d(1.0, 0.0, 0.0)) && parallel(v, HxGeVector3d(0.0, 1.0, 0.0)));
}

// The overlap of viewport and device, one pixel larger on each side, except that a lower edge at
// or below 0 stays put. A viewport from 0 to 800 on a device from 0 to 600 gives 0 to 601; one
// from 100 to 500 gives 99 to 501.
Hx2dExportView::ClipBox Hx2dExportView::grownViewportBox() const
{
  const HxGsDCRect rect = screenRect();
  const HxGsDCRect whole = device() ? device()->outputRect() : rect;
  const auto grownMin = [](int64_t a, int64_t b) {
    const int64_t v = std::max(a, b);
    return double(v > 0 ? v - 1 : v);
  };
  const auto grownMax = [](int64_t a, int64_t b) { return double(std::min(a, b) + 1); };
  return {grownMin(rect.m_min.x, whole.m_min.x), grownMin(rect.m_min.y, whole.m_min.y),
          grownMax(rect.m_max.x, whole.m_max.x), grownMax(rect.m_max.y, whole.m_max.y)};
}

void Hx2dExportView::loadViewport()
{
  m_pHlrRemover->enable(!m_searchableTextOnly && mode() == kHiddenLineMode && deviceUsesHLR());
  // Clip stages pile up, so the old ones go first; otherwise a former viewport box would go on
  // cutting this one.
  while (m_pMainClipper->numClipStages() > 0)
    m_pMainClipper->popClipStage();
  const ClipBox box = grownViewportBox();
  pushRectangle(*m_pMainClipper, box.minX, box.minY, box.maxX, box.maxY);
  // The vectorizer projects in perspective itself, before curves are broken down into
  // lines; the conveyor's perspective stages pass what arrives on as it is.
  m_pPerspectivePreprocessor->setPerspective(0.0, HxGePoint2d());
  m_pPerspectiveXform->setTransform(HxGeMatrix3d());
}

void Hx2dExportView::beginViewVectorization()
{
  HxGsBaseVectorizeViewMT::beginViewVectorization();
  setDrawContextFlags(0x14, false);
  // The sink holds the draw context only while the view is vectorized; endViewVectorization sets
  // it back to null.
  if ((drawContextFlags() & kSinkInOutputCoordinates) && m_pExportGeometry)
    m_pExportGeometry->setDrawContext(drawContext());
  m_pMetafileXform->setTransform(m_baseTransform);
  loadViewport();
}

void Hx2dExportView::endViewVectorization()
{
  // The remover holds lines back until it is flushed, so this must come before the clip stages and
  // the sink's context go. While an exception is unwinding, the unfinished view is not flushed.
  if (isVisible() && std::uncaught_exceptions() == 0)
    m_pHlrRemover->flush();
  HxGsBaseVectorizeViewMT::endViewVectorization();
  if ((drawContextFlags() & kSinkInOutputCoordinates) && m_pExportGeometry)
    m_pExportGeometry->setDrawContext(nullptr);
  // Back to identity, so that a transform set for this view does not reach the next one.
  setTransformForMetafileGeometry(HxGeMatrix3d());
  while (m_pMainClipper->numClipStages() > 0)
    m_pMainClipper->popClipStage();
}

HxGiGeometryMetafilePtr Hx2dExportView::newGsMetafile() const
{
  return HxRxObjectImpl<HxGiGeometryMetafile>::createObject();
}

void Hx2dExportView::beginMetafile(HxGiGeometryMetafile* pMetafile)
{
  if (pMetafile)
    pMetafile->clear();
  // The connector is taken off both clippers, whichever wiring is in place, so that recorded
  // geometry is not drawn at the same time.
  m_pMetafileXform->input().removeSourceNode(m_pConnector->output());
  m_pMainClipper->input().removeSourceNode(m_pConnector->output());
  m_pPerspectiveClipper->input().removeSourceNode(m_pConnector->output());
  m_pMetafiler->input().addSourceNode(m_pConnector->output());
  // From here a non-null metafile marks a recording, which onTraitsModified checks.
  m_pMetafiler->setMetafile(pMetafile);
}

void Hx2dExportView::endMetafile(HxGiGeometryMetafile*)
{
  // The parameter is not used; the recording is read from the metafiler, so this must happen
  // before setMetafile(nullptr).
  const HxGiGeometryMetafile* pRecorded = m_pMetafiler->metafile();
  // Only a device's update manager keeps account of what recordings take.
  HxGsUpdateManager* pManager = device() ? device()->getUpdateManager(false) : nullptr;
  // The size is 0 for an empty recording, and -1 when there is one but no manager to account for
  // it.
  if (!pRecorded || pRecorded->isEmpty())
    m_recordedSize = 0;
  else if (pManager) {
    m_recordedSize = int64_t(pRecorded->size());
    pManager->recordingEnded(m_recordedSize);
  } else
    m_recordedSize = -1;
  m_pMetafiler->setMetafile(nullptr);
  m_pMetafiler->input().removeSourceNode(m_pConnector->output());
  // Live geometry returns to the entry of the current wiring; the other clipper would bypass the
  // perspective stages or feed ones that lead nowhere.
  if (m_perspectiveWired)
    m_pPerspectiveClipper->input().addSourceNode(m_pConnector->output());
  else
    m_pMainClipper->input().addSourceNode(m_pConnector->output());
}

void Hx2dExportView::playMetafile(const HxGiGeometryMetafile* pMetafile)
{
  if (!pMetafile)
    return;
  PlayingMetafile playing(*this);
  pMetafile->play(metafileInput());
}

const HxGeMatrix3d& Hx2dExportView::getMetafileTransform() const
{
  static const HxGeMatrix3d kIdentity;
  // The reference points into the stack, so it holds only until the next push or pop.
  return m_transformStack.empty() ? kIdentity : m_transformStack.back();
}

void Hx2dExportView::pushMetafileTransform(const HxGeMatrix3d& matrix, uint32_t flags)
{
  if (flags & kLeaveTransforms)
    return;
  // Each entry is the product of all transforms up to it: pushing A and then B leaves A and A * B.
  // Only the top is needed to place geometry, and a pop brings back the outer transform with no
  // inverse.
  if (m_transformStack.empty() || defIdentityCheckFull(m_transformStack.back()))
    m_transformStack.push_back(matrix);
  else
    m_transformStack.push_back(m_transformStack.back() * matrix);
  m_stackChanged = true;
  updateMetafileXform();
}

void Hx2dExportView::popMetafileTransform(uint32_t flags)
{
  if (flags & kLeaveTransforms)
    return;
  // A pop on an empty stack is let through and leaves the base transform in force.
  if (!m_transformStack.empty())
    m_transformStack.pop_back();
  m_stackChanged = true;
  updateMetafileXform();
}

void Hx2dExportView::setTransformForMetafileGeometry(const HxGeMatrix3d& matrix)
{
  m_baseTransform = matrix;
  m_baseIsIdentity = defIdentityCheckFull(matrix);
  // The node gets this matrix alone; entries still on the stack count again from the next push or
  // pop.
  m_pMetafileXform->setTransform(matrix);
}

// Gives the node the base transform times the top of the stack, so base C with A and B pushed
// makes C * A * B. When either side is the identity the other is used as it is, which saves the
// product.
void Hx2dExportView::updateMetafileXform()
{
  if (m_transformStack.empty() || defIdentityCheckFull(m_transformStack.back()))
    m_pMetafileXform->setTransform(m_baseTransform);
  else if (m_baseIsIdentity)
    m_pMetafileXform->setTransform(m_transformStack.back());
  else
    m_pMetafileXform->setTransform(m_baseTransform * m_transformStack.back());
}

} // namespace SX_PDF_2D_EXPORT
