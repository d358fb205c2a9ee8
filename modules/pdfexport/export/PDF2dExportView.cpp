// Vectorizing one view of an export page into the page's geometry.
#include "export/PDF2dExportView.h"
#include "dbroot/HxGsDbRootLinkage.h"
#include "export/PdfImageConversion.h"
#include "pdftoolkit/PDFImage.h"
#include "export/ShellFeatureEdges.h"

#include "export/PdfExportClipStatus.h"
#include "export/PdfExportParamsHolder.h"
#include "export/PDF2dExportViewRecords.h"
#include "gi/HxGiRasterImage.h"
#include "gs/HxGsBaseVectorizeDevice.h"
#include "kit/HxError.h"
#include "module/HxPrcContextForPdfExport.h"
#include "module/PdfExportResults.h"
#include "pdftoolkit/PDFImage.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace SX_PDF_2D_EXPORT {
namespace {
// Packs red into the lowest byte, then green, then blue: red 255, green 128, blue 0 gives 255 +
// 128 * 256 = 33023, or 0x0080FF. inkColor builds its value in the same order, so the two must
// change together.
uint32_t packed(const HxCmEntityColor& color)
{
  return uint32_t(color.red()) | uint32_t(color.green()) << 8 | uint32_t(color.blue()) << 16;
}
} // namespace

// For code that can't go on without a geometry: a missing one throws here. Paths that may run
// without one, such as a recording pass, test m_pGeometry themselves or return before they get
// here.
PDF2dExportGeometry& PDF2dExportView::pdfGeometry()
{
  if (!m_pGeometry)
    throw HxError(kNullPtr);
  return *m_pGeometry;
}

// The right-hand factor acts first: an object point goes through the viewing matrix and then from
// eye to screen. beginViewVectorization installs the product as the eye-to-output transform, whose
// scale lineweightToPixels reads later.
HxGeMatrix3d PDF2dExportView::objectToDeviceMatrix() const
{
  return eyeToScreenMatrix() * viewingMatrix();
}

// Builds a right-handed system with the view direction as z. With direction (0,0,1) and up
// (0,1,0), up x direction gives x = (1,0,0), and direction x x gives y = (0,1,0). The up vector
// need not be perpendicular to the direction, since y is computed anew, but it must not be
// parallel to it, or there is no x axis to normalize.
HxGeMatrix3d PDF2dExportView::viewAxes() const
{
  const HxGeVector3d direction = viewDir();
  const HxGeVector3d xAxis = upVector().crossProduct(direction).normal();
  HxGeMatrix3d axes;
  axes.setCoordSystem(HxGePoint3d::kOrigin, xAxis, direction.crossProduct(xAxis), direction);
  return axes;
}

// Both layer flags must be set as well as the layer being frozen. An empty name or a missing
// holder answers false, so callers need no checks of their own.
bool PDF2dExportView::isExportedFrozenLayer(const HxString& layerName) const
{
  const PdfExportParamsHolder* pHolder = paramsHolder();
  if (layerName.isEmpty() || !pHolder)
    return false;
  const PDFExportParams& params = pHolder->params();
  return params.hasFlag(kLayers) && params.hasFlag(kOffLayers) && pHolder->isFrozenLayer(layerName);
}

// Returns whether the layer was handled here. Begin turns layer A into "A||frozen"; end passes an
// empty string, which processFrozenLayer takes as the order to close. The layer is tested on both
// calls, so the end must come with the same name as the begin, or the opened layer stays open.
bool PDF2dExportView::processLayerFromMf(const HxString& layerName, bool begin)
{
  if (!isExportedFrozenLayer(layerName))
    return false;
  processFrozenLayer(begin ? HxString((layerName.str() + L"||frozen").c_str()) : HxString());
  return true;
}

// The empty name means close, and it is recorded just like an opening name, so the pairs keep
// their order in a recording. With neither a recording nor a geometry the call does nothing.
void PDF2dExportView::processFrozenLayer(const HxString& name)
{
  if (isRecording()) {
    record(std::make_unique<RecFrozenLayer>(name));
    return;
  }
  if (!m_pGeometry)
    return;
  if (name.isEmpty())
    m_pGeometry->close_Frozen_Layer();
  else
    m_pGeometry->open_Frozen_Layer(name);
}

PDF2dExportView::PDF2dExportView()
{
  setGsModel(&m_gsModel);
  setConveyorDestination(m_lineSink);
  setDrawContextFlags(0x200, true);
}

HxGsViewImplPtr PDF2dExportView::newVectorizerView()
{
  return device() ? device()->createView() : HxGsViewImplPtr();
}

