#pragma once

#include "document/CadDocument.h"
#include "document/CadSceneWriter.h"

#include "lumiste/HxSkPXMTreeNode.h"

#include <TDF_Label.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Trsf.hxx>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dtkimport {

// Walks an XCAF document's assembly tree: every component places its assembly or part by
// its location below its parent's. A part placed once is meshed and written as an entity in
// its place; a part or assembly placed more than once is written once as a block, at its own
// origin, and placed by inserts, so that a file's size, not the number of its placements,
// sets what the scene holds. With a tree asked for, every free shape and component becomes a
// node under the root (up to a budget), linked to the model's entity that draws it.
class AssemblyWalker
{
public:
  AssemblyWalker(const CadDocument& cad, CadSceneWriter& writer, double facetResolution, bool collectProperties);

  // Told after each placed part is drawn: how many are drawn and how many there are.
  using PartDone = std::function<void(std::size_t done, std::size_t total)>;

  // Asked while parts are cut and between them; once it answers true the walk ends by
  // throwing MeshCancelled.
  void setCancel(MeshCancel cancelled) { m_cancelled = std::move(cancelled); }

  // Defines the document's layers in the scene, then walks the free shapes. root may be null.
  void walk(const HxSkPXMTreeNodePtr& root, const PartDone& partDone = nullptr);
  std::size_t parts() const { return m_parts; }
  // The parts Open CASCADE failed on, with its words; they are left out.
  const std::vector<std::string>& failedParts() const { return m_failedParts; }
  // What the source-model tree leaves out; empty when it lists every placement.
  const std::string& treeNote() const { return m_treeNote; }

private:
  struct Inherited
  {
    gp_Trsf placement;
    PartStyle style;
  };

  // Where a walk draws: into the model or a block, or nowhere (only the tree), and the
  // model's insert that shows the shared part or assembly the walk is inside.
  struct Target
  {
    bool draws = true;
    HxSkBlockId block; // null: the model
    HxSkEntityId shownBy;
  };

  void countUses(const TDF_Label& shape);
  bool isShared(const TDF_Label& shape) const;
  std::size_t placedParts(const TDF_Label& shape);
  void visit(const TDF_Label& shape, const TDF_Label& component, const Inherited& above,
             const HxSkPXMTreeNodePtr& parent, const Target& target);
  HxSkPXMTreeNodePtr treeNode(const std::string& caption, const TDF_Label& shape, const TDF_Label& component,
                              const Inherited& placed, const HxSkPXMTreeNodePtr& parent);
  // The block that draws the shape in that style, made the first time; null when it draws
  // nothing.
  HxSkBlockId blockFor(const TDF_Label& shape, const std::string& caption, const PartStyle& style);
  void partPlaced(std::size_t count);
  void release(const TDF_Label& part);
  HxSkEntityId drawPart(const TDF_Label& part, const std::string& name, const Inherited& placed,
                        const HxSkBlockId& into);
  // The part's cut, made the first time the part is placed.
  struct PartCut
  {
    Tessellation tessellation;
    SubShapeColors colors;
  };
  const PartCut& cutOf(const TDF_Label& part);
  // The part's faces by the layer they are on: its sub-shapes' own layers, the part's for the
  // rest; the part's whole shape when no sub-shape has a layer of its own.
  struct LayerPiece
  {
    std::string layer;
    TopoDS_Shape shape;
  };
  std::vector<LayerPiece> layerPieces(const TDF_Label& part, const std::string& partLayer) const;
  SubShapeColors subShapeColors(const TDF_Label& part) const;
  // Leaves marked only the edges whose colour differs from one of the faces they bound.
  void keepMarksThatShow(const TDF_Label& part, SubShapeColors& colors) const;
  std::optional<MeshColor> colorOf(const TDF_Label& label) const;
  std::optional<MeshColor> curveColorOf(const TDF_Label& label) const;
  std::string layerOf(const TDF_Label& label) const;
  std::string subShapeLayerOf(const TDF_Label& part) const;
  std::string unitHint() const;
  std::string nameOf(const TDF_Label& label) const;
  void describe(HxSkPXMTreeNode& node, const TDF_Label& shape, const TDF_Label& component,
                const Inherited& placed) const;

  const CadDocument& m_cad;
  CadSceneWriter& m_writer;
  double m_facetResolution;
  bool m_collect;
  Handle(XCAFDoc_ShapeTool) m_shapes;
  Handle(XCAFDoc_ColorTool) m_colors;
  Handle(XCAFDoc_LayerTool) m_layers;
  std::map<std::string, PartCut> m_cuts;            // by part label entry
  std::map<std::string, std::size_t> m_uses;        // placements of each part and assembly, by entry
  std::map<std::string, std::size_t> m_placedParts; // parts an assembly places, at any depth
  std::map<std::string, HxSkBlockId> m_blocks;      // by entry and style
  std::size_t m_treeNodes = 0;
  std::string m_treeNote;
  std::size_t m_parts = 0;
  std::size_t m_totalParts = 0;
  std::vector<std::string> m_failedParts;
  PartDone m_partDone;
  MeshCancel m_cancelled;
};

} // namespace dtkimport
