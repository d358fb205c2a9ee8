#pragma once

#include "gi/HxCmEntityColor.h"
#include "ge/HxGeMatrix3d.h"
#include "gi/HxGiDrawable.h"
#include "lumiste/HxSkObjectIds.h"
#include "lumistedevice/vectorizer/EntityPen.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace lumistepdf {

// An entity of a scene database as the PDF export draws it: its polylines, polygons, circles,
// shells, meshes and texts, each in its own colour, layer and lineweight (inherited from the
// entity, then from the layer or, inside a block, from the placing insert, as on screen).
// Geometry that is hidden, or on a layer that is off, is left out.
class SceneEntityDrawable : public HxGiDrawable
{
public:
  // The colours a highlighted entity shows in, its faces' and its lines', each laid over
  // the entity's own colour with a transparency from 0 (covers it) to 255.
  struct Highlight
  {
    HxCmEntityColor faces;
    HxCmEntityColor edges;
    std::uint8_t facesTransparency = 0;
    std::uint8_t edgesTransparency = 0;
  };

  // Shells and filled polygons are drawn filled unless the view shows wires only. A
  // highlighted entity is drawn in the highlight's colours instead of its own.
  SceneEntityDrawable(const HxSkEntityId& entity, bool filled, std::optional<Highlight> highlight = std::nullopt)
      : m_entity(entity), m_filled(filled), m_highlight(highlight)
  {}

  // How the view the entity is drawn in shows lineweights: its scale (0 draws every line
  // thin) and whether points take their lineweight. Weights go out in hundredths of a
  // millimetre on paper, times the scale.
  void setLineweights(double scale, bool points)
  {
    m_pen.lineweightScale = scale;
    m_pen.pointLineweights = points;
  }

  // An entity lying farther out than this (in any coordinate, placed by its blocks) is left
  // out: no drawing reaches so far, and its page numbers would overflow.
  static constexpr double kFarthestCoordinate = 1e20;
  // Where the names of the entities left out are collected (each once); none when null.
  void setLeftOut(std::set<HxString>* pLeftOut) { m_pLeftOut = pLeftOut; }
  // How many more entities placed by blocks the export draws, shared by all its drawables:
  // an insert tree of billions of placements takes a few records, and past the budget the
  // entity whose blocks are not drawn is named among those left out. No bound when null.
  void setPlacementBudget(std::uint64_t* pPlacementsLeft) { m_pPlacementsLeft = pPlacementsLeft; }

  void worldDraw(HxGiWorldDraw* pWorldDraw) const override;

  // Where notes on what the pages show otherwise than the scene asks are collected (each
  // once), such as a font file that is not used; none when null.
  void setNotes(std::set<HxString>* pNotes) { m_pNotes = pNotes; }

  // The TrueType file a text style's font name stands for: the name itself when it is a font
  // file the export reads (HxNamedFile), else the font the export falls back to. Where the
  // name leads to something that is not used (a folder, a device, a file too large or no
  // font), `problem`, when given, says why.
  static HxString fontFileFor(const HxString& fontName, std::string* problem = nullptr);

private:
  // Draws one entity placed by a block's transform (identity for the entity itself) with the
  // pen its placing insert hands on; blocks it places draw their entities in turn.
  void drawEntity(const HxSkEntityId& entity, const HxGeMatrix3d& placement, const lumistedevice::PenSettings& pen,
                  HxGiWorldDraw* pWorldDraw, int depth) const;
  // Draws the entities of a block placed by `placement`.
  void drawBlock(const HxSkBlockId& block, const HxGeMatrix3d& placement, const lumistedevice::PenSettings& pen,
                 HxGiWorldDraw* pWorldDraw, int depth) const;
  // The lineweight traits take for the geometry, in hundredths of a millimetre.
  double lineweightFor(const HxSkGeometryData& geometry, const HxSkEntity& entity,
                       const lumistedevice::PenSettings& pen) const;

  HxSkEntityId m_entity;
  bool m_filled = true;
  std::optional<Highlight> m_highlight;
  lumistedevice::PenSettings m_pen;
  std::set<HxString>* m_pLeftOut = nullptr;
  std::set<HxString>* m_pNotes = nullptr;
  std::uint64_t* m_pPlacementsLeft = nullptr;
};

} // namespace lumistepdf