// Returns true when the drawable was handed over as 3D and must not be drawn on the page as well,
// false when the caller should draw it in the ordinary way. The cheap refusals come first, and the
// extents are asked for last, once the context has agreed to take the drawable.
bool PDF2dExportView::processPRC(const HxGiDrawable* pDrawable)
{
  // A measuring pass sends nothing anywhere.
  if (updateExtentsOnly())
    return false;
  PdfExportParamsHolder* pHolder = paramsHolder();
  if (!pHolder)
    throw HxError(kNullPtr);
  const PDFExportParams& params = pHolder->params();
  // A wrapper answers through the context it wraps, but measures as any context does.
  const auto* pContext = dynamic_cast<const HxPrcContextForPdfExport*>(params.m_prcContext.get());
  if (params.m_prcMode == 0 || !pContext)
    return false;
  uint32_t viewportIndex = 0xFFFFFFFF;
  // The base vectorizer keeps no path of nested drawables.
  // A clone asks and counts as the view it vectorizes for.
  const HxGsViewImpl& view = vectorizerParent();
  if (!pContext->shouldExportAsPRC(pDrawable, nullptr, view.clientViewInfo(), viewportIndex))
    return false;
  HxGeExtents3d extents;
  pContext->getExtents(pDrawable, viewportObjectId(), HxGsBaseVectorizer::drawContext(), viewAxes(),
                       modelToWorldTransform(), extents);
  // Nothing measurable: the drawable stays on the page.
  if (!extents.isValidExtents())
    return false;
  PDF2PRCExportParams prc;
  prc.m_prcFlags = prcFlagsFromCompression(params.m_prcCompression);
  prc.m_bPrcModeOne = params.m_prcMode == 1;
  prc.m_viewportIndex = viewportIndex;
  // The service finds the entry also when the caller has no user data.
  prc.m_options->putAt(L"user data", pContext->userData().get());
  prc.m_modelTransform = modelToWorldTransform();
  // One deviation for each type, in the order of the enumeration, so the vector is indexed by the
  // type's value.
  for (int type = 0; type < kHxGiDeviationTypeCount; ++type)
    prc.m_deviations.push_back(getDeviation(HxGiDeviationType(type), HxGePoint3d::kOrigin, true));
  // The parameters borrow the address of this local copy, so it has to stay in scope until dc_prc
  // has returned.
  const HxGiSubEntityTraitsData traits = effectiveTraits();
  prc.m_pTraits = &traits;
  prc.m_pVectorizerNode = static_cast<const HxGsBaseVectorizer*>(this);
  if (device())
    savePalleteFromDeviceToParams(prc, *device());
  // Looks up the position of the parent view, not of a clone, among the device's views. If there
  // is no device or no match, m_viewIndex keeps its initial value.
  for (int i = 0; device() && i < device()->numViews(); ++i)
    if (device()->viewAt(i) == &view) {
      prc.m_viewIndex = i;
      break;
    }
  // A drawable the service fails to convert still counts as drawn in 3D: it leaves the page,
  // and the export goes on with the rest.
  pdfGeometry().dc_prc(pDrawable, prc, extents);
  return true;
}

// Runs for passes with and without a geometry; the steps that write to the page are guarded by
// m_pGeometry or left to beginDisplayPass. The transforms and the draw context are set before that
// call, because line weights and deviations are worked out from them.
void PDF2dExportView::beginViewVectorization()
{
  m_bColorMergeDisabled = false;
  if (m_pGeometry) {
    // A view that contributes only its searchable text writes it invisible; paths are
    // filled and outlined until a hatch asks otherwise.
    m_pGeometry->setHiddenText(exportSearchableTextOnly());
    m_pGeometry->setFillRule(PDF2dExportGeometry::kFillStroke);
  }
  Hx2dExportView::beginViewVectorization();
  // A page shows no frame around its viewports, and a metafile recorded with one would.
  setViewportBorderVisibility(false);
  setEyeToOutputTransform(objectToDeviceMatrix());
  // The perspective takes the camera's distance from its target and the middle of the screen
  // rectangle: corners (0,0) and (800,600) give the centre (400,300). A parallel view passes
  // distance 0, which also clears what an earlier perspective pass had set.
  if (projection() == kPerspective) {
    const HxGsDCRect rect = screenRect();
    setPerspective((position() - target()).length(),
                   HxGePoint2d((rect.m_min.x + rect.m_max.x) / 2.0, (rect.m_min.y + rect.m_max.y) / 2.0));
  } else {
    setPerspective(0.0, HxGePoint2d());
  }
  HxGiGeometrySimplifier::setDrawContext(HxGsBaseVectorizer::drawContext());
  output().setDestGeometry(*this);
  m_decisions.attachGeometry(m_pGeometry);
  m_bRestoredLineweightOverride = false;
  if (!paramsHolder())
    throw HxError(kNullPtr);
  if (m_pGeometry)
    beginDisplayPass(*m_pGeometry);
  // The host hears of every view's vectorization, in either pass, from the view itself
  // rather than from each of its vectorizers.
  if (!isVectorizerClone())
    if (PdfVectorizationCallback* pCallback = vectorizationCallback())
      pCallback->vectorizationStarted(this);
}

