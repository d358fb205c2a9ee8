#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "dbroot/HxDbBaseHatchPE.h"
#include "ge/HxGeEllipArc2d.h"
#include "ge/HxGeNurbCurve3d.h"
#include "export/Hx2dExportView.h"
#include "gi/HxGiDeviation.h"
#include "export/HyperlinkData.h"
#include "export/PDF2dExportGeometry.h"
#include "export/PdfExportMetafile.h"
#include "export/ShellAsImages.h"
#include "export/TextOnlyGeometry.h"
#include "export/ViewportClipper.h"
#include "gi/HxGiConveyorConnector.h"
#include "gi/HxGiPlotGenerator.h"
#include "gi/HxGiRasterImage.h"
#include "gi/HxGiShell.h"
#include "gi/HxGiGeometrySimplifier.h"
#include "gs/HxGsBaseContext.h"
#include "gs/HxGsBaseModel.h"
#include "gs/HxGsGeomPortion.h"
#include "pdftoolkit/PDFImage.h"

namespace SX_PDF_2D_EXPORT {

struct DeviceBox;
struct HiddenLineItem;
class PdfExportParamsHolder;
class PdfVectorizationCallback;

// A view of a PDF export device: its own vectorizer and sink. It places its field in the
// device's output rectangle and hands every primitive, in device units, to the device's
// geometry with the traits in force.

// A closed hatch loop in device units: a start point and steps, each a line or a cubic
// Bézier segment.
struct HatchPath
{
  struct Step
  {
    bool curve = false;
    HxGePoint2d control1, control2, end;
  };
  HxGePoint2d start;
  std::vector<Step> steps;
};

// The elliptic arc of a hatch boundary as a curve of the drawing's plane (z = 0); the
// caller owns the curve.
HxGeNurbCurve3d* ellipse2dtoNurbs3d(const HxGeEllipArc2d& arc);

// The traits a drawable's primitives are written with, as a cache pass records them.
struct PdfExportTraits
{
  HxCmEntityColor color;
  HxString layer;
  double lineWeight = 0.0;
  uint8_t transparency = 255;
  HxGiSubEntityTraits::FillType fillType = HxGiSubEntityTraits::kHxFillAlways;
  // Areas filled in the secondary colour (the draw flag alone; merging has its own record).
  bool secondaryFill = false;
  HxCmEntityColor secondaryColor;
  // The lineweight override in force when recorded.
  std::optional<HxGiLineweightOverride> lineweightOverride;

  bool operator==(const PdfExportTraits& other) const;
  bool operator!=(const PdfExportTraits& other) const { return !(*this == other); }
};

// The ways a line of text goes out.
enum class TextPiece
{
  kShapeText,
  kTrueTypeOutlines,
  kTrueTypeText
};

class PDF2dExportView : public Hx2dExportView, public HxGiGeometrySimplifier
{
public:
  PDF2dExportView();

  // The draw flag of geometry that covers what lies below instead of merging with it.
  static constexpr uint32_t kDrawNoColorMerge = 0x10000;

  // The device's geometry: written in display passes, the parameters' holder in all.
  void setGeometry(PDF2dExportGeometry* pGeometry)
  {
    m_pDeviceGeometry = m_pGeometry = pGeometry;
    Hx2dExportView::setGeometry(pGeometry);
  }
  PdfExportParamsHolder* paramsHolder() const { return m_pDeviceGeometry ? m_pDeviceGeometry->params() : nullptr; }

