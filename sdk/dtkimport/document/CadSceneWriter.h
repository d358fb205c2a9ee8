#pragma once

#include "geometry/ShapeMesh.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkModel.h"

#include <map>
#include <optional>
#include <string>

namespace dtkimport {

// What a part takes from the file besides its shape.
struct PartStyle
{
  std::optional<MeshColor> color; // the part's or its placement's own colour
  std::string layer;              // empty: none
};

// A layer as the file defines it.
struct LayerStyle
{
  std::optional<MeshColor> color;
  bool visible = true;
};

struct CadSceneCounts
{
  std::size_t entities = 0; // parts drawn, in the model or a block
  std::size_t blocks = 0;
  std::size_t inserts = 0;
  std::size_t triangles = 0;
  std::size_t curves = 0;
  std::size_t unmeshedFaces = 0;
  HxSkModelId model;
};

// Puts the parts into a scene database: one model, one entity per part, with a shell (a B-rep
// when asked for) per colour its faces show and a polyline per free curve, on the part's
// layer. A part or assembly placed more than once is a block, drawn once and placed by an
// insert at each of its placements.
class CadSceneWriter
{
public:
  // The colour of parts that neither the file nor their layer colour: a light grey.
  static constexpr std::uint32_t kDefaultColor = 0x00C8C8C8;

  // The shapes are in millimetres; the scene keeps the file's own numbers, `millimetres` each.
  CadSceneWriter(HxSkDatabase& database, const std::string& modelName, bool brepAsBrep, double facetResolution,
                 double millimetres = 1.0);

  // Defines a layer before parts name it.
  void defineLayer(const std::string& name, const LayerStyle& style);
  // The part's entity, in the model or the block; null when the part draws nothing.
  HxSkEntityId add(const std::string& name, const ShapeMesh& mesh, const PartStyle& style,
                   const HxSkBlockId& into = HxSkBlockId());
  HxSkBlockId createBlock(const std::string& name);
  void removeBlock(const HxSkBlockId& block);
  // An insert of the block at the placement (turned, moved, and scaled alike along all axes,
  // mirrored by a negative scale), on the style's layer, in the model or another block.
  HxSkEntityId place(const std::string& name, const HxSkBlockId& block, const gp_Trsf& placement,
                     const PartStyle& style, const HxSkBlockId& into = HxSkBlockId());
  const CadSceneCounts& counts() const { return m_counts; }

private:
  HxSkLayerId layerFor(const std::string& name);
  HxSkMaterialId materialFor(const MeshColor& color);
  HxSkEntityId appendTo(const HxSkBlockId& into, const std::string& name);
  HxSkEntityId appendInsertTo(const HxSkBlockId& into, const HxSkBlockId& block, const std::string& name);
  void applyStyle(HxSkEntity& entity, const PartStyle& style);
  std::vector<HxGePoint3d> inFileUnits(const std::vector<HxGePoint3d>& points) const;

  HxSkDatabase& m_database;
  bool m_brepAsBrep;
  double m_facetResolution;
  double m_perMillimetre; // file units
  CadSceneCounts m_counts;
  HxSkSmartPtr<HxSkModel> m_model;
  std::map<std::string, HxSkLayerId> m_layers;
  std::map<std::string, LayerStyle> m_layerStyles;
  std::map<std::pair<std::uint32_t, int>, HxSkMaterialId> m_materials;
};

} // namespace dtkimport