// Sets up what endViewVectorization takes down again: the plot generator link, the optimizer and
// the viewport clip. A step added here that opens something on the page needs its counterpart
// there. The clip is pushed last, after dc_mx.
void PDF2dExportView::beginDisplayPass(PDF2dExportGeometry& g)
{
  m_drawableBoxes.clear();
  g.setAlwaysCrop(false);
  applyLineweightScale();
  if (HxGsBaseVectorizer::drawContext() && HxGsBaseVectorizer::drawContext()->isPlotGeneration())
    linkPlotGenerator();
  // Curves are broken down as finely as the viewport's deviations ask, its circles as
  // finely as the drawing's circle zoom asks as well.
  const std::vector<double> deviations = scaledDeviations();
  // The geometry and the simplifier get the same values, so a curve is broken down equally finely
  // whichever of them does it.
  g.setDeviation(deviations);
  HxGiGeometrySimplifier::setDeviation(deviations);
  g.StartOptimizator();
  // Wide lines end and meet as the drawing context says.
  if (const HxGiDefaultContext* pContext = HxGsBaseVectorizer::drawContext()) {
    // Styles 1 and 2 change places on the way to PDF, where 1 is the round cap or join and 2 the
    // square cap or bevel join. Style 0 stays 0, and a value other than 0 or 1 becomes round.
    // applyTraits uses the same mapping for plot styles.
    const auto pdfStyle = [](int style) { return style == 0 ? 0 : style == 1 ? 2 : 1; };
    g.setCapJoin(SX_PDF::PDFLineCap(pdfStyle(pContext->lineEndStyle())),
                 SX_PDF::PDFLineJoin(pdfStyle(pContext->lineJoinStyle())));
  }
  g.dc_mx();
  pushViewportClip();
}

// The deviations are calculated at the origin, one for each type in the order of the enumeration,
// which is how their receivers index them.
std::vector<double> PDF2dExportView::scaledDeviations() const
{
  std::vector<double> deviations;
  for (int type = 0; type < kHxGiDeviationTypeCount; ++type)
    deviations.push_back(calcScaledDeviation(HxGiDeviationType(type), HxGePoint3d::kOrigin));
  return deviations;
}

// The two clippers are switched together: m_viewportClipper cuts the filled loops of shellProc,
// which don't pass through the main clipper there. Without a geometry the switch is recorded, so
// that it keeps its place among the recorded drawing.
void PDF2dExportView::enableViewportClip(bool on)
{
  if (m_pGeometry) {
    m_viewportClipper.enable(on);
    if (on)
      mainClipper().enable();
    else
      mainClipper().disable();
  } else if (isRecording()) {
    record(std::make_unique<RecEnableClipper>(on));
  }
}

PdfVectorizationCallback* PDF2dExportView::vectorizationCallback() const
{
  const PdfExportParamsHolder* pHolder = paramsHolder();
  return pHolder ? pHolder->params().m_vectorizationCallback : nullptr;
}

// The order matters: the visible lines are written first, while the plot generator, the optimizer
// and the viewport's clip are still in force. The holder is used without a test because
// beginViewVectorization throws when there is none.
void PDF2dExportView::endViewVectorization()
{
  if (m_pGeometry) {
    writeVisibleLines();
    unlinkPlotGenerator();
    pdfGeometry().StopOptimizator();
    popViewportClip();
    // The restore of the viewport's clip dropped the graphic state the view wrote: the next
    // transparency is written again.
    const PDFExportParams& params = paramsHolder()->params();
    // Applies under the same two conditions as in applyBlending: where that method writes no
    // transparency, there is nothing to reset.
    if (params.hasFlag(kTransparency) && params.m_pdfAMode != 1)
      pdfGeometry().dc_transparency(1.0, 255, PDF2dExportGeometry::kBlendReset);
  }
  m_bClipRegionPushed = m_bClipRectPushed = false;
  m_viewportClipper.clearBoundary();
  Hx2dExportView::endViewVectorization();
  if (!isVectorizerClone())
    if (PdfVectorizationCallback* pCallback = vectorizationCallback())
      pCallback->vectorizationEnded(this);
}

