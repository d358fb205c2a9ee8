#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <vector>

#include "export/Hx2dExportGeometry.h"
#include "export/Hx2dFont.h"
#include "export/PDF2PRCExportParams.h"
#include "export/PdfExportParamsHolderPointer.h"
#include "ge/HxGeMatrix2d.h"
#include "ge/HxGeExtents2d.h"
#include "ge/HxGeExtents3d.h"
#include "ge/HxGeNurbCurve2d.h"
#include "ge/HxGePoint2d.h"
#include "ge/HxGePoint3d.h"
#include "gi/HxCmEntityColor.h"
#include "gi/HxGiGeometry.h"
#include "gi/HxGiPlotGenerator.h"
#include "gs/HxGsDCRect.h"
#include "kit/HxString.h"
#include "pdftoolkit/PDFAnnotationDictionaries.h"
#include "pdftoolkit/PDFContentStream.h"
#include "pdftoolkit/PDFDocumentDictionaries.h"
#include "pdftoolkit/PDFImage.h"
#include "pdftoolkit/PDFTrueTypeFonts.h"

class HxGiDrawable;
class HxGsBaseVectorizeDevice;

namespace SX_PDF_2D_EXPORT {

class PdfExportParamsHolder;

// A link address as it is written: every character beyond ASCII as the percent-escaped
// bytes of its UTF-8 form; empty when a character has no such form.
std::string escapeLinkAddress(const HxString& address);

struct PDFDevicePoint
{
  double x = 0.0;
  double y = 0.0;
  bool operator==(const PDFDevicePoint& other) const { return x == other.x && y == other.y; }
  bool operator!=(const PDFDevicePoint& other) const { return !(*this == other); }
};

// An elliptic arc in device units: centre, the two axes (unit vectors), radii and angles.
struct PDFDeviceArc
{
  HxGePoint2d center;
  HxGeVector2d majorAxis{1.0, 0.0};
  HxGeVector2d minorAxis{0.0, 1.0};
  double majorRadius = 0.0;
  double minorRadius = 0.0;
  double startAngle = 0.0;
  double endAngle = 0.0;
  bool isClosed() const;
  HxGePoint2d pointAt(double angle) const;
};

// Where a page's views are vectorized to: device-unit primitives become PDF path operators
// on the page's content, and each state operator is written only when its value changes.
// Short polyline pieces that continue each other are merged into one path.
class PDF2dExportGeometry : public Hx2dExportGeometry, public HxGiPlotGenerator::EllipseOut
{
public:
  // The deviation of every kind, in device units, before a view gives its own.
  static constexpr double kDefaultDeviation = 0.5;
  enum ModifiedTraits : uint32_t
  {
    kColorModified = 0x01,
    kColorIndexModified = 0x02,
    kLayerModified = 0x04,
    kLineCapModified = 0x08,
    kLineJoinModified = 0x10,
    kLineWeightModified = 0x20,
  };
  enum PolygonFillRules : uint32_t
  {
    kFillNonZero = 0,
    kFillEvenOdd = 1,
    kNoFill = 2,
    kFillStroke = 4,
    // Filled by the non-zero rule and outlined, as simulated bold glyphs are.
    kFillNonZeroStroke = 5
  };
  enum ContourState : uint32_t
  {
    kNoContour = 0,
    kInsideContour = 1,
    kContourStarted = 2
  };
  // Drawing flag of a polygon filled with the secondary colour and outlined.
  static constexpr uint32_t kSecondaryColorFill = 0x8000;

  // The device whose logical palette gives the colours of palette indices; a geometry
  // without one has no palette.
  explicit PDF2dExportGeometry(const HxGsBaseVectorizeDevice* pDevice = nullptr);
  ~PDF2dExportGeometry() override = default;

  // The page draws curves, circles, ellipses and Unicode text itself, and outlines no
  // filled polygon: every device-type bit.
  uint32_t getDeviceType() const override { return 63; }

  // Takes the holder; a null one is taken too, and reported with HxError 417.
  void setParams(PdfExportParamsHolder* pHolder)
  {
    m_pParamsHolder = pHolder;
    if (!pHolder)
      throw HxError(kNullPtr);
  }
  PdfExportParamsHolder* params() const { return m_pParamsHolder.get(); }
  // Where the operators go; null (or recording off) discards them.
  void setContent(SX_PDF::PDFIContentCommands* pContent) { m_pContent = pContent; }
  // Content reaches the stream only while recording is on; switching it off may also drop
  // the resources of the content it went to.
  void enableRecording(bool on, bool drop = false);
  bool recordingEnabled() const { return m_recording; }
  // The resource dictionary of the content (shadings, layers); null: the page tree's.
  void setResources(const SX_PDF::PDFObject& resources) { m_resources = resources; }