  // With the device's block cache on, a cache pass first records every drawable not
  // recorded yet into its own metafile (nothing reaches the page), then a display pass
  // plays the metafiles into the page; otherwise the drawables go to the page directly.
  // A hidden view, or one whose viewport is less than one device unit wide or high, is
  // not vectorized.
  void update() override;
  // With the device's block cache: drawables are recorded in a cache pass and played.
  bool useMetafileAsGeometry() const override;
  // The recording of one drawable's metafile in a cache pass, and its play in a display pass.
  using Hx2dExportView::beginMetafile;
  using Hx2dExportView::playMetafile;
  void beginMetafile(PdfExportMetafile* pMetafile);
  void endMetafileRecording();
  void playMetafile(const PdfExportMetafile* pMetafile);
  // The metafile a drawable was recorded into for this view (shared with the view's model);
  // null when it was not.
  std::unique_ptr<const PdfExportMetafile> cachedMetafile(const HxGiDrawable* pDrawable) const;
  // In a cache pass: whether a metafile is being recorded.
  bool isRecording() const { return m_decisions.isRecording(); }
  // Plays a node's cached metafile; one recorded on a frozen layer exported anyway goes
  // into that layer's frozen content. What the base returns.
  int playNestedMetafile(const HxGsGeomPortion* pPortion, HxGsBaseContext& context, HxGsEntityNode* pNode) override;

  // Decisions that act on the page in a display pass and are recorded in a cache pass.
  void setFillRule(PDF2dExportGeometry::PolygonFillRules rule) { m_decisions.setFillRule(rule); }
  void fillContour() { m_decisions.fillContour(); }
  void setDrawingContour(bool on) { m_decisions.setDrawingContour(on); }

  // The number of characters of the text as its database's text iterator yields them: each
  // control sequence one character, switches none.
  int calculateTextLen(const wchar_t* text, int length, bool raw, const HxGiTextStyle& style) const;
  // Switches the viewport clip of lines and filled faces on or off.
  void enableViewportClip(bool on);
  // The viewport's clip on the page: its outline when it is not a rectangle, then its
  // rectangle (m_clipRect), which grown by a device unit bounds lines and faces. A viewport
  // off the output or the printable area keeps a degenerate rectangle: nothing shows.
  void pushViewportClip();
  // The view's front and back clips as the viewport clipper's depth limits, in its output
  // coordinates; none in perspective, whose projection has already taken the depth.
  void setViewportDepthLimits();
  const HxGsDCRect& clipRect() const { return m_clipRect; }
  void popViewportClip();
  void setHiddenText(bool on) { m_decisions.setHiddenText(on); }
  // A line of text in one of its forms; the geometry forms start a new text box.
  void textPiece(TextPiece piece, const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                 const HxString& text, const HxGiTextStyle& style);
  // Widens the device box of the drawable being drawn by a device rectangle.
  void noteExtents(double minX, double minY, double maxX, double maxY);

  // Hyperlinks and notes, one of each per drawable (PDF2dExportViewLinks.cpp).
  // The drawable's exportable hyperlink; false, with `data` as it was, when it has none.
  bool getHyperlink(const HxGiDrawable* pDrawable, HyperlinkData& data) const;
  // A link over the page rectangle of the device box; one played from a metafile is not
  // tested against the viewport.
  void passHyperlinkToGeometry(const HyperlinkData& data, const HxGeExtents3d& extents, bool fromMetafile);
  void passHyperlinkToMetafiler(const HyperlinkData& data);
  // A note titled "Text" holding the words of text drawn as geometry.
  void passTextAnnotationToGeometry(const HxString& text, const HxString& layerName, const HxGeExtents3d& extents,
                                    bool fromMetafile);
  void passTextAnnotationToMetafiler(const HxString& layerName);
  // Adds the words of a text drawn as geometry to the drawable's note, when they are to
  // stay searchable and no hidden copy keeps them; a negative length: up to the first zero.
  void setAnnotationText(const wchar_t* text, int length, const HxGiTextStyle& style);
  // Brackets a drawable's device box: opened before it draws, closed (into the enclosing
  // drawable's) after; the box in hand is the innermost open one.
  void openDrawableBox();
  HxGeExtents3d closeDrawableBox();
  // Closes the box of a drawable whose drawing threw, in the recording as well.
  void abandonDrawableBox() noexcept;
  HxGeExtents3d drawableBox() const;