// Takes the geometry's scale only if the page is zoomed to extents, the scale is not zero and no
// line weight table is set. Setting it also moves lineweightToPixels to its rounded branch, so it
// has to happen before the first traits are applied.
void PDF2dExportView::applyLineweightScale()
{
  const PdfExportParamsHolder* pHolder = paramsHolder();
  const double scale = pdfGeometry().lineweightScale();
  if (pHolder && pHolder->params().hasFlag(kZoomToExtents) && scale != 0.0 && lineweightEnum().empty())
    setLineweightToDcScale(scale);
}

// With a device scale or a line weight table, the base class converts the weight and the result is
// rounded to whole pixels. Otherwise the weight is taken in drawing units and keeps its fraction:
// 0.25 at an output scale of 10 gives 2.5.
double PDF2dExportView::lineweightToPixels(double weight) const
{
  if (lineweightToDcScale() != 0.0 || !lineweightEnum().empty())
    return static_cast<double>(HxSafeRoundToLong(HxGsViewImpl::lineweightToPixels(weight)));
  return weight * eyeToOutputTransform().scale();
}

// An override replaces the whole conversion, including the choice between rounded and fractional
// widths in lineweightToPixels.
double PDF2dExportView::traitsLineweightToPixels(double weight) const
{
  if (hasLineweightOverride())
    return double(lineweightToPixelsOverrideInt(weight));
  return lineweightToPixels(weight);
}

bool PDF2dExportView::plotsByStyle() const
{
  const HxGiDefaultContext* pContext = HxGsBaseVectorizer::drawContext();
  return pContext && pContext->isPlotGeneration() && pContext->plotStyleType() != HxGiDefaultContext::kPsNone;
}

// Brings the geometry's layer, colours, width and blending up to date before something is drawn.
// On false nothing has been set, and the caller must drop its drawing. It needs a geometry and
// throws without one, which is why the drawing methods deal with recording before they call it.
bool PDF2dExportView::applyTraits()
{
  PDF2dExportGeometry& g = pdfGeometry();
  // Fully transparent drawing leaves nothing on the page, whether transparency is exported or not.
  if (!effectivelyVisible())
    return false;
  g.set_Layer(layer());
  // A plot draws in the colours its plot style gives the drawing's ones.
  const HxGiDefaultContext* pContext = HxGsBaseVectorizer::drawContext();
  const bool plotting = pContext && pContext->isPlotGeneration();
  const HxPsPlotStyleData plotStyle = effectivePlotStyle();
  // No colour leaves the one in force: the drawable draws in what came before.
  const HxCmEntityColor color = plotting ? plotStyle.color() : trueColor();
  if (color.colorMethod() == HxCmEntityColor::kByACI)
    g.set_ColorIndex(color.colorIndex());
  else if (color.colorMethod() != HxCmEntityColor::kNone)
    g.set_Color(packed(color));
  if (plotsByStyle()) {
    // The style's line ends replace the drawing context's.
    const auto pdfStyle = [](int style) { return style == 0 ? 0 : style == 1 ? 2 : 1; };
    g.setCapJoin(SX_PDF::PDFLineCap(pdfStyle(plotStyle.endStyle())),
                 SX_PDF::PDFLineJoin(pdfStyle(plotStyle.joinStyle())));
  }
  g.set_LineWeight(traitsLineweightToPixels(plottedLineweight()));
  g.setDrawFlags(drawFlags());
  const HxCmEntityColor secondary = plotting ? plotStyleOf(secondaryColor()).color() : secondaryColor();
  // Stricter than the main colour above: a secondary colour that is neither an index nor a true
  // colour leaves the previous one in force, while the main colour is packed for every method
  // except none.
  if (secondary.colorMethod() == HxCmEntityColor::kByACI)
    g.set_SecondaryColorIndex(secondary.colorIndex());
  else if (secondary.colorMethod() == HxCmEntityColor::kByColor)
    g.set_SecondaryColor(packed(secondary));
  applyBlending(g);
  return true;
}