  void setPaperBox(const HxGsDCRect& box) { m_paperBox = box; }
  // The bracket of one update pass: an open layer is closed at either end, and a page
  // whose background (red in the low byte) is not white is filled with it first.
  void beginOutput(uint32_t background);
  void endOutput();
  const HxGsDCRect& paperBox() const { return m_paperBox; }
  void setLineweightScale(double scale) { m_lineweightScale = scale; }
  double lineweightScale() const { return m_lineweightScale; }

  // Pending values; each closes the open polyline first. Colours (red in the low byte) and
  // palette indices are shown under the parameters' colour policy. An index beyond the
  // device's palette throws HxError_InvalidIndex.
  void set_Color(uint32_t color);
  void set_ColorIndex(uint16_t index);
  void set_Layer(const HxString& layer);
  void set_LineWeight(double weight);
  void setCapJoin(SX_PDF::PDFLineCap cap, SX_PDF::PDFLineJoin join);
  void setFillRule(PolygonFillRules rule) { m_fillRule = rule; }
  // The colour a polygon drawn with the secondary-fill flag is filled with; no trait is
  // marked, the fill writes it when it comes.
  void set_SecondaryColor(uint32_t color);
  void set_SecondaryColorIndex(uint16_t index);
  uint32_t secondaryColor() const { return m_secondaryColor; }
  uint16_t secondaryColorIndex() const { return m_secondaryColorIndex; }
  void setDrawFlags(uint32_t flags) { m_drawFlags = flags; }
  void setContourState(ContourState state) { m_contourState = state; }
  // A contour collects the paths that follow, drawn without line weight, into one path
  // filled by the fill rule when it ends; the line weight in force before comes back then.
  void startDrawingContour();
  bool isDrawingContour() const { return m_contourState != kNoContour; }
  void endDrawingContour();
  // While on, text is written invisible: there to be found and copied, not seen.
  void setHiddenText(bool on) { m_hiddenText = on; }
  bool hiddenText() const { return m_hiddenText; }
  // While on, images are written as they come, not brought to the image resolutions:
  // pictures the export renders itself already have the resolution they are meant to.
  void setHatchDrawingMode(bool on) { m_bHatchDrawingMode = on; }
  bool hatchDrawingMode() const { return m_bHatchDrawingMode; }
  // The resolution colour images are brought to: the parameters' unless set.
  void setColorImagesDPI(uint16_t dpi) { m_colorImagesDPI = dpi; }
  uint16_t colorImagesDPI() const;
  double pendingLineWeight() const { return m_lineWeight; }
  // The device's palette entry of an index (red in the low byte); HxError_InvalidIndex
  // beyond the palette.
  uint32_t paletteColor(uint16_t index) const;
  // Whether a palette colour was selected since the parameters were given.
  bool usedIndexedColors() const { return m_indexedSpaceUsed; }

  void traitsChanged(uint32_t bits);
  void processModifiedTraits();
  void resetTraits();
  void GraphStateChanged();
  void StartOptimizator();
  void StopOptimizator();

  void saveGraphState(const PDFDevicePoint& point);
  void saveLastPoint(const PDFDevicePoint& point);
  bool needNewPolyline() const { return !m_polylineOpen; }
  bool isDublicatedSegment(const PDFDevicePoint& point) const { return point == m_lastPoint; }
  void ContinuePolyline(const PDFDevicePoint& point);
  void StartNewPolyline(const PDFDevicePoint& point);
  void ClosePolyline() { GraphStateChanged(); }