  // Played back from a metafile: the traits the following primitives were recorded with.
  void restoreTraits(const PdfExportTraits& traits);
  // Opens the frozen layer's content under the name, or closes it for an empty name.
  void processFrozenLayer(const HxString& name);
  // A drawable's line weight in device units. With the view's lineweight table or scale set
  // (a layout that prints lineweights at their size) the weight is in hundredths of a
  // millimetre and comes out in whole device units; without them the weight is in drawing
  // units and scales with the view.
  double lineweightToPixels(double weight) const override;
  // A line weight of the traits in device units, under the lineweight override in force.
  double traitsLineweightToPixels(double weight) const;
  // The weight lines are drawn with: the plot style's in a plot by style, else the traits'.
  double plottedLineweight() const { return plotsByStyle() ? effectivePlotStyle().lineweight() : lineWeight(); }
  // Whether the drawing context plots through a plot style table.
  bool plotsByStyle() const;
  // Sets the view's lineweight scale from the geometry's when the page fits the drawing and
  // the view has no lineweight table.
  void applyLineweightScale();
  // Hands the traits in force to the page (recorded in a cache pass, done when played).
  void exportTraits();
  // Played back from a metafile: the traits that follow are written without colour merging.
  void disableColorMerge() { m_bColorMergeDisabled = true; }
  PdfExportTraits currentTraits() const;
  // Shells drawn as pictures (PDF2dExportViewImages.cpp).
  // The device the view pictures shells with, from the bitmap module on first use; null
  // when that module cannot be loaded.
  HxGsBitmapDevice* getBitmapDevice();
  // The traits a pictured shell is drawn in: those in force, the colour as the
  // parameters' colour policy shows it.
  HxGiSubEntityTraitsData shellImageTraits() const;
  // To device units from the units of a played metafile.
  HxGeMatrix3d metafileToDeviceMatrix() const;
  // A page that embeds 3D content keeps the render mode the view was given; otherwise as
  // any export view. HxError 417 without parameters.
  void adjustRenderMode() override;
  // Whether device extents lie wholly outside the output rectangle.
  bool isFullyClipped(const HxGeExtents3d& extents) const;
  // The pictures of a hatch shell with what they show: none for a shell without area or
  // one that cannot be pictured.
  void hatchShellImages(bool fromMetafile, const HxGeExtents3d& extents, const HxGiShell& shell,
                        std::vector<ImageData>& images);
  // Places the pictures on the page as they are (a display pass) or records them, framed
  // by the switch to hatch drawing and, when it differs, the bitmap resolution.
  void drawImages(const ImageData* pImages, unsigned count);
  // Records the shell, as the output hands it on, to be pictured when the record first plays.
  void saveHatchToMetafiler(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                            const HxGiEdgeData* pEdgeData, const HxGiFaceData* pFaceData,
                            const HxGiVertexData* pVertexData);
  // Played back: whether the following images are a hatch's, and the colour-image
  // resolution they are written at.
  void setHatchDrawingMode(const bool& on);
  void setColorImagesDPI(const uint16_t& dpi);
  // An image in device units, placed by the lower-left corner of its bottom row, in the
  // traits in force; recorded in a cache pass.
  void rasterImageDc(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                     const HxGiRasterImage* pImage, const HxGePoint2d* boundary, unsigned numBoundary,
                     bool transparency, double brightness, double contrast, double fade);
  // The colour drawing is done in, as an RGB word (red in the low byte): the true colour, or
  // the palette's entry of a colour index.
  uint32_t inkColor() const;
  // An image's clip boundary (pixel units; two points stand for the rectangle between them)
  // as an outline in device units, for an image of `columns` by `rows` pixels placed by
  // origin, u and v; none when the boundary cuts nothing off the image.
  static std::vector<HxGePoint2d> imageClipOutline(const HxGePoint3d& origin, const HxGeVector3d& u,
                                                   const HxGeVector3d& v, double columns, double rows,
                                                   const HxGePoint2d* boundary, unsigned numBoundary);
  // An OLE item drawn now: its picture placed on the page.
  void drawOwnerDrawDc(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                       const HxGiSelfGdiDrawable* pDrawable, bool dcAligned, bool allowClipping);
  // The picture of an OLE item over the device box of its parallelogram, no finer than the
  // image resolution; true when the record holds a picture.
  bool getOwnerDrawDcAsImage(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                             const HxGiSelfGdiDrawable* pDrawable, bool dcAligned, bool allowClipping,
                             ImageData& image);
  // Hands the picture to the output's destination.
  void placeOwnerDrawImage(const ImageData& image);