// Chooses the blend mode from three things: the export's transparency flag, whether the view plots
// transparency, and whether colour merging is off. While a metafile plays, the draw flags are not
// consulted, and m_bColorMergeDisabled counts as it was left before the call.
void PDF2dExportView::applyBlending(PDF2dExportGeometry& g)
{
  if (!m_bColorMergeDisabled && !playingMetafile())
    m_bColorMergeDisabled = (drawFlags() & kDrawNoColorMerge) != 0;
  if (!g.params())
    throw HxError(kNullPtr);
  const PDFExportParams& params = g.params()->params();
  // PDF/A-1 knows no transparency at all.
  if (params.m_pdfAMode == 1)
    return;
  // The darken mode is set first and then refined by one of three calls. A transparency value of
  // 255 is opaque: 51 becomes an opacity of 51 / 255 = 0.2 and goes out in plain opacity mode, as
  // does 255 when merging is off.
  if (params.hasFlag(kTransparency)) {
    g.dc_transparency(1.0, 255, PDF2dExportGeometry::kBlendDarken);
    // A view that leaves transparency out of its plot draws opaque, still merging colours
    // unless merging is off.
    if (!isPlotTransparency())
      g.dc_transparency(1.0, 255,
                        m_bColorMergeDisabled ? PDF2dExportGeometry::kBlendOpacity
                                              : PDF2dExportGeometry::kBlendDarkenWithOpacity);
    else if (transparency() == 255 && !m_bColorMergeDisabled)
      g.dc_transparency(1.0, 255, PDF2dExportGeometry::kBlendDarkenWithOpacity);
    else
      g.dc_transparency(transparency() / 255.0, transparency(), PDF2dExportGeometry::kBlendOpacity);
  }
  // The flag is used up by this one application; the next drawable decides afresh from its own
  // draw flags.
  m_bColorMergeDisabled = false;
}

// Grows the box on top of the stack, that of the innermost drawable being measured. With no box
// open the point is ignored, so callers may report points unconditionally.
void PDF2dExportView::noteExtent(double x, double y)
{
  if (!m_drawableBoxes.empty())
    m_drawableBoxes.back().addPoint(HxGePoint3d(x, y, 0.0));
}

// The order of the tests matters: recording returns before passPolyline, so nothing in a recording
// pass reaches code that needs a geometry. Empty input is dropped earlier still and leaves no
// record.
void PDF2dExportView::polylineOut(int count, const HxGePoint3d* points)
{
  if (m_searchableTextOnly)
    return;
  if (count <= 0 || !points)
    return;
  if (isRecording())
    return record(std::make_unique<RecPolyline>(count, points));
  passPolyline(count, points);
}

void PDF2dExportView::writePolyline(int count, const HxGePoint3d* points)
{
  if (!applyTraits())
    return;
  // m_points2d is a scratch buffer shared with shellProc. It is cleared rather than replaced to
  // keep its storage, and its contents mean nothing after the call.
  m_points2d.clear();
  for (int i = 0; i < count; ++i) {
    m_points2d.emplace_back(points[i].x, points[i].y);
    noteExtent(points[i].x, points[i].y);
  }
  pdfGeometry().dc_polyline(unsigned(count), m_points2d.data());
}

void PDF2dExportView::shadeFaces(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                                 const HxCmEntityColor* colors)
{
  // Faces with a colour at each corner are shaded smoothly, as triangle fans; holes and
  // faces that name a vertex beyond the shell are left out.
  std::vector<int> triangles;
  // The list holds a corner count followed by that many indices, with a negative count for a hole.
  // The face {4, 0, 1, 2, 3} becomes the triangles {3, 0, 1, 2} and {3, 0, 2, 3}, both fanned from
  // its first corner. A face of fewer than three corners yields none.
  for (int pos = 0; pos < faceListSize;) {
    const int count = std::abs(faceList[pos]);
    // A zero count, or one that reaches past the end of the list, stops the walk before its
    // indices are read. The triangles gathered so far are still drawn. shellProc ends its own walk
    // by the same test.
    if (count == 0 || count > faceListSize - pos - 1)
      break;
    const bool inside = std::all_of(faceList + pos + 1, faceList + pos + 1 + count,
                                    [numVertices](int index) { return index >= 0 && index < numVertices; });
    for (int i = 2; faceList[pos] > 0 && inside && i < count; ++i)
      triangles.insert(triangles.end(), {3, faceList[pos + 1], faceList[pos + i], faceList[pos + i + 1]});
    pos += count + 1;
  }
  // Tested before applyTraits, so that a shell without triangles does not change the state of the
  // page.
  if (triangles.empty())
    return;
  if (!applyTraits())
    return;
  for (int i = 0; i < numVertices; ++i)
    noteExtent(vertices[i].x, vertices[i].y);
  pdfGeometry().dc_gouraud_polytriangle(vertices, int(triangles.size()), triangles.data(), colors);
}

