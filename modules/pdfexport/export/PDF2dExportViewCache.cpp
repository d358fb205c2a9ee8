// The export view's cache: a cache pass records each drawable into a metafile of its own,
// a display pass plays the metafiles into the page.
#include "export/PDF2dExportDevice.h"
#include "export/PdfExportParamsHolder.h"
#include "export/PDF2dExportViewRecords.h"
#include "kit/HxError.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace SX_PDF_2D_EXPORT {

// Turns a view's drawables into metafiles and plays them into the page when the device supports
// partial updates; otherwise update() leaves the work to the base class. cachePass() records the
// drawables that have no portion yet in m_gsModel, with m_pGeometry null, and displayPass() then
// plays the stored portions through the page geometry. While recording, exportTraits(),
// textPiece() and noteExtents() add records instead of drawing, and record() puts the current
// traits ahead of a record when they differ from the last ones recorded. restoreTraits() is the
// counterpart that puts recorded traits back on the view.
bool PdfExportTraits::operator==(const PdfExportTraits& other) const
{
  return color.word() == other.color.word() && layer == other.layer && lineWeight == other.lineWeight &&
         transparency == other.transparency && fillType == other.fillType && secondaryFill == other.secondaryFill &&
         secondaryColor.word() == other.secondaryColor.word() &&
         lineweightOverride.has_value() == other.lineweightOverride.has_value() &&
         (!lineweightOverride || lineweightOverride->m_scale == other.lineweightOverride->m_scale);
}

void PDF2dExportView::update()
{
  if (!isVisible())
    return;
  const HxGsDCRect rect = screenRect();
  if (std::abs(rect.m_max.x - rect.m_min.x) < 1 || std::abs(rect.m_max.y - rect.m_min.y) < 1)
    return;
  if (!useMetafileAsGeometry()) {
    HxGsViewImpl::update();
    return;
  }
  cachePass();
  // A device measuring its views wants their metafiles, not their page content.
  const auto* pDevice = dynamic_cast<const PDF2dExportDevice*>(device());
  // The cast needs no null check here: useMetafileAsGeometry() made the same cast and returned
  // true only for a non-null device.
  if (!pDevice->isFlagSet(HxGsBaseVectorizeDevice::kFirstFlags, Hx2dExportDevice::kExtentsUpdateFlag))
    displayPass();
}

bool PDF2dExportView::useMetafileAsGeometry() const
{
  const auto* pDevice = dynamic_cast<const PDF2dExportDevice*>(device());
  return pDevice && pDevice->supportPartialUpdate();
}

void PDF2dExportView::beginMetafile(PdfExportMetafile* pMetafile)
{
  // Forgetting the last traits makes the first record of each metafile write its own, so that it
  // can be played without the one before it.
  m_recordedTraits.reset();
  m_decisions.beginRecording(pMetafile);
}

void PDF2dExportView::endMetafileRecording()
{
  m_decisions.endRecording();
}

void PDF2dExportView::playMetafile(const PdfExportMetafile* pMetafile)
{
  PlayingMetafile playing(*this);
  m_bColorMergeDisabled = false;
  pMetafile->play(PdfExportPlayback(pdfGeometry(), this));
}

std::unique_ptr<const PdfExportMetafile> PDF2dExportView::cachedMetafile(const HxGiDrawable* pDrawable) const
{
  const HxGsEntityNode* pNode = m_gsModel.drawableGsNode(pDrawable);
  const HxGsGeomPortion* pPortion = pNode ? pNode->geomPortion(m_gsModel.findLocalViewportId(*this)) : nullptr;
  if (!pPortion || pPortion->m_pGsMetafile.isNull())
    return nullptr;
  return std::make_unique<const PdfExportMetafile>(pPortion->m_pGsMetafile);
}

int PDF2dExportView::playNestedMetafile(const HxGsGeomPortion* pPortion, HxGsBaseContext& context,
                                        HxGsEntityNode* pNode)
{
  if (!pPortion)
    return 0;
  if (pPortion->m_pGsMetafile.isNull())
    return Hx2dExportView::playNestedMetafile(pPortion, context, pNode);
  // doDraw() leaves a root block reference's frozen layer in its portion, so the layer has to
  // enclose the whole play here; it is closed only if it was opened.
  const bool opened = processLayerFromMf(pPortion->m_layer, true);
  const int played = Hx2dExportView::playNestedMetafile(pPortion, context, pNode);
  if (opened)
    processLayerFromMf(pPortion->m_layer, false);
  return played;
}