  void beginViewVectorization() override;
  // Hidden lines are removed in a display pass only.
  void loadViewport() override;
  // Every drawable goes through the dispatch (PDF2dExportViewDispatch.cpp).
  void draw(const HxGiDrawable* pDrawable) override;
  // A block reference on a frozen layer exported anyway goes into the layer's frozen
  // content; drawables the caller's 3D context takes go to embedded 3D content, not to the
  // page; hatches go out as the parameters' hatch modes say. False when nothing was drawn.
  bool doDraw(uint32_t drawableFlags, const HxGiDrawable* pDrawable);
  // Bit of the drawable flags: the drawable places a block.
  static constexpr uint32_t kDrawableIsBlockReference = 0x4;
  static uint32_t drawableFlags(const HxGiDrawable* pDrawable);
  bool isBlockRef(uint32_t drawableFlags, const HxGiDrawable* pDrawable) const;
  // The view's deviation and linetypes, each noted among what the drawable in hand
  // depends on (64 circles, 128 curves and boundaries, 1024 the rest; 0x8000 linetypes).
  using HxGiGeometrySimplifier::deviation;
  double deviation(HxGiDeviationType type, const HxGePoint3d& at) const override;
  uint32_t linetypeGenerationCriteria() const override;
  // Recorded into a metafile, a curve stays a curve, and one that cannot be drawn is left
  // out rather than ending the recording.
  void nurbs(const HxGeNurbCurve3d& curve) override;
  // With the block cache, the views of the device but this one are hidden while the
  // device records this view's metafiles (no page content), then the base measures.
  bool viewExtents(HxGeBoundBlock3d& extents) const override;
  // The shells of a hatch drawn as paths or as an image take those routes; every other
  // shell is plain geometry.
  void shell(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList,
             const HxGiEdgeData* pEdgeData, const HxGiFaceData* pFaceData, const HxGiVertexData* pVertexData) override;
  // The view's frame: right, up and towards the viewer, as matrix columns.
  HxGeMatrix3d viewAxes() const;
  void endViewVectorization() override;

  // World to device: the view's target at the centre of the output rectangle, its field
  // fitted inside.
  HxGeMatrix3d objectToDeviceMatrix() const;
  // The deviation of that kind at a point (PDF2dExportViewFrame.cpp): finer the more device
  // units a drawing unit spans there, nearer the eye in perspective; none at all (1e100)
  // for a viewport without area.
  double calcScaledDeviation(HxGiDeviationType type, const HxGePoint3d& point) const;
  // The five deviations of the viewport, by kind, at the origin: what the page geometry and
  // the viewport clipper break curves down with.
  std::vector<double> scaledDeviations() const;
  // The view's plot generator, made on first use (PDF2dExportViewPlot.cpp). While the
  // drawing context plots, it stands between the projector and the page in a display pass,
  // and arcs go through it.
  HxGiPlotGenerator& plotGenerator();
  // In a view exporting only its searchable text: puts a text-only geometry behind the
  // plot generator, or takes it away.
  void switchTextOnlyGeomForDisplay(bool on);