// The branches go from the special to the general: recording, hidden lines, shading by corner
// colours, unfilled shells left to the simplifier, and last the plain fill written here. Each
// returns, so one shell takes one path. The recording branch must stay ahead of all that need a
// geometry.
void PDF2dExportView::shellProc(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                                const HxGiEdgeData* pEdgeData, const HxGiFaceData* pFaceData,
                                const HxGiVertexData* pVertexData)
{
  if (m_searchableTextOnly)
    return;
  if (isRecording()) {
    if (vertices && faceList && numVertices > 0 && faceListSize > 0)
      record(std::make_unique<RecShell>(numVertices, vertices, faceListSize, faceList,
                                        pVertexData ? pVertexData->trueColors() : nullptr));
    return;
  }
  if (m_hidingLines) {
    // A shell no one can see hides nothing either.
    if (!effectivelyVisible())
      return;
    // Hidden lines show the shell's outline and feature edges, not its triangulation.
    hlrRemover().addFaces(numVertices, vertices, faceListSize, faceList);
    // The faces were given to the remover just above, so they can cover other lines; the edges
    // travel as separate two-point polylines.
    for (const auto& [from, to] : shellFeatureEdges(numVertices, vertices, faceListSize, faceList)) {
      const HxGePoint3d edge[] = {from, to};
      passPolyline(2, edge);
    }
    return;
  }
  if (fillType() == kHxFillAlways && pVertexData && pVertexData->trueColors() && vertices && faceList) {
    shadeFaces(numVertices, vertices, faceListSize, faceList, pVertexData->trueColors());
    return;
  }
  if (fillType() != kHxFillAlways) {
    HxGiGeometrySimplifier::shellProc(numVertices, vertices, faceListSize, faceList, pEdgeData, pFaceData, pVertexData);
    return;
  }
  if (!vertices || !faceList || numVertices <= 0)
    return;
  if (!applyTraits())
    return;
  PDF2dExportGeometry& g = pdfGeometry();
  // An area filled in the secondary colour is outlined in the main one afterwards.
  const bool secondaryFill = (drawFlags() & HxGiSubEntityTraits::kDrawSecondaryFill) != 0;
  // Filled with secondary fill only, since the outlines have to wait until every face is filled:
  // stroking them in between would mix the two colours and let later faces cover them.
  std::vector<std::vector<HxGePoint2d>> outlines;
  if (secondaryFill)
    g.set_Color(g.secondaryColor());
  // Even-odd makes a hole come out empty whichever way its corners run, because a point inside it
  // lies within two loops.
  g.setFillRule(PDF2dExportGeometry::kFillEvenOdd);
  // A face and the holes after it (negative counts) make one filled path.
  bool open = false;
  for (int pos = 0; pos < faceListSize;) {
    const int entry = faceList[pos];
    const int count = std::abs(entry);
    if (count == 0 || count > faceListSize - pos - 1)
      break;
    // A positive count starts a new face and so fills the path gathered before it. In {4, 0, 1, 2,
    // 3, -3, 4, 5, 6, 3, 7, 8, 9} the square and its triangular hole form one path, which is
    // filled when the walk reaches the last triangle; that one is filled after the loop.
    if (entry > 0 && open) {
      g.dc_fill();
      open = false;
    }
    m_points2d.clear();
    for (int i = 1; i <= count; ++i) {
      const int index = faceList[pos + i];
      // A bad index costs just that corner, and the rest of the loop is drawn, whereas shadeFaces
      // leaves out the whole face.
      if (index < 0 || index >= numVertices)
        continue;
      m_points2d.emplace_back(vertices[index].x, vertices[index].y);
    }
    // Clipping comes before the extents are noted, so the drawable's box grows by what remains of
    // the loop. A loop clipped away entirely adds nothing to the path.
    if (m_viewportClipper.isActive())
      m_points2d = m_viewportClipper.clipLoop(m_points2d);
    for (const HxGePoint2d& p : m_points2d)
      noteExtent(p.x, p.y);
    if (!m_points2d.empty()) {
      g.startDrawingContour();
      g.dc_polyline(unsigned(m_points2d.size()), m_points2d.data());
      open = true;
      if (secondaryFill) {
        outlines.push_back(m_points2d);
        // Repeats the first point, because a stroked polyline is not closed by itself as a filled
        // path is.
        outlines.back().push_back(m_points2d.front());
      }
    }
    pos += count + 1;
  }
  if (open)
    g.dc_fill();
  g.endDrawingContour();
  g.setFillRule(PDF2dExportGeometry::kFillStroke);
  // The traits are applied again to bring back the main colour, which the secondary one replaced
  // for the fill.
  if (outlines.empty() || !applyTraits())
    return;
  for (const std::vector<HxGePoint2d>& outline : outlines)
    g.dc_polyline(unsigned(outline.size()), outline.data());
}

