#pragma once

#include "fonts/HxSrVisFont.h"
#include "fonts/HxSrVisFontPages.h"
#include "geometry/HxSrVisMetafileBuilder.h"
#include "srvis/HxSrVisMetafileFactory.h"

#include "HxSrGL2VertexWelder.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The device's metafile building over the module's metafile builder: world-space drawing
// with no camera, so the metafiles serve any view.
class HxSrGL2MetafileFactory : public HxSrVisMetafileFactory
{
public:
  HxSrGL2MetafileFactory();

  void begin() override;
  void setSectionable(bool sectionable) override { m_sectionable = sectionable; }
  void setSectionCapped(bool capped) override { m_sectionCapped = capped; }
  void setReceivesShadows(bool receives) override { m_receivesShadows = receives; }
  void setCastsShadows(bool casts) override { m_castsShadows = casts; }
  void setColor(std::uint32_t color, float transparency) override;
  void setPickMarker(std::uint64_t marker) override;
  void setDepthStep(int step) override { m_depthStep = step; }
  void triangles(std::uint32_t vertexCount, const float* positions, const float* normals,
                 const std::uint32_t* colors) override;
  void setLineweight(std::int32_t pixels) override;
  void setWorldLineweight(double width) override;
  void setLinePattern(std::uint8_t pattern) override;
  void lines(std::uint32_t vertexCount, const float* positions, const std::uint32_t* colors) override;
  void points(std::uint32_t vertexCount, const float* positions, const std::uint32_t* colors) override;
  HxSmartPtr<HxSrVisBuiltTexture> texture(std::uint32_t width, std::uint32_t height,
                                          const std::uint32_t* colors) override;
  void texturedTriangles(std::uint64_t textureId, std::uint32_t vertexCount, const float* positions,
                         const float* texCoords) override;
  void text(const float* position, const float* direction, const float* normal, float height, const char* string,
            const wchar_t* typeface) override;
  void text(const float* position, const float* direction, const float* normal, float height, const wchar_t* string,
            const wchar_t* typeface) override;
  void setTextObliquing(double angle) override;
  void setTextFace(unsigned face) override;
  double textWidth(const wchar_t* string, const wchar_t* typeface) override;
  HxSmartPtr<HxSrVisBuiltMetafile> end() override;

  // The bytes the scratch arrays hold room for between metafiles. A metafile's end lets the
  // room go past kKeptScratchBytes: a factory lives as long as its renderer, and room kept for
  // the largest mesh it ever built would stay beside the drawing that mesh is now part of.
  std::size_t scratchBytes() const;
  static constexpr std::size_t kKeptScratchBytes = std::size_t(256) << 10;
  // The pages the letters past code 255 drawn so far take, over all typefaces and faces.
  std::size_t glyphPageCount() const;

private:
  void releaseLargeScratch();
  // The fonts of one typeface in one face: the atlas of the codes 32 to 255, made on first
  // use, and the pages of the letters past them, opened on first need.
  struct TypefaceFonts
  {
    std::wstring name;
    unsigned face = kRegularFace;
    HxSmartPtr<HxSrVisFont> atlas;
    std::unique_ptr<HxSrVisFontPages> pages;
    bool pagesLookedFor = false;
  };
  // What a text in the typeface draws from, first choice first: the typeface in the face set,
  // in its regular face, then the default typeface in either. Valid until the next call.
  const std::vector<TypefaceFonts*>& fontsFor(const wchar_t* typeface);
  // The atlas font, or null where its typeface has no atlas; the pages, or null without a file.
  const HxSrVisFont* atlasFont(TypefaceFonts& fonts);
  HxSrVisFontPages* pagesOf(TypefaceFonts& fonts);
  // The font and cell code each letter is drawn from; a null font where none draws it.
  HxSrVisFontPages::Letter letterOf(const std::vector<TypefaceFonts*>& fonts, wchar_t letter);
  std::vector<HxSrVisFontPages::Letter> lettersOf(const wchar_t* string, const wchar_t* typeface);

  // Fills the vertex and colour scratch arrays; answers the vertex data for the call.
  void switchDepthOn(const float* position);
  void switchLighting(bool on);
  HxSrVisVertexData stage(std::uint32_t vertexCount, const float* positions, const std::uint32_t* colors);
  // Draws the welded vertices by index; false where the triangles share too few vertices.
  bool weldedTriangles(std::uint32_t vertexCount, const float* positions, const float* normals,
                       const std::uint32_t* colors);
  // The same for a list of line segments.
  bool weldedLines(std::uint32_t vertexCount, const float* positions, const std::uint32_t* colors);
  // Fills the scratch arrays with the welded vertices; answers their vertex data.
  HxSrVisVertexData stageWelded(const float* positions, const float* normals, const std::uint32_t* colors);

  HxSmartPtr<HxSrVisMetafileBuilder> m_builder;
  bool m_building = false;
  bool m_depthOn = false;
  bool m_lit = false;
  bool m_sectionable = false;
  bool m_sectionCapped = true;
  bool m_receivesShadows = true;
  bool m_castsShadows = true;
  // The pen in force; the player carries it on to the next metafile, so end puts it back.
  bool m_thick = false;
  std::uint8_t m_linePattern = 0;
  // The metafile begun draws lit faces: the edge passes of visual styles take it.
  bool m_litFaces = false;
  // The pick marker in force in the metafile begun.
  std::uint64_t m_pickMarker = 0;
  int m_depthStep = -1;
  // The tangent of the lean of the texts that follow.
  double m_textLean = 0.0;
  // The face of the texts that follow (TextFace bits).
  unsigned m_textFace = kRegularFace;
  std::vector<HxGePoint3d> m_points;
  std::vector<HxGeVector3d> m_normals;
  std::vector<HxSrVisColorRGBA> m_colors;
  std::vector<HxGePoint2d> m_texCoords;
  HxSrGL2VertexWelder m_welder;
  // By typeface and face.
  std::map<std::pair<std::wstring, unsigned>, TypefaceFonts> m_typefaces;
  // The fonts of the typeface and face fontsFor answered last.
  struct LastFonts
  {
    std::wstring typeface;
    unsigned face = kRegularFace;
    std::vector<TypefaceFonts*> fonts;
  } m_lastFonts;
  // The font atlases the metafile begun draws from, announced with it.
  std::vector<HxSmartPtr<HxSrVisTexture>> m_atlases;
};