  void dc_polyline(unsigned count, const HxGePoint2d* points) override;
  void dc_polygon(unsigned count, const HxGePoint2d* points) override;
  virtual void dc_lineWeight(double weight);
  void dc_color(uint32_t trueColor) override;
  virtual void dc_color(uint16_t index);
  void dc_pushClip(int contourCount, const int* pointCounts, const std::vector<HxGsDCPoint>& points) override;
  void dc_popClip() override;
  virtual void dc_circle(const PDFDeviceArc& arc) { dc_ellipse(arc); }
  virtual void dc_ellipse(const PDFDeviceArc& arc);
  // An arc of the 2D export in device units, drawn as the page's arc.
  void dc_circle(const HxGeEllipArc3d& arc) override { dc_circle(deviceArc(arc)); }
  void dc_ellipse(const HxGeEllipArc3d& arc) override { dc_ellipse(deviceArc(arc)); }
  static PDFDeviceArc deviceArc(const HxGeEllipArc3d& arc);
  // A plotted arc (PDF2dExportGeometryPlot.cpp): stroked with butt ends and round joins at
  // its width, then the drawing context's ends and joins and the line weight come back.
  // False, nothing drawn, for an arc without a radius or a plane.
  using Hx2dExportGeometry::ellipArcProc;
  bool ellipArcProc(const HxGeEllipArc3d& arc, double width);
  void plotGeneratorEllipseOut(const HxGeEllipArc3d& arc, double width) override { ellipArcProc(arc, width); }
  void dc_gouraud_polytriangle(const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                               const HxCmEntityColor* vertexColors) override;
  void dc_fill();
  // A cubic Bézier segment from the current point of the open contour; nothing outside one.
  void dc_contourCurve(const HxGePoint2d& control1, const HxGePoint2d& control2, const HxGePoint2d& end);
  // Text (PDF2dExportGeometryText.cpp). u and v are a text's base and up directions, as long
  // as one text height (u stretched by the width factor); the dc_ text outputs take them per
  // unit of text height and the style's height as the font size.
  // Draws a text as geometry (glyph outlines or strokes): text the parameters do not keep
  // as text, and text whose text output failed.
  using TextAsGeometry = std::function<void(const HxGePoint3d& position, const HxGeVector3d& direction,
                                            const HxGeVector3d& up, const HxString& text, const HxGiTextStyle& style)>;
  void setTextAsGeometry(TextAsGeometry draw) { m_textAsGeometry = std::move(draw); }
  // A text as PDF text or as geometry, as the parameters and the style's font say.
  void textProc(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                const HxString& text, const HxGiTextStyle& style) override;
  // TrueType text in the style's Type 0 font, its characters reported to the font optimizer.
  void setText(const HxGePoint3d& position, const HxGeVector3d& u, const HxGeVector3d& v, const HxString& text,
               bool raw, const HxGiTextStyle& style, bool flag, const Hx2dFont* pFont,
               const std::vector<uint16_t>* pCodes) override;
  // Stroke-font text as runs of Type 3 text, one run per font.
  void shxText(const HxGePoint3d& position, const HxGeVector3d& u, const HxGeVector3d& v, const HxString& text,
               bool raw, const HxGiTextStyle& style, const HxGeVector3d* pExtrusion) override;
  void setSHXText(const HxGePoint3d& position, const HxGeVector3d& u, const HxGeVector3d& v, bool raw,
                  const HxGiTextStyle& style, const std::vector<uint16_t>& text, const std::vector<bool>& bigFont,
                  const std::vector<HxGePoint2d>& positions);
  // Where a shown text's underline and overline pieces go: drawn, unless the text is an
  // invisible copy.
  TextLineOutput shownTextLine();
  // The resource name of the style's Type 0 font (made on first use), or of its simple
  // TrueType font when no Type 0 font can be made of it (a symbol font); empty when the
  // style's file is no TrueType font.
  std::string dc_truetype_font(const HxGiTextStyle& style, std::shared_ptr<SX_PDF::PDFTrueTypeFontBase>& font);
  // TrueType text of two-byte codes (one byte for a simple font). When the style's font
  // names glyphs, its characters (as the drawing's text iterator yields them) become the
  // codes of their glyphs in the font's map, and the font's simulations hold: simulated bold
  // strokes the outlines as well; italic leans the up axis by a third of the base direction.
  // A stretched text spaces its characters by the font's width metric.
  void dc_drawunicodetext(const std::string& fontName, const HxGePoint2d& position, const HxGeVector2d& u,
                          const HxGeVector2d& v, std::vector<uint16_t>* pCodes, const HxGiTextStyle& style, bool raw);
  // The codes of the glyphs of a text's characters in a Type 0 font: for each, the first
  // code its CIDToGIDMap gives that glyph (none for a glyph the map lacks).
  // PdfException kKeyNotFound for a font without a map.
  std::vector<uint16_t> cidsOfGlyphs(const std::vector<uint16_t>& codes, bool raw, const HxGiTextStyle& style,
                                     const SX_PDF::PDFObject& font);
  // Type 3 text: `codes` holds four bytes per character (the escape "\\ooo" of its code);
  // a stretched text with one advance per character places each character by it.
  void dc_drawtext(const std::string& fontName, const HxGePoint2d& position, const HxGeVector2d& u,
                   const HxGeVector2d& v, const char* codes, int length, const HxGiTextStyle& style,
                   const std::vector<double>& advances);
  // An image placed by the lower-left corner of its bottom row and the steps of one pixel
  // along a row (u) and up a column (v). An axis-aligned image loses the pixels outside
  // the viewport box first; one wholly outside writes nothing.
  // A turned image with square pixels loses them the same way, by way of an axis-aligned
  // copy, when that copy is no larger.
  // Pictures the export renders at their own resolution (rendered viewports) come here
  // and go out as given.
  // A clip outline (device units, three points or more) keeps the image inside it.
  // The placement's entries are written as whole device units.
  void dc_raster_image(HxGePoint2d origin, HxGeVector2d u, HxGeVector2d v, SX_PDF::PDFImageData image,
                       const std::vector<HxGePoint2d>& clip = {});
  // Puts the page's scaling from device units to points in front of the current page's
  // content, once.
  void dc_mx();
  // The unit square onto an image of that many pixels placed so: what its "cm" writes.
  static HxGeMatrix2d createImageTransform(int width, int height, const HxGePoint2d& origin, const HxGeVector2d& u,
                                           const HxGeVector2d& v)
  {
    return HxGeMatrix2d::coordSystem(origin, u * double(width), v * double(height));
  }
  // Pixel space of an image of that many rows placed so, rows counted downwards from the
  // top row, onto device space: how clip boundaries given in pixels reach the page.
  static HxGeMatrix2d createImageClipTransform(int height, const HxGePoint2d& origin, const HxGeVector2d& u,
                                               const HxGeVector2d& v)
  {
    return HxGeMatrix2d::coordSystem(origin + v * double(height), u, v * -1.0);
  }
  // An image of the drawing: brought to the image resolutions first, unless a hatch's
  // pictures are being drawn, then written as dc_raster_image writes it.
  void rasterImage(HxGePoint2d origin, HxGeVector2d u, HxGeVector2d v, SX_PDF::PDFImageData image,
                   const std::vector<HxGePoint2d>& clip = {});
  // With the parameters' switch for true-colour pictures, a picture of three components
  // loses its background: the pixels of that colour become see-through.
  bool transformImage(const SX_PDF::PDFImageData& source, SX_PDF::PDFImageData& result,
                      uint32_t background) const override;
  static void makeBgTransparent(SX_PDF::PDFImageData& image, uint32_t background);
  // The current viewport's box, in device units: images are cropped to it. A view sets it
  // while it draws and empties it at its end (a box with its minimum above its maximum).
  void setViewportBox(double minX, double minY, double maxX, double maxY);
  void clearViewportBox() { setViewportBox(1e20, 1e20, -1e20, -1e20); }
  // The box of the layout's clip outline: what an image drawn outside any viewport is cropped
  // to. An empty box crops nothing.
  void setLayoutClipBox(double minX, double minY, double maxX, double maxY);
  // Whether every image is cropped, whatever the parameters say: until a view begins.
  void setAlwaysCrop(bool always) { m_alwaysCrop = always; }
  void dc_nurb(const HxGeNurbCurve2d& curve);