  // An OLE item goes out as its preview picture, at most as fine as the export's image
  // resolution; other self-drawn content draws itself as the base export view lets it.
  void ownerDrawDc(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                   const HxGiSelfGdiDrawable* pDrawable, bool dcAligned, bool allowClipping) override;
  // The pixel size of an item image for a device rectangle, capped in pixel count;
  // false when it cannot be expressed.
  static bool ownerDrawPixelSize(double deviceWidth, double deviceHeight, double geomDPI, double imageDPI,
                                 int64_t& width, int64_t& height);

  void polylineOut(int count, const HxGePoint3d* points) override;
  void shellProc(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                 const HxGiEdgeData* pEdgeData, const HxGiFaceData* pFaceData,
                 const HxGiVertexData* pVertexData) override;
  void nurbsProc(const HxGeNurbCurve3d& curve) override;
  void ellipArcProc(const HxGePoint3d& center, const HxGeVector3d& majorAxis, const HxGeVector3d& minorAxis,
                    double startAngle, double endAngle) override;
  void textProc(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                const HxString& text, const HxGiTextStyle& style) override;
  void rasterImageProc(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                       const HxGiRasterImage* pImage, const HxGePoint2d* boundary, unsigned numBoundary,
                       bool transparency, double brightness, double contrast, double fade) override;

protected:
  // A clone is a view of the same device that draws into its geometry.
  HxGsViewImplPtr newVectorizerView() override;

private:
  // The page of an exported layout, or -1.
  int linkedPage(const HxString& fileName, const HxString& layout) const;
  // The drawable's drawing with its link and note, both under the layer named (empty: the
  // layer in force).
  bool doDrawImp(uint32_t drawableFlags, const HxGiDrawable* pDrawable, const HxString& layerName);

  PDF2dExportGeometry& pdfGeometry();
  // A view in hidden-line mode, on a device that removes hidden lines, writes only the parts
  // of its lines that no face covers: lines and faces are collected during the pass and
  // written at its end.
  bool removesHiddenLines() const;
  // A polyline into the conveyor: cut to the viewport, then collected in a hidden-line
  // pass with the traits it was drawn with, else written.
  void passPolyline(int count, const HxGePoint3d* points);
  // Widens the drawable's box by a collected polyline as the viewport cuts it.
  void noteCutExtents(int count, const HxGePoint3d* points);
  void writeVisibleLines();
  // In a hidden-line pass text and images wait for every face (PDF2dExportViewHiddenItems.cpp).
  void deferHiddenText(TextPiece piece, const HxGePoint3d& position, const HxGeVector3d& direction,
                       const HxGeVector3d& up, const HxString& text, const HxGiTextStyle& style);
  void deferHiddenImage(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                        SX_PDF::PDFImageData image, std::vector<HxGePoint2d> clip);
  // Writes them without what nearer faces cover; one wholly covered is left out.
  void writeHiddenLineItems();
  // A polyline in device units with the traits in force.
  void writePolyline(int count, const HxGePoint3d* points);
  // Hands a drawable that the caller's context picks, and that has extents, to the 3D
  // service; true when it went there (whatever the service made of it), so that it is not
  // drawn on the page.
  bool processPRC(const HxGiDrawable* pDrawable);
  // Opens (begin) or closes the frozen content of a frozen layer exported anyway, named with
  // "||frozen" after the layer's name; false, doing nothing, for any other layer.
  bool processLayerFromMf(const HxString& layerName, bool begin);
  // A frozen layer that the parameters export anyway (layers and off layers on).
  bool isExportedFrozenLayer(const HxString& layerName) const;
  // TrueType text as filled glyph outlines.
  void trueTypeOutlines(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                        const HxString& text, const HxGiTextStyle& style);
  // TrueType text in a Type 0 font; invisible while the geometry's hidden-text switch is on.
  void trueTypeText(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                    const HxString& text, const HxGiTextStyle& style);
  // Stroke-font text: as Type 3 text in runs of one font each (invisible while the
  // hidden-text switch is on), or as its strokes.
  void shapeText(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                 const HxString& text, const HxGiTextStyle& style);
  void shapeStrokes(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                    const HxString& text, const HxGiTextStyle& style);
  // A text in its form, and its invisible copy when it is drawn as geometry, is to stay
  // searchable and the device writes such copies.
  void doDrawText(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                  const HxString& text, const HxGiTextStyle& style, bool asGeometry);
  // A text through the geometry's text rules, drawn as geometry by this view when they say so.
  void geometryText(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                    const HxString& text, const HxGiTextStyle& style);
  // Widens the text box (and the link area) by a text's base line and height.
  void noteTextBox(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                   const HxString& text, const HxGiTextStyle& style);
  // Hands the traits in force to the geometry. False,
  // with nothing handed over, when the traits draw nothing at all.
  bool applyTraits();
  // With transparency exported, opaque drawing merges its colour with what lies below
  // (darken) unless its draw flags turn merging off.
  void applyBlending(PDF2dExportGeometry& g);
  // In a cache pass: records the traits in force when they differ from the last recorded.
  void recordTraits();
  // In a cache pass: hands the record to the metafile being recorded, after the traits.
  void record(std::unique_ptr<PdfExportMetafile::Record> record);
  void cachePass();
  void displayPass();
  // The set-up of a display pass: traits, deviations, line ends, the page's scale and the
  // viewport's clip.
  void beginDisplayPass(PDF2dExportGeometry& g);
  void noteExtent(double x, double y);
  void shadeFaces(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                  const HxCmEntityColor* colors);
  // The host's callback of the export, or null.
  PdfVectorizationCallback* vectorizationCallback() const;
  // Whether the parameters ask for text of that style to stay searchable.
  bool isSearchableText(const HxGiTextStyle& style) const;
  // What the viewport cuts of a text's box.
  uint32_t textClipStatus(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                          const HxString& text, const HxGiTextStyle& style) const;

