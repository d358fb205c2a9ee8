#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ge/HxGeEllipArc3d.h"
#include "export/Hx2dFont.h"
#include "ge/HxGePoint2d.h"
#include "gi/HxCmEntityColor.h"
#include "gi/HxGiDeviation.h"
#include "gi/HxGiGeometrySimplifier.h"
#include "gi/HxGiSubEntityTraitsData.h"
#include "gs/HxGsDCRect.h"
#include "kit/HxString.h"
#include "pdftoolkit/PDFImage.h"

namespace SX_PDF_2D_EXPORT {

// The sink of a 2D export: primitives in device coordinates reach the dc_ operations, and
// what the device cannot draw itself (getDeviceType) is broken down by the simplifier.
class Hx2dExportGeometry : public HxGiGeometrySimplifier
{
public:
  enum DeviceType : uint32_t
  {
    kTessellateCurves = 0x01,
    kDrawsCircles = 0x02,
    kDrawsEllipses = 0x04,
    kUnicodeText = 0x10,
    kNoPolygonOutline = 0x20
  };

  virtual uint32_t getDeviceType() const = 0;

  // Device output; each throws HxError (kNotImplementedYet) here.
  virtual void dc_polyline(unsigned count, const HxGePoint2d* points);
  virtual void dc_polygon(unsigned count, const HxGePoint2d* points);
  virtual void dc_circle(const HxGeEllipArc3d& circle);
  virtual void dc_ellipse(const HxGeEllipArc3d& arc);
  virtual void dc_gouraud_polytriangle(const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                                       const HxCmEntityColor* colors);
  // The colour word of an HxCmEntityColor.
  virtual void dc_color(unsigned color);
  virtual void dc_layer(int layer, const HxString& name);
  virtual void dc_pushClip(int contourCount, const int* counts, const std::vector<HxGsDCPoint>& points);
  virtual void dc_popClip();

  virtual void setupSimplifier(const HxGiDeviation* pDeviation);
  // A picture the device rendered, made into what the page shows of it (the background
  // colour, red in the high byte of 0xRRGGBB, given); false when it goes out as it is.
  virtual bool transformImage(const SX_PDF::PDFImageData& /*source*/, SX_PDF::PDFImageData& /*result*/,
                              uint32_t /*background*/) const
  {
    return false;
  }
  // An elliptic arc turned to run counter-clockwise seen from +z, then drawn as the device
  // type allows.
  virtual void putEllipse(HxGeEllipArc3d& arc);
  virtual void onTraitsModified(const HxGiSubEntityTraitsData& traits) { m_traits = traits; }
  const HxGiSubEntityTraitsData& traits() const { return m_traits; }

  void polylineOut(int count, const HxGePoint3d* points) override;
  void triangleOut(const int* indices, const HxGeVector3d* pNormal) override;
  void polygonOut(int count, const HxGePoint3d* points, const HxGeVector3d* pNormal) override;
  void polygonProc(int count, const HxGePoint3d* points, const HxGeVector3d* pNormal,
                   const HxGeVector3d* pExtrusion) override;
  void xlineProc(const HxGePoint3d& first, const HxGePoint3d& second) override;
  void rayProc(const HxGePoint3d& base, const HxGePoint3d& through) override;
  void circleProc(const HxGePoint3d& center, double radius, const HxGeVector3d& normal,
                  const HxGeVector3d* pExtrusion) override;
  void circleProc(const HxGePoint3d& first, const HxGePoint3d& second, const HxGePoint3d& third,
                  const HxGeVector3d* pExtrusion) override;
  void circleProc2(const HxGePoint3d& center, double radius, const HxGeVector3d& normal,
                   const HxGeVector3d& startVector, const HxGeVector3d* pExtrusion) override;
  void circularArcProc(const HxGePoint3d& center, double radius, const HxGeVector3d& normal,
                       const HxGeVector3d& startVector, double sweep, ArcType arcType,
                       const HxGeVector3d* pExtrusion) override;
  void circularArcProc(const HxGePoint3d& start, const HxGePoint3d& point, const HxGePoint3d& end, ArcType arcType,
                       const HxGeVector3d* pExtrusion) override;
  void ellipArcProc(const HxGePoint3d& center, const HxGeVector3d& majorAxis, const HxGeVector3d& minorAxis,
                    double startAngle, double endAngle) override;

