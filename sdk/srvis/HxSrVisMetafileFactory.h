#pragma once
// Metafile building as a render module offers it to a device that may not see the module's
// own writer: world-space triangles, lines and points in colours, into a finished metafile
// the device hands to the module's rendition.

#include "ge/HxGeExtents3d.h"
#include "kit/HxRxObject.h"
#include "kit/HxSmartPtr.h"

#include <cstdint>

class HxSrVisRendition;

// A finished metafile: its drawn extents, and its announcement to a rendition of the module
// that built it. It may be announced under several ids and renditions.
class HxSrVisBuiltMetafile : public HxRxObject
{
public:
  virtual HxGeExtents3d extents() const = 0;
  // onMetafileAdded(id, ...) with this metafile's definition.
  virtual void addTo(HxSrVisRendition& rendition, std::uint64_t id) const = 0;
};

// A texture the module made from pixels; metafiles draw it by the id it is announced under.
class HxSrVisBuiltTexture : public HxRxObject
{
public:
  // onTextureAdded(id, ...) with this texture's definition.
  virtual void addTo(HxSrVisRendition& rendition, std::uint64_t id) const = 0;
};

// Builds one metafile at a time: begin, the drawing calls, end. Colours are words red |
// green << 8 | blue << 16; arrays hold x, y, z per vertex and are read during the call only.
class HxSrVisMetafileFactory : public HxRxObject
{
public:
  virtual void begin() = 0;
  // Whether the metafile begun is cut by the section planes of the viewports that draw it,
  // its cuts closed with the viewport's caps; a metafile begins not sectionable.
  virtual void setSectionable(bool sectionable) = 0;
  // Whether the viewport's caps close the cuts of the sectionable metafile begun; a metafile
  // begins capped.
  virtual void setSectionCapped(bool capped) = 0;
  // Whether the shadows the lights cast fall on the metafile begun; a metafile begins
  // receiving them.
  virtual void setReceivesShadows(bool receives) = 0;
  // Whether the metafile begun casts the shadows of the lights that cast them; a metafile
  // begins casting them.
  virtual void setCastsShadows(bool casts) = 0;
  // The colour of what follows; a transparency above 0 blends it.
  virtual void setColor(std::uint32_t color, float transparency) = 0;
  // The marker a GPU pick of what follows answers with, 0 for none; a metafile begins with
  // none. Consecutive triangles of one colour under different markers may share one draw,
  // whose vertex ranges keep them apart for picks.
  virtual void setPickMarker(std::uint64_t marker) = 0;
  // Where a shaded view draws the faces of sectionable metafiles a depth step apart, so that
  // coplanar faces of different products do not fight, the step of the metafile begun (0 to
  // kDepthSteps - 1, 0 drawing at its own depth); -1, the default, leaves the pick to the
  // rendition.
  static constexpr int kDepthSteps = 8;
  virtual void setDepthStep(int step) = 0;
  // Triangles, three vertices each; normals (x, y, z per vertex) and colours (a word per
  // vertex) may be null. Triangles with normals are lit where the view draws lighting; lines,
  // points and triangles without normals show their colours as they are.
  virtual void triangles(std::uint32_t vertexCount, const float* positions, const float* normals,
                         const std::uint32_t* colors) = 0;
  // The pen of the lines and points that follow: a width in pixels (1 or less draws them
  // thin; points become dots that wide), or in drawing units, which the view scales; and one of
  // the module's predefined line patterns, dashes repeating in pixels along the lines (0 is
  // continuous). A metafile begins thin and continuous.
  virtual void setLineweight(std::int32_t pixels) = 0;
  virtual void setWorldLineweight(double width) = 0;
  virtual void setLinePattern(std::uint8_t pattern) = 0;
  // Separate segments, two vertices each.
  virtual void lines(std::uint32_t vertexCount, const float* positions, const std::uint32_t* colors) = 0;
  virtual void points(std::uint32_t vertexCount, const float* positions, const std::uint32_t* colors) = 0;
  // A texture of width x height colours (alpha 255), its first row at texture coordinate v 0;
  // callable outside a build. Null where the module draws no textures or the size is empty.
  virtual HxSmartPtr<HxSrVisBuiltTexture> texture(std::uint32_t width, std::uint32_t height,
                                                  const std::uint32_t* colors) = 0;
  // Unlit triangles, three vertices each, showing the colours of the texture announced under
  // textureId; texCoords hold u, v per vertex, 0 to 1 across the texture.
  virtual void texturedTriangles(std::uint64_t textureId, std::uint32_t vertexCount, const float* positions,
                                 const float* texCoords) = 0;
  // A line of text in the colour (codes 32 to 255) from position along direction, height
  // tall, upright along normal x direction, position at the top of the letters and the
  // baseline at their foot. Each letter is drawn in its typeface's own proportions, its
  // capitals height tall, and moves the pen on by its own advance, all widened by the
  // direction's length over kLetterPitch heights (a text's width factor). The module's
  // default typeface draws it where none answers to the typeface named.
  virtual void text(const float* position, const float* direction, const float* normal, float height,
                    const char* string, const wchar_t* typeface) = 0;
  // The direction's length, in text heights (the capitals' height), at a width factor of 1.
  static constexpr double kLetterPitch = 0.9;
  // The same for letters of any code: one past 255 is drawn from the first of the typeface's
  // faces, then the default typeface's, that has a glyph for it, else as the missing-glyph box.
  virtual void text(const float* position, const float* direction, const float* normal, float height,
                    const wchar_t* string, const wchar_t* typeface) = 0;
  // How far the letters of the texts that follow lean forward, in radians from upright (their
  // tops moved along the line by the tangent times their height above the baseline); a
  // metafile begins upright.
  virtual void setTextObliquing(double angle) = 0;
  // The face of their typeface that the texts that follow, and textWidth, are drawn in: bold,
  // italic or both (an oblique face answers for italic). A typeface without that face draws
  // in its regular one, a missing typeface in the default typeface's face; a metafile begins
  // regular.
  enum TextFace : unsigned
  {
    kRegularFace = 0,
    kBoldFace = 1,
    kItalicFace = 2
  };
  virtual void setTextFace(unsigned face) = 0;
  // The length of a line of text as text draws it, in text heights at a width factor of 1;
  // 0 where no typeface answers. Callable outside a build.
  virtual double textWidth(const wchar_t* string, const wchar_t* typeface) = 0;
  // The metafile drawn since begin; null outside a build.
  virtual HxSmartPtr<HxSrVisBuiltMetafile> end() = 0;
};