void PDF2dExportView::nurbsProc(const HxGeNurbCurve3d& curve)
{
  if (m_searchableTextOnly)
    return;
  if (isRecording())
    return record(std::make_unique<RecNurbs>(curve));
  // Rational, periodic and other than quadratic or cubic curves have no Bézier form here:
  // they are tessellated by the view's deviation, as hidden lines are.
  const bool bezierForm = !curve.isRational() && !curve.isPeriodic() && (curve.degree() == 2 || curve.degree() == 3);
  if (m_hidingLines || !bezierForm)
    return HxGiGeometrySimplifier::nurbsProc(curve);
  if (!applyTraits())
    return;
  std::vector<HxGePoint2d> points;
  std::vector<double> weights;
  for (int i = 0; i < curve.numControlPoints(); ++i) {
    const HxGePoint3d p = curve.controlPointAt(i);
    points.emplace_back(p.x, p.y);
    // Control points stand in for the curve: it lies within their hull, so the box holds the curve
    // but may be larger than it.
    noteExtent(p.x, p.y);
    if (curve.isRational())
      weights.push_back(curve.weightAt(i));
  }
  pdfGeometry().dc_nurb(HxGeNurbCurve2d(curve.degree(), curve.knots(), points, weights, curve.isPeriodic()));
}

void PDF2dExportView::ellipArcProc(const HxGePoint3d& center, const HxGeVector3d& majorAxis,
                                   const HxGeVector3d& minorAxis, double startAngle, double endAngle)
{
  if (m_searchableTextOnly)
    return;
  if (isRecording())
    return record(std::make_unique<RecEllipArc>(center, majorAxis, minorAxis, startAngle, endAngle));
  if (m_hidingLines)
    return HxGiGeometrySimplifier::ellipArcProc(center, majorAxis, minorAxis, startAngle, endAngle);
  if (!applyTraits())
    return;
  PDFDeviceArc arc;
  arc.center = {center.x, center.y};
  // Splits each axis vector into a length and a unit direction: (3, 4) gives radius 5 and
  // direction (0.6, 0.8). An axis that shrinks to nothing in the page's plane, as in a circle seen
  // edge-on, skips the division and keeps its default direction.
  arc.majorRadius = std::hypot(majorAxis.x, majorAxis.y);
  arc.minorRadius = std::hypot(minorAxis.x, minorAxis.y);
  if (arc.majorRadius > 0.0)
    arc.majorAxis = {majorAxis.x / arc.majorRadius, majorAxis.y / arc.majorRadius};
  if (arc.minorRadius > 0.0)
    arc.minorAxis = {minorAxis.x / arc.minorRadius, minorAxis.y / arc.minorRadius};
  arc.startAngle = startAngle;
  arc.endAngle = endAngle;
  // The noted box extends by the larger radius to every side, whatever the angles: radii 5 and 2
  // around (10, 10) note (5, 5) to (15, 15), for a quarter arc too.
  const double reach = std::max(arc.majorRadius, arc.minorRadius);
  noteExtent(center.x - reach, center.y - reach);
  noteExtent(center.x + reach, center.y + reach);
  // A plotted arc goes to the plot generator with its width and not to dc_ellipse. An arc with a
  // zero radius has no usable axis for it and takes the direct way below.
  if (m_bPlotting && arc.majorRadius > 0.0 && arc.minorRadius > 0.0) {
    const HxGeEllipArc3d plotted(
        HxGePoint3d(center.x, center.y, 0.0), HxGeVector3d(arc.majorAxis.x, arc.majorAxis.y, 0.0),
        HxGeVector3d(arc.minorAxis.x, arc.minorAxis.y, 0.0), arc.majorRadius, arc.minorRadius, startAngle, endAngle);
    plotGenerator().ellipArcProc(plotted, traitsLineweightToPixels(plottedLineweight()));
    return;
  }
  pdfGeometry().dc_ellipse(arc);
}

void PDF2dExportView::rasterImageProc(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                                      const HxGiRasterImage* pImage, const HxGePoint2d* boundary, unsigned numBoundary,
                                      bool transparency, double brightness, double contrast, double fade)
{
  rasterImageDc(origin, u, v, pImage, boundary, numBoundary, transparency, brightness, contrast, fade);
}