  enum BlendMode : uint32_t
  {
    kBlendReset = 0,
    kBlendDarken = 1,
    kBlendDarkenWithOpacity = 2,
    kBlendOpacity = 4
  };
  // Selects the named graphic state of the blend mode and opacity for what follows;
  // `transparency` is the opacity as a byte, naming the state of mode 4.
  void dc_transparency(double opacity, uint8_t transparency, BlendMode mode);
  // A link address as written: a path starting with "/" becomes a file address.
  static std::string encodeFileURL(const std::string& url);
  // A link over the device box: to the address, or, to a layout, to its page (the page
  // index, or the layout's place among the exported ones when that is -1). Nothing for a
  // box without area or an address that cannot be written.
  void dc_hyperlink(const HxGeExtents2d& extents, const HxString& target, const HxString& layer, bool toLayout,
                    int pageIndex);
  // A note titled `title` over the box.
  void dc_textAnnot(const HxGeExtents2d& extents, const HxString& title, const HxString& text, const HxString& layer);
  // Ties an annotation to the optional content of the layer when layers are exported; the
  // first of a view's output also brings its companion (addLayerCompanion). False when it
  // cannot be tied: the callers keep the annotation, which then shows on every layer.
  bool applyLayerToAnnotation(const HxString& layer,
                              const SX_PDF::PDFSmartPtr<SX_PDF::PDFAnnotationDictionary>& annotation);
  // A blank square over the annotation's rectangle on a locked group named by a new GUID,
  // appended to the page's annotations; false without a page, a rectangle or a GUID.
  bool addLayerCompanion(const SX_PDF::PDFSmartPtr<SX_PDF::PDFAnnotationDictionary>& annotation);