void invalidateViewModelChanges(HxGsViewImpl& view)
{
  for (HxGsBaseModel* pModel : view.getModelList()) {
    const int id = view.viewLocalId().getLocalViewportId(*pModel);
    if (!pModel->hasViewProps(id))
      continue;
    ViewProps current;
    current.set(view);
    // Zero means the view still matches the properties kept in the model, and nothing is
    // invalidated.
    if (const uint32_t difference = current.difference(pModel->viewProps(id)))
      pModel->invalidate(view, difference);
  }
}

void PDF2dExportView::cachePass()
{
  const int id = viewLocalId().getLocalViewportId(m_gsModel);
  // Metafiles recorded while the model keeps no properties for the view are made for the
  // view as it stands now.
  if (!m_gsModel.hasViewProps(id)) {
    ViewProps props;
    props.set(*this);
    m_gsModel.setViewProps(id, props);
  }
  // Drawables taken off the view lose their nodes (nested ones get theirs again as their
  // root records).
  const std::set<const HxGiDrawable*> present(drawables().begin(), drawables().end());
  for (const HxGiDrawable* pCached : m_gsModel.cachedDrawables())
    if (!present.count(pCached))
      m_gsModel.eraseNode(pCached);
  // A node alone is not enough: draw() makes it before anything is recorded, so a recording that
  // failed leaves a node without a portion for this view.
  const auto isCached = [&](const HxGiDrawable* p) {
    const HxGsEntityNode* pNode = m_gsModel.drawableGsNode(p);
    return pNode && pNode->geomPortion(id);
  };
  if (std::all_of(drawables().begin(), drawables().end(), isCached))
    return;

  // The destructor restores the view on every way out, an exception from draw() included, so that
  // no pointer to the loop's local portion stays in the view and m_pGeometry is the device
  // geometry again.
  struct Detached
  {
    PDF2dExportView& view;
    ~Detached()
    {
      view.endMetafileRecording();
      view.m_pRecordingRoot = nullptr;
      view.m_pRecordingPortion = nullptr;
      view.m_pGeometry = view.m_pDeviceGeometry;
    }
  } detached{*this};
  // Recording must put nothing on the page, so the page geometry is taken away before any drawable
  // is drawn.
  m_pGeometry = nullptr;
  m_decisions.attachGeometry(nullptr);
  HxGsBaseVectorizer::setDrawContext(device() ? device()->userGiContext() : nullptr);
  beginViewVectorization();
  for (const HxGiDrawable* pDrawable : drawables()) {
    if (isCached(pDrawable))
      continue;
    // A drawable whose recording fails keeps no metafile: the next update records it again.
    PdfExportMetafile metafile;
    HxGsGeomPortion portion;
    portion.m_pGsMetafile = metafile.gsMetafile();
    // doDraw() compares against this root and writes a frozen layer's name into the portion, so
    // both are set before draw(), and the portion is stored in the node only afterwards.
    m_pRecordingRoot = pDrawable;
    m_pRecordingPortion = &portion;
    beginMetafile(&metafile);
    draw(pDrawable);
    endMetafileRecording();
    m_pRecordingRoot = nullptr;
    m_pRecordingPortion = nullptr;
    // The node is looked up after draw(), which makes it while recording; another is made here
    // only if there is still none.
    HxGsEntityNode* pNode = m_gsModel.drawableGsNode(pDrawable);
    (pNode ? *pNode : m_gsModel.newNode(pDrawable, false)).setGeomPortion(id, portion);
  }
  endViewVectorization();
}

void PDF2dExportView::displayPass()
{
  m_pGeometry = m_pDeviceGeometry;
  HxGsBaseVectorizer::setDrawContext(device() ? device()->userGiContext() : nullptr);
  beginViewVectorization();
  const int id = viewLocalId().getLocalViewportId(m_gsModel);
  PdfExportPlayback playback(pdfGeometry(), this);
  HxGsBaseContext context(&m_gsModel, HxGiEmptyGeometry::kVoid, &playback);
  for (const HxGiDrawable* pDrawable : drawables()) {
    HxGsEntityNode* pNode = m_gsModel.drawableGsNode(pDrawable);
    const HxGsGeomPortion* pPortion = pNode ? pNode->geomPortion(id) : nullptr;
    if (!pPortion)
      continue;
    PlayingMetafile playing(*this);
    // Cleared for each root drawable, so that a merge disabled while one metafile played does not
    // carry over to the next.
    m_bColorMergeDisabled = false;
    playNestedMetafile(pPortion, context, pNode);
  }
  endViewVectorization();
}