void PDF2dExportView::rasterImageDc(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                                    const HxGiRasterImage* pImage, const HxGePoint2d* boundary, unsigned numBoundary,
                                    bool transparency, double brightness, double contrast, double fade)
{
  if (m_searchableTextOnly)
    return;
  PdfExportParamsHolder* pHolder = paramsHolder();
  if (!pHolder || !pImage || pImage->pixelWidth() == 0 || pImage->pixelHeight() == 0)
    return;
  if (isRecording())
    return record(std::make_unique<RecRasterImage>(origin, u, v, *pImage, boundary, numBoundary, transparency,
                                                   brightness, contrast, fade));
  if (!applyTraits())
    return;
  const int policy = pHolder->params().m_colorPolicy;
  // The pixels are converted into data of the export's own, so the adjustments below leave the
  // caller's image alone. The threshold depends on whether the geometry is drawing a hatch.
  SX_PDF::PDFImageData data = dcImageToPdfImage(
      *pImage, policy, pdfGeometry().hatchDrawingMode() ? kRenderedMonochromeThreshold : kMonochromeThreshold);
  // Faded towards what the image lies on, as the colour policy shows it.
  SX_PDF::adjustImage(data, brightness, contrast, fade,
                      imageBackground(inkColor(), pHolder->params().m_background, policy));
  if (!transparency)
    data.alpha.clear();
  // The size is read now because data is moved away by whichever call ends this method. u and v
  // are the steps of one pixel: from origin (10, 10), with u (0.5, 0), v (0, 0.5) and 200 by 100
  // pixels, the far corner is (110, 60).
  const double w = data.width, h = data.height;
  std::vector<HxGePoint2d> clip = imageClipOutline(origin, u, v, w, h, boundary, numBoundary);
  if (m_hidingLines)
    return deferHiddenImage(origin, u, v, std::move(data), std::move(clip));
  noteExtent(origin.x, origin.y);
  noteExtent(origin.x + u.x * w + v.x * h, origin.y + u.y * w + v.y * h);
  pdfGeometry().rasterImage({origin.x, origin.y}, {u.x, u.y}, {v.x, v.y}, std::move(data), clip);
}

namespace {
// Whether the pixel-space points are the corners of an upright rectangle that holds every
// pixel of an image of that size: clipping to it cuts nothing.
bool holdsWholeImage(const std::vector<HxGePoint2d>& pixels, double columns, double rows)
{
  if (pixels.size() != 4)
    return false;
  double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
  for (const HxGePoint2d& p : pixels) {
    minX = std::min(minX, p.x), minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
  }
  // Exact comparison is right here, since the limits are copies of the points' own coordinates and
  // not computed values.
  const bool upright = std::all_of(pixels.begin(), pixels.end(), [&](const HxGePoint2d& p) {
    return (p.x == minX || p.x == maxX) && (p.y == minY || p.y == maxY);
  });
  // Pixel centres lie at whole numbers, so an image of 100 by 50 pixels spans -0.5 to 99.5 and
  // -0.5 to 49.5.
  return upright && minX <= -0.5 && minY <= -0.5 && maxX >= columns - 0.5 && maxY >= rows - 0.5;
}
} // namespace

// The colour the image is drawn in, which rasterImageDc passes on when it works out what to fade
// towards. An indexed colour needs the geometry's palette, so a missing geometry throws for that
// kind alone.
uint32_t PDF2dExportView::inkColor() const
{
  const HxCmEntityColor color = trueColor();
  if (color.colorMethod() != HxCmEntityColor::kByACI)
    return uint32_t(color.red()) | uint32_t(color.green()) << 8 | uint32_t(color.blue()) << 16;
  if (!m_pGeometry)
    throw HxError(kNullPtr);
  return m_pGeometry->paletteColor(color.colorIndex());
}

std::vector<HxGePoint2d> PDF2dExportView::imageClipOutline(const HxGePoint3d& origin, const HxGeVector3d& u,
                                                           const HxGeVector3d& v, double columns, double rows,
                                                           const HxGePoint2d* boundary, unsigned numBoundary)
{
  // Two points are opposite corners and are completed to a loop: (0, 0) and (9, 4) become (0, 0),
  // (0, 4), (9, 4), (9, 0). Without a boundary, or with a single point, the list stays empty and
  // so does the outline returned, the same answer as for a boundary that cuts nothing.
  std::vector<HxGePoint2d> pixels;
  if (boundary && numBoundary == 2)
    pixels = {boundary[0], {boundary[0].x, boundary[1].y}, boundary[1], {boundary[1].x, boundary[0].y}};
  else if (boundary && numBoundary >= 3)
    pixels.assign(boundary, boundary + numBoundary);
  if (holdsWholeImage(pixels, columns, rows))
    return {};
  // Each boundary point is a pixel's centre, half a pixel in from its corner.
  const HxGeMatrix2d toDevice =
      PDF2dExportGeometry::createImageClipTransform(int(rows), {origin.x, origin.y}, {u.x, u.y}, {v.x, v.y});
  std::vector<HxGePoint2d> outline;
  outline.reserve(pixels.size());
  // The half pixel moves from centre-based to corner-based coordinates, so a boundary at -0.5
  // lands on the image's edge at 0.
  for (const HxGePoint2d& p : pixels)
    outline.push_back(toDevice.transformPoint({p.x + 0.5, p.y + 0.5}));
  return outline;
}

} // namespace SX_PDF_2D_EXPORT
