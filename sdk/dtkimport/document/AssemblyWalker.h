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
// its location below its parent's; each placed part is meshed (once per part) and written as
// an entity. With a tree asked for, every free shape and component becomes a node under the
// root, linked to the entities its parts draw.
class AssemblyWalker
{
public:
  AssemblyWalker(const CadDocument& cad, CadSceneWriter& writer, double facetResolution, bool collectProperties);

  // Told after each placed part is drawn: how many are drawn and how many there are.
  using PartDone = std::function<void(std::size_t done, std::size_t total)>;

  // Defines the document's layers in the scene, then walks the free shapes. root may be null.
  void walk(const HxSkPXMTreeNodePtr& root, const PartDone& partDone = nullptr);
  std::size_t parts() const { return m_parts; }
  // The parts Open CASCADE failed on, with its words; they are left out.
  const std::vector<std::string>& failedParts() const { return m_failedParts; }

private:
  struct Inherited
  {
    gp_Trsf placement;
    PartStyle style;
  };

  std::size_t placedParts(const TDF_Label& shape) const;
  void visit(const TDF_Label& shape, const TDF_Label& component, const Inherited& above,
             const HxSkPXMTreeNodePtr& parent);
  HxSkEntityId drawPart(const TDF_Label& part, const std::string& name, const Inherited& placed);
  // The part's cut, made the first time the part is placed.
  struct PartCut
  {
    Tessellation tessellation;
    SubShapeColors colors;
  };
  const PartCut& cutOf(const TDF_Label& part);
  SubShapeColors subShapeColors(const TDF_Label& part) const;
  std::optional<MeshColor> colorOf(const TDF_Label& label) const;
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
  std::map<std::string, PartCut> m_cuts; // by part label entry
  std::size_t m_parts = 0;
  std::size_t m_totalParts = 0;
  std::vector<std::string> m_failedParts;
  PartDone m_partDone;
};

} // namespace dtkimport