PdfExportTraits PDF2dExportView::currentTraits() const
{
  PdfExportTraits traits;
  traits.color = trueColor();
  traits.layer = layer();
  traits.lineWeight = lineWeight();
  traits.transparency = transparency();
  traits.fillType = fillType();
  traits.secondaryFill = (drawFlags() & HxGiSubEntityTraits::kDrawSecondaryFill) != 0;
  traits.secondaryColor = secondaryColor();
  if (const HxGiLineweightOverride* pOverride = currentLineweightOverride())
    traits.lineweightOverride = *pOverride;
  return traits;
}

void PDF2dExportView::restoreTraits(const PdfExportTraits& traits)
{
  setTrueColor(traits.color);
  setLayer(traits.layer);
  setLineWeight(traits.lineWeight);
  setTransparency(traits.transparency);
  setFillType(traits.fillType);
  setDrawFlags((drawFlags() & ~uint32_t(HxGiSubEntityTraits::kDrawSecondaryFill)) |
               (traits.secondaryFill ? uint32_t(HxGiSubEntityTraits::kDrawSecondaryFill) : 0u));
  setSecondaryColor(traits.secondaryColor);
  // The override the traits were recorded under takes the place of the one played before.
  if (m_bRestoredLineweightOverride)
    popLineweightOverride();
  // Remembering whether an override was pushed keeps at most one restored override on the stack:
  // the next call pops it before pushing its own.
  m_bRestoredLineweightOverride = traits.lineweightOverride.has_value();
  if (traits.lineweightOverride)
    pushLineweightOverride(*traits.lineweightOverride);
}

void PDF2dExportView::exportTraits()
{
  // Recorded as a request, since the page has no part in a recording; record() writes changed
  // traits ahead of it.
  if (isRecording())
    record(std::make_unique<RecExportTraits>());
  else if (m_pGeometry)
    applyTraits();
}

void PDF2dExportView::recordTraits()
{
  PdfExportMetafile* pMetafile = m_decisions.metafile();
  const PdfExportTraits traits = currentTraits();
  // Equal traits are written once: three records in a row under the same traits share the single
  // RecTraits before the first.
  if (!pMetafile || (m_recordedTraits && *m_recordedTraits == traits))
    return;
  pMetafile->add(std::make_unique<RecTraits>(traits));
  m_recordedTraits = traits;
}

void PDF2dExportView::record(std::unique_ptr<PdfExportMetafile::Record> record)
{
  PdfExportMetafile* pMetafile = m_decisions.metafile();
  if (!pMetafile)
    return;
  recordTraits();
  // The marker goes after the traits and directly before the record it concerns, and is added
  // again for each record made under the flag.
  if (drawFlags() & kDrawNoColorMerge)
    pMetafile->add(std::make_unique<RecDisableColorMerge>());
  pMetafile->add(std::move(record));
}

void PDF2dExportView::textPiece(TextPiece piece, const HxGePoint3d& position, const HxGeVector3d& direction,
                                const HxGeVector3d& up, const HxString& text, const HxGiTextStyle& style)
{
  if (isRecording()) {
    record(std::make_unique<RecTextPiece>(piece, position, direction, up, text, style));
    return;
  }
  // Hidden-line handling waits until text is really drawn: while recording, the branch above has
  // already stored the piece.
  if (m_hidingLines)
    return deferHiddenText(piece, position, direction, up, text, style);
  switch (piece) {
  case TextPiece::kShapeText: shapeText(position, direction, up, text, style); break;
  case TextPiece::kTrueTypeOutlines: trueTypeOutlines(position, direction, up, text, style); break;
  case TextPiece::kTrueTypeText: trueTypeText(position, direction, up, text, style); break;
  }
}

void PDF2dExportView::noteExtents(double minX, double minY, double maxX, double maxY)
{
  if (isRecording()) {
    DeviceBox box;
    box.add(HxGePoint2d(minX, minY));
    box.add(HxGePoint2d(maxX, maxY));
    record(std::make_unique<RecExtents>(box));
    return;
  }
  noteExtent(minX, minY);
  noteExtent(maxX, maxY);
}

} // namespace SX_PDF_2D_EXPORT