  // The view whose camera frames a viewport index of embedded 3D content, and the box of
  // its drawables in the view's frame.
  struct ViewExtents
  {
    int32_t m_viewIndex = 0;
    HxGeExtents3d m_extents;
  };
  // The drawables of one viewport index: the service's context beside their extents.
  struct PrcViewport
  {
    HxRxObjectPtr context;
    ViewExtents view;
  };
  // Sends a drawable to the 3D service under the record's viewport index, widening that
  // index's extents; views vectorizing on several threads may call it at once.
  uint32_t dc_prc(const ::HxGiDrawable* pDrawable, const PDF2PRCExportParams& params, const HxGeExtents3d& extents);
  // Embeds PRC bytes as a 3D annotation over the page box (points) of the current page: its
  // default view has the camera frame of the axes, placed by transform when one is given,
  // then moved to origin, orbits at orbitDistance and scales by orthoScale. No bytes or no
  // current page add nothing: there is no 3D content to show, which is no failure.
  uint32_t dc_prc(const std::string& prc, const HxGeExtents2d& extents, const HxGeVector3d& origin,
                  const HxGeVector3d& xAxis, const HxGeVector3d& yAxis, const HxGeVector3d& zAxis, double orbitDistance,
                  double orthoScale, const HxGeMatrix3d* transform);
  std::map<uint32_t, PrcViewport> prcViewports() const;
  void clearPrcViewports();

  // A colour as the parameters' colour policy shows it (packed, red in the low byte).
  uint32_t applyColorPolicy(uint32_t color) const;
  // The grey of the same brightness, the top byte kept.
  static void convertColorToGrayscale(uint32_t& color);

protected:
  SX_PDF::PDFIContentCommands& out();
  PdfExportParamsHolder& holder() const;
  bool optimizing() const;

public:
  // The resource dictionary content resources go into.
  SX_PDF::PDFObject resources();
  // The name of the object in resources[category], entered under a new name when missing.
  std::string resourceName(const std::string& category, const std::string& prefix, const SX_PDF::PDFObject& object);

  // The resources as a typed dictionary.
  SX_PDF::PDFSmartPtr<SX_PDF::PDFResourceDictionary> getResourceDictionary();
  // The optional content group of a layer, made in the document's default configuration,
  // shown at first when the holder says the layer is; a locked group cannot be switched.
  SX_PDF::PDFObject CreateOC4Layer(const HxString& name, bool locked);