  bool drawHatch(uint32_t drawableFlags, const HxGiDrawable* pDrawable, const HxDbBaseHatchPE& hatch);
  // A solid or gradient hatch: drawn as its shell, as paths or as an image.
  bool drawSolidHatch(uint32_t drawableFlags, const HxGiDrawable* pDrawable, const HxDbBaseHatchPE& hatch);
  // Clip status bits of device extents against the output rectangle.
  static constexpr unsigned kPartiallyClipped = 0x08, kFullyClipped = 0x10;
  unsigned clipStatus(const HxGeExtents3d& extents) const;
  // A hatch shell of the path route, given the conveyor's clip status of its device extents:
  // its loops as paths, when nothing or only the viewport's clip cuts it; false when the
  // shell is to be drawn as it is.
  bool processSolidShell(const HxGeExtents3d& extents, unsigned clipStatus);
  // The hatch's loops as one path filled once; false when its loops cannot be read or
  // written.
  bool drawHatchAsPaths();
  // The shell, within the device extents, as pictures with a transparent background
  // (recorded as the shell in a cache pass); false when it cannot be pictured (it then goes
  // out as vectors).
  bool drawHatchAsBitmap(const HxGeExtents3d& extents, unsigned clipStatus, int numVertices,
                         const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                         const HxGiEdgeData* pEdgeData, const HxGiFaceData* pFaceData,
                         const HxGiVertexData* pVertexData);
  // Writes the loops of a hatch as one path filled once.
  void writeHatchPaths(const std::vector<HatchPath>& loops);
  // One hatch loop in device units, arcs kept as curves; no steps when it is not drawn.
  HatchPath hatchLoopPath(int loop, int style) const;