  // Whether orthogonalizing the arc's axes leaves its extents where they were.
  static bool testCorrectAxis(const HxGeEllipArc3d& arc, const HxGeTol& tol);

  // Text: u runs along the base line as long as one text height stretched by the width
  // factor, v up the characters as long as one text height.
  // TrueType text with its font and, when the device takes character codes, the codes;
  // nothing here.
  virtual void setText(const HxGePoint3d& position, const HxGeVector3d& u, const HxGeVector3d& v, const HxString& text,
                       bool raw, const HxGiTextStyle& style, bool flag, const Hx2dFont* pFont,
                       const std::vector<uint16_t>* pCodes)
  {}
  // Stroke-font text; nothing here.
  virtual void shxText(const HxGePoint3d& position, const HxGeVector3d& u, const HxGeVector3d& v, const HxString& text,
                       bool raw, const HxGiTextStyle& style, const HxGeVector3d* pExtrusion)
  {}
  // Stroke-font text to shxText, TrueType text to setText with its font description.
  void textProc(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                const HxString& text, const HxGiTextStyle& style) override;

  // The sizes a text's unit directions and style give it.
  static void textBasis(const HxGeVector3d& direction, const HxGeVector3d& up, const HxGiTextStyle& style,
                        HxGeVector3d& u, HxGeVector3d& v);
  // The TrueType font description of a text of that basis and style.
  static Hx2dFont describeFont(const HxGeVector3d& u, const HxGeVector3d& v, const HxGiTextStyle& style);
  // The text routing of textProc for a device of that type: to `trueType` with the text
  // (processed to single bytes, or as given with its codes) and its font, or to `shx`.
  using TrueTypeOutput =
      std::function<void(const HxString& text, const Hx2dFont& font, const std::vector<uint16_t>* pCodes)>;
  // The pieces of underline and overline that characters carry, each from one point to
  // another in output coordinates.
  using TextLineOutput = std::function<void(const HxGePoint3d& from, const HxGePoint3d& to)>;
  static void routeText(uint32_t deviceType, const HxGePoint3d& position, const HxGeVector3d& u, const HxGeVector3d& v,
                        const HxString& text, const HxGiTextStyle& style, const TrueTypeOutput& trueType,
                        const std::function<void()>& shx, const TextLineOutput& textLine = nullptr);
  // Walks the characters of a text in its style's font: in single-byte mode the text as
  // bytes (false at the first character above 127), else the 16-bit codes; each
  // character's big-font flag and the 2D position it starts at when asked for. Unless the
  // text is raw, the underline and overline pieces its characters carry go to `textLine`,
  // a character's underline before its overline, once the walk has gone through the text.
  static bool textProcessing(const HxGePoint3d& position, const HxGeVector3d& u, const HxGeVector3d& v,
                             const HxString& text, bool raw, const HxGiTextStyle& style, HxString& singleByteText,
                             std::vector<uint16_t>& codes, bool singleByte, std::vector<bool>* pBigFont,
                             std::vector<HxGePoint2d>* pPositions, const TextLineOutput& textLine = nullptr);
  // A piece of text line as a two-point polyline of this geometry.
  void drawTextLine(const HxGePoint3d& from, const HxGePoint3d& to);

private:
  void pointAt(const HxGePoint3d& point, const HxGeVector3d* pNormal, const HxGeVector3d* pExtrusion);
  static std::vector<HxGePoint2d> flatten(int count, const HxGePoint3d* points);

  HxGiSubEntityTraitsData m_traits;
};

} // namespace SX_PDF_2D_EXPORT
