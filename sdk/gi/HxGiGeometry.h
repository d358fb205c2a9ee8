#pragma once

#include "ge/HxGeNurbCurve3d.h"
#include "ge/HxGePoint2d.h"
#include "ge/HxGePoint3d.h"
#include "gi/HxGiPrimitiveData.h"
#include "kit/HxString.h"

#include <cstdint>
#include <memory>

class HxFont;
class HxGiRasterImage;
class HxGiSelfGdiDrawable;
struct HxGiLineweightOverride;

// How a text is drawn: its font (a TrueType file, or a shape font when `shapeFont` is set),
// its height and width factor in drawing units, and the styles a font program lacks.
struct HxGiTextStyle
{
  // The style's flags word, as text outputs read it.
  enum Flags : uint32_t
  {
    kBackward = 0x02,
    kVertical = 0x04,
    kUnderlined = 0x08,
    kOverlined = 0x10,
    kShxFont = 0x20,
    kUpsideDown = 0x80
  };

  HxString fontFile;
  bool shapeFont = false;
  double height = 1.0;
  double widthFactor = 1.0;
  // Radians the characters lean forward.
  double oblique = 0.0;
  bool bold = false;
  bool italic = false;
  bool underlined = false;
  bool overlined = false;
  bool vertical = false;
  bool backward = false;
  bool upsideDown = false;
  // The font's family name as a font description gives it; empty: the file's own.
  HxString typeface;
  uint8_t charset = 1;
  // The loaded font, attached by the output that draws the text; null until then.
  std::shared_ptr<const HxFont> font;
  // A shape font's big font: the stroke font of its double-byte characters (empty: none),
  // and that font loaded, attached as `font` is.
  HxString bigFontFile;
  std::shared_ptr<const HxFont> bigFont;

  uint32_t flags() const;
  // The TrueType description word: charset in bits 8-15, italic bit 24, bold bit 25.
  uint32_t trueTypeDescription() const;
};

// The primitives a drawable draws with, in world coordinates.
class HxGiGeometry
{
public:
  virtual ~HxGiGeometry();
  virtual void polyline(int count, const HxGePoint3d* points) = 0;
  // A shell: a face list of (count, vertex indices...) entries; a negative count starts a hole.
  virtual void shell(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                     const HxGiEdgeData* pEdgeData = nullptr, const HxGiFaceData* pFaceData = nullptr,
                     const HxGiVertexData* pVertexData = nullptr) = 0;
  virtual void nurbs(const HxGeNurbCurve3d& curve) = 0;
  // An image whose pixel (0, 0) is the top-left one, placed by the origin and the pixel
  // vectors u (along a row) and v (down a column, upwards in the drawing).
  virtual void rasterImage(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                           const HxGiRasterImage* pImage, const HxGePoint2d* boundary = nullptr,
                           unsigned numBoundary = 0) = 0;
  // The same with the image's display adjustments: whether its alpha lets what lies below
  // through, and brightness, contrast and fade from 0 to 100 (50, 50 and 0 leave the pixels
  // as they are). A geometry that draws no adjustments draws the image as it is.
  virtual void rasterImage(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                           const HxGiRasterImage* pImage, const HxGePoint2d* boundary, unsigned numBoundary,
                           bool transparency, double brightness, double contrast, double fade)
  {
    rasterImage(origin, u, v, pImage, boundary, numBoundary);
  }
  // An elliptic arc from the start to the end angle (radians, from the major axis towards
  // the minor one); the axis vectors are as long as the radii.
  virtual void ellipArc(const HxGePoint3d& center, const HxGeVector3d& majorAxis, const HxGeVector3d& minorAxis,
                        double startAngle, double endAngle);
  // A line of text on its base line from the position along the direction, the glyphs
  // standing along up (both unit vectors).
  virtual void text(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                    const HxString& text, const HxGiTextStyle& style);
  // Content that draws itself (an embedded OLE item) over the parallelogram of the origin
  // and the edges u and v. A geometry that cannot take such content leaves it out.
  virtual void ownerDrawDc(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                           const HxGiSelfGdiDrawable* pDrawable, bool dcAligned, bool allowClipping)
  {}
  // The lines drawn from here on take their widths by the override (copied) until it is
  // popped; overrides nest, the innermost holding. A geometry that draws no lineweights
  // ignores them.
  virtual void pushLineweightOverride(const HxGiLineweightOverride& lineweightOverride) {}
  virtual void popLineweightOverride() {}
};