  // The device's geometry, and the same while a display pass writes into it.
  PDF2dExportGeometry* m_pDeviceGeometry = nullptr;
  PDF2dExportGeometry* m_pGeometry = nullptr;
  // The next traits written overlap what lies below without darkening it.
  bool m_bColorMergeDisabled = false;
  // Whether played-back traits pushed the lineweight override they were recorded under.
  bool m_bRestoredLineweightOverride = false;
  bool m_bClipRegionPushed = false;
  bool m_bClipRectPushed = false;
  // The viewport's clip rectangle on the device: its viewport within the output and the
  // page's printable area, snapped outward to whole PDF points.
  HxGsDCRect m_clipRect;
  // Cuts lines and filled faces to the viewport, grown by a device unit, in a display pass.
  ViewportClipper m_viewportClipper;
  PdfExportDecisions m_decisions;
  // What cache passes recorded, a node per drawable; the view's vectorizer holds it.
  HxGsBaseModel m_gsModel;
  // While a cache pass records a root drawable: that drawable and the portion it goes into.
  const HxGiDrawable* m_pRecordingRoot = nullptr;
  HxGsGeomPortion* m_pRecordingPortion = nullptr;
  std::optional<PdfExportTraits> m_recordedTraits;
  // The hatch being drawn as paths and its extension; set only while it is drawn.
  const HxGiDrawable* m_pHatchShell = nullptr;
  const HxDbBaseHatchPE* m_pHatchPE = nullptr;
  // The shells that follow belong to a hatch drawn as paths or as an image.
  bool m_bSolidShellDrawing = false;
  // The hatch drawn as paths crosses the viewport clip: the clip is off while it is drawn.
  bool m_bHatchDrawing = false;
  // The device shells are pictured with, and the last metafile-to-device matrix.
  HxSmartPtr<HxGsBitmapDevice> m_pBitmapDevice;
  mutable HxGeMatrix3d m_metafileToDevice;
  // The drawable in hand went to embedded 3D content.
  bool m_bDrawnAsPrc = false;
  // The hyperlink of the drawable in hand (not owned), and the words of its note.
  const HyperlinkData* m_pPendingHyperlink = nullptr;
  HxString m_pendingAnnotation;
  // The device boxes of the drawables being drawn, innermost last.
  std::vector<HxGeExtents3d> m_drawableBoxes;
  std::vector<HxGePoint2d> m_points2d;
  // Set for a display pass of a hidden-line view: what it collects and the traits of each
  // polyline collected.
  bool m_hidingLines = false;
  std::vector<PdfExportTraits> m_hiddenLineTraits;
  std::vector<std::shared_ptr<HiddenLineItem>> m_hiddenLineItems;
  // The end of the conveyor: polylines reach the page with the traits they were drawn with.
  class LineSink : public HxGiConveyorGeometry
  {
  public:
    explicit LineSink(PDF2dExportView& view) : m_view(view) {}
    void polylineProc(int numPoints, const HxGePoint3d* vertexList, const HxGeVector3d*, const HxGeVector3d*,
                      int64_t baseSubEntMarker) override;
    void polygonProc(int, const HxGePoint3d*, const HxGeVector3d*, const HxGeVector3d*) override {}
    void polypointProc(int, const HxGePoint3d*, const HxCmEntityColor*, const HxCmTransparency*, const HxGeVector3d*,
                       const HxGeVector3d*, const int64_t*, int) override
    {}

  private:
    PDF2dExportView& m_view;
  };
  LineSink m_lineSink{*this};
  void linkPlotGenerator();
  void unlinkPlotGenerator();
  HxGiPlotGeneratorPtr m_pPlotGenerator;
  // Set while the plot generator is linked in.
  bool m_bPlotting = false;
  HxGiConveyorConnectorPtr m_textOnlyConnector;
  std::unique_ptr<TextOnlyGeometry> m_pTextOnlyGeometry;
  bool m_bTextOnlyGeometryOn = false;
};

// For every model of the view that keeps the view's properties, drops what the view cached
// there when its camera, field, place on the device or render mode changed since: the
// metafiles hold page content in device units. Views that cache nothing are left alone.
void invalidateViewModelChanges(HxGsViewImpl& view);

} // namespace SX_PDF_2D_EXPORT