  // Puts what follows on another layer: the open path is written out, the open bracket
  // closed when asked, and the layer's bracket opened.
  void dc_layer(const HxString& name, bool closePrevious);
  void dc_layer(int layer, const HxString& name) override;

protected:
  // Opens the marked content of a layer's group (none for an empty name or without layers).
  virtual void OpenLayerBracket(const HxString& layer);
  // Writes out the open path, closes an open bracket and forgets the written layer.
  void CloseLayerBracket();

public:
  // The optional content of a frozen layer's block references, under the layer's name with
  // "||frozen" after it. It encloses whatever layers the block's entities open, and is not
  // tracked as the open layer: each open is paired with a close by the caller.
  void open_Frozen_Layer(const HxString& name);
  void close_Frozen_Layer();
  bool isFrozenLayer(const HxString& name) const;

protected:
  bool m_layerBracketOpen = false;
  // Whether this view's output has had its layer companion annotation.
  bool m_layerCompanionAdded = false;

private:
  // Cuts an axis-aligned image to the cells that meet the viewport box; false when none do.
  bool cropImage(HxGePoint2d& origin, const HxGeVector2d& u, const HxGeVector2d& v, SX_PDF::PDFImageData& image) const;
  // A turned image with square pixels rotated into an axis-aligned copy with pixels of the
  // same size, transparent where the image is not, and cut to the viewport box on the way;
  // false when none of it is in the box.
  bool rotateImage(HxGePoint2d& origin, const HxGeVector2d& u, const HxGeVector2d& v,
                   SX_PDF::PDFImageData& image) const;
  static constexpr int kBufferSize = 7;
  void writePolyline();
  // Resamples an image finer than its target resolution (or coarser, when the parameters
  // allow growing), and the pixel steps with it.
  void fitToImageResolution(SX_PDF::PDFImageData& image, HxGeVector2d& u, HxGeVector2d& v) const;
  bool writeAsRectangle();
  void paintFilled(bool contourEnd);
  void drawCubic(const HxGePoint2d& p0, const HxGePoint2d& p1, const HxGePoint2d& p2, const HxGePoint2d& p3);
  // A polynomial spline of degree 2 or 3 as one path of Bézier segments, one per span.
  void drawBezierSpans(const HxGeNurbCurve2d& curve);
  void drawTwoPointLine(const HxGePoint2d& from, const HxGePoint2d& to);

  const HxGsBaseVectorizeDevice* m_pDevice = nullptr;
  PdfExportParamsHolderPointer m_pParamsHolder;
  SX_PDF::PDFIContentCommands* m_pContent = nullptr;
  bool m_recording = true;
  SX_PDF::PDFObject m_resources;
  HxGsDCRect m_paperBox;
  double m_lineweightScale = 0.0;

  bool m_polylineOpen = false;
  bool m_singlePoint = false;
  PDFDevicePoint m_lastPoint;
  uint32_t m_count = 0;
  PDFDevicePoint m_points[kBufferSize];

  uint32_t m_modified = 0;
  // No colour: nothing set yet, or nothing known to be in force in the stream.
  static constexpr uint32_t kNoColor = 0xFFFFFFFF;
  uint32_t m_color = kNoColor, m_writtenColor = kNoColor;
  uint16_t m_colorIndex = 0, m_writtenIndex = 0;
  HxString m_layer, m_writtenLayer;
  SX_PDF::PDFLineCap m_cap = SX_PDF::PDFLineCap(0), m_writtenCap = SX_PDF::PDFLineCap(-1);
  SX_PDF::PDFLineJoin m_join = SX_PDF::PDFLineJoin(0), m_writtenJoin = SX_PDF::PDFLineJoin(-1);
  double m_lineWeight = -std::numeric_limits<double>::infinity();
  double m_writtenWeight = -std::numeric_limits<double>::infinity();

  PolygonFillRules m_fillRule = kFillStroke;
  ContourState m_contourState = kNoContour;
  uint32_t m_secondaryColor = 0;
  uint16_t m_secondaryColorIndex = 0;
  // The line weight put aside while a contour is drawn.
  double m_savedLineWeight = -std::numeric_limits<double>::infinity();
  uint32_t m_drawFlags = 0;
  bool m_hiddenText = false;
  // The text being drawn has drawn its lines.
  bool m_textLinesDrawn = false;
  bool m_bHatchDrawingMode = false;
  uint16_t m_colorImagesDPI = 0;
  bool m_rgbMode = true;
  bool m_indexedSpaceUsed = false;

  double m_viewportBox[4] = {1e20, 1e20, -1e20, -1e20};
  double m_layoutClipBox[4] = {1e20, 1e20, -1e20, -1e20};
  bool m_alwaysCrop = true;
  bool m_darkenCreated = false;
  std::string m_lastStateName;
  // The transparency state in force at each open clip, in force again once it is popped.
  std::vector<std::string> m_stateNamesAtClips;

  TextAsGeometry m_textAsGeometry;
  mutable std::mutex m_prcLock;
  std::map<uint32_t, PrcViewport> m_prcViewports;
};

// The width in millimetres of a standard lineweight code (hundredths of a millimetre, 5
// to 211); 0 for any other code.
double getLineWeightInMM(int code);

} // namespace SX_PDF_2D_EXPORT
