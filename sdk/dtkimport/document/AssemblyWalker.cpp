#include "document/AssemblyWalker.h"

#include "io/OcctText.h"

#include "lumiste/HxSkError.h"

#include <Quantity_ColorRGBA.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_HSequenceOfExtendedString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDF_Tool.hxx>
#include <TDataStd_Name.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <TNaming_NamedShape.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <XCAFDoc_DocumentTool.hxx>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace dtkimport {
namespace {

// A tree node per placement past this many would hold more than the tree is for.
constexpr std::size_t kMostTreeNodes = 50000;

std::string entryOf(const TDF_Label& label)
{
  TCollection_AsciiString entry;
  TDF_Tool::Entry(label, entry);
  return entry.ToCString();
}

std::uint8_t channel(double value)
{
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

// Colours as the file gives them (sRGB), packed as the scene keeps them.
MeshColor meshColor(const Quantity_ColorRGBA& color)
{
  double r, g, b;
  color.GetRGB().Values(r, g, b, Quantity_TOC_sRGB);
  MeshColor c;
  c.packed = std::uint32_t(channel(r)) | std::uint32_t(channel(g)) << 8 | std::uint32_t(channel(b)) << 16;
  c.transparency = std::clamp(1.0 - double(color.Alpha()), 0.0, 1.0);
  return c;
}

std::string hexColor(const MeshColor& c)
{
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", c.packed & 0xFF, c.packed >> 8 & 0xFF, c.packed >> 16 & 0xFF);
  return text;
}

PropertyInfo property(const std::string& name, HxRxPropertyVariant value, float weight)
{
  PropertyInfo p;
  p.name = toHxString(name);
  p.localizedName = p.name;
  p.sectionName = toHxString("General");
  p.weight = weight;
  p.value = std::move(value);
  return p;
}

HxRxPropertyVariant text(const std::string& value)
{
  return HxRxPropertyVariant(toHxString(value));
}

// Component names that writers make up from label entries ("=>[0:1:1:2]") or leave as
// numbers say nothing about the placement.
bool meaningful(const std::string& name)
{
  return !name.empty() && name.rfind("=>", 0) != 0 && name.find_first_not_of("0123456789") != std::string::npos;
}

// Why a part's mesh holds nothing, in words.
std::string nothingDrawn(const ShapeMesh& mesh)
{
  if (mesh.faces == 0)
    return "Open CASCADE made no face and no curve of it (its geometry may lie past any drawing)";
  if (mesh.unmeshedFaces == mesh.faces)
    return "none of its " + std::to_string(mesh.faces) + (mesh.faces == 1 ? " face" : " faces") +
           " could be meshed (its geometry may lie past any drawing)";
  return "its faces gave no triangles";
}

// "face 3" or "faces 1, 4 and 6" (of the part, in its order).
std::string facesText(const std::vector<int>& faces)
{
  std::string text = faces.size() == 1 ? "face " : "faces ";
  for (std::size_t i = 0; i < faces.size(); ++i)
    text += (i == 0 ? "" : i + 1 == faces.size() ? " and " : ", ") + std::to_string(faces[i]);
  return text;
}

std::string secondsText(double seconds)
{
  char text[32];
  std::snprintf(text, sizeof text, "%g s", seconds);
  return text;
}

} // namespace

AssemblyWalker::AssemblyWalker(const CadDocument& cad, CadSceneWriter& writer, double facetResolution,
                               bool collectProperties)
    : m_cad(cad),
      m_writer(writer),
      m_facetResolution(facetResolution),
      m_collect(collectProperties),
      m_shapes(XCAFDoc_DocumentTool::ShapeTool(cad.document->Main())),
      m_colors(XCAFDoc_DocumentTool::ColorTool(cad.document->Main())),
      m_layers(XCAFDoc_DocumentTool::LayerTool(cad.document->Main()))
{}

std::optional<MeshColor> AssemblyWalker::colorOf(const TDF_Label& label) const
{
  Quantity_ColorRGBA color;
  for (const XCAFDoc_ColorType type : {XCAFDoc_ColorSurf, XCAFDoc_ColorGen, XCAFDoc_ColorCurv})
    if (m_colors->GetColor(label, type, color))
      return meshColor(color);
  return std::nullopt;
}

std::string AssemblyWalker::layerOf(const TDF_Label& label) const
{
  const Handle(TColStd_HSequenceOfExtendedString) names = m_layers->GetLayers(label);
  return names.IsNull() || names->IsEmpty() ? std::string() : utf8Of(names->First());
}

std::string AssemblyWalker::subShapeLayerOf(const TDF_Label& part) const
{
  // Writers put the layer on the part's solid, shell or faces rather than on the part.
  TDF_LabelSequence subShapes;
  XCAFDoc_ShapeTool::GetSubShapes(part, subShapes);
  for (const TDF_Label& sub : subShapes)
    if (std::string layer = layerOf(sub); !layer.empty())
      return layer;
  return std::string();
}

std::string AssemblyWalker::unitHint() const
{
  return m_cad.unitName.empty() ? std::string() : " (the file's length unit is " + m_cad.unitName + ")";
}

std::string AssemblyWalker::nameOf(const TDF_Label& label) const
{
  Handle(TDataStd_Name) name;
  return label.FindAttribute(TDataStd_Name::GetID(), name) ? utf8Of(name->Get()) : std::string();
}

std::optional<MeshColor> AssemblyWalker::curveColorOf(const TDF_Label& label) const
{
  Quantity_ColorRGBA color;
  for (const XCAFDoc_ColorType type : {XCAFDoc_ColorCurv, XCAFDoc_ColorGen, XCAFDoc_ColorSurf})
    if (m_colors->GetColor(label, type, color))
      return meshColor(color);
  return std::nullopt;
}

SubShapeColors AssemblyWalker::subShapeColors(const TDF_Label& part) const
{
  // Solids and shells first, then faces, wires and edges: the colour nearest the face or the
  // edge wins. A face takes a surface colour first, an edge a curve colour.
  struct Colored
  {
    TopoDS_Shape shape;
    std::optional<MeshColor> face, curve;
  };
  std::vector<Colored> colored;
  TDF_LabelSequence subShapes;
  XCAFDoc_ShapeTool::GetSubShapes(part, subShapes);
  for (const TDF_Label& sub : subShapes)
    if (const std::optional<MeshColor> face = colorOf(sub))
      colored.push_back({XCAFDoc_ShapeTool::GetShape(sub), face, curveColorOf(sub)});
  std::stable_sort(colored.begin(), colored.end(),
                   [](const Colored& a, const Colored& b) { return a.shape.ShapeType() < b.shape.ShapeType(); });
  SubShapeColors colors;
  for (const Colored& c : colored) {
    for (TopExp_Explorer it(c.shape, TopAbs_FACE); it.More(); it.Next()) {
      colors.faces.UnBind(it.Current());
      colors.faces.Bind(it.Current(), *c.face);
    }
    // An edge or a wire the file colours itself is drawn in its colour, also where it bounds
    // a face.
    const bool marks = c.shape.ShapeType() == TopAbs_EDGE || c.shape.ShapeType() == TopAbs_WIRE;
    for (TopExp_Explorer it(c.shape, TopAbs_EDGE); it.More(); it.Next()) {
      colors.edges.UnBind(it.Current());
      colors.edges.Bind(it.Current(), *c.curve);
      if (marks)
        colors.markedEdges.Add(it.Current());
    }
  }
  keepMarksThatShow(part, colors);
  return colors;
}

namespace {

// Whether the edge bounds faces and each is drawn in the edge's colour (its own, else the
// part's).
bool inItsFacesColour(const TopoDS_Shape& edge, const TopTools_IndexedDataMapOfShapeListOfShape& facesOf,
                      const SubShapeColors& colors, const std::optional<MeshColor>& partColor)
{
  const MeshColor* color = colors.edges.Seek(edge);
  const TopTools_ListOfShape* faces = facesOf.Seek(edge);
  if (!color || !faces || faces->IsEmpty())
    return false;
  for (TopTools_ListOfShape::Iterator face(*faces); face.More(); face.Next()) {
    const MeshColor* faceColor = colors.faces.Seek(face.Value());
    if (faceColor ? *faceColor != *color : !partColor || *partColor != *color)
      return false;
  }
  return true;
}

} // namespace

void AssemblyWalker::keepMarksThatShow(const TDF_Label& part, SubShapeColors& colors) const
{
  // Writers give the curves that trim a face the face's colour (IGES files colour every
  // entity): such an edge shows nothing the face's own edge does not, and is drawn as that.
  if (colors.markedEdges.IsEmpty())
    return;
  const std::optional<MeshColor> own = colorOf(part);
  TopTools_IndexedDataMapOfShapeListOfShape facesOf;
  TopExp::MapShapesAndAncestors(XCAFDoc_ShapeTool::GetShape(part), TopAbs_EDGE, TopAbs_FACE, facesOf);
  TopTools_MapOfShape marked;
  for (TopTools_MapOfShape::Iterator it(colors.markedEdges); it.More(); it.Next())
    if (!inItsFacesColour(it.Key(), facesOf, colors, own))
      marked.Add(it.Key());
  colors.markedEdges = marked;
}

const AssemblyWalker::PartCut& AssemblyWalker::cutOf(const TDF_Label& part)
{
  const std::string entry = entryOf(part);
  const auto found = m_cuts.find(entry);
  if (found != m_cuts.end())
    return found->second;
  const TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(part);
  PartCut cut;
  cut.tessellation = tessellationFor(shape, m_facetResolution);
  cut.colors = subShapeColors(part);
  const MeshOutcome outcome = meshShape(shape, cut.tessellation, kMeshSecondsPerPart, m_cancelled);
  std::string name = nameOf(part);
  if (name.empty())
    name = "Part";
  if (!outcome.bounded.empty())
    m_failedParts.push_back("\"" + name + "\" is cut coarser than asked in " + facesText(outcome.bounded) +
                            ": a cut as fine would take Open CASCADE minutes");
  if (!outcome.coarsened.empty())
    m_failedParts.push_back("\"" + name + "\" is cut coarsely: meshing " + facesText(outcome.coarsened) +
                            " as finely as asked would take more than " + secondsText(kMeshSecondsPerPart));
  if (!outcome.leftOut.empty())
    m_failedParts.push_back("\"" + name + "\" is drawn without " + facesText(outcome.leftOut) +
                            ": even a coarse mesh of them would take more than " +
                            secondsText(kMeshSecondsPerPart / 10.0) + " each");
  return m_cuts.emplace(entry, std::move(cut)).first->second;
}

std::vector<AssemblyWalker::LayerPiece> AssemblyWalker::layerPieces(const TDF_Label& part,
                                                                    const std::string& partLayer) const
{
  const TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(part);
  // Solids and shells first, then faces: the layer nearest the face wins, as colours do.
  std::vector<std::pair<TopoDS_Shape, std::string>> layered;
  TDF_LabelSequence subShapes;
  XCAFDoc_ShapeTool::GetSubShapes(part, subShapes);
  for (const TDF_Label& sub : subShapes)
    if (std::string layer = layerOf(sub); !layer.empty() && layer != partLayer)
      layered.emplace_back(XCAFDoc_ShapeTool::GetShape(sub), std::move(layer));
  if (layered.empty())
    return {LayerPiece{partLayer, shape}};
  std::stable_sort(layered.begin(), layered.end(),
                   [](const auto& a, const auto& b) { return a.first.ShapeType() < b.first.ShapeType(); });
  NCollection_DataMap<TopoDS_Shape, std::string, TopTools_ShapeMapHasher> layerOfFace;
  for (const auto& [sub, layer] : layered)
    for (TopExp_Explorer it(sub, TopAbs_FACE); it.More(); it.Next()) {
      layerOfFace.UnBind(it.Current());
      layerOfFace.Bind(it.Current(), layer);
    }
  // One piece per layer, in the order the faces first show them; the part's own layer keeps
  // the faces no sub-shape puts elsewhere and the curves that bound no face.
  BRep_Builder builder;
  std::vector<LayerPiece> pieces{LayerPiece{partLayer, TopoDS_Compound()}};
  builder.MakeCompound(TopoDS::Compound(pieces.front().shape));
  std::map<std::string, std::size_t> pieceOf{{partLayer, 0}};
  for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
    const std::string* layer = layerOfFace.Seek(it.Current());
    const auto [slot, added] = pieceOf.emplace(layer ? *layer : partLayer, pieces.size());
    if (added) {
      pieces.push_back(LayerPiece{slot->first, TopoDS_Compound()});
      builder.MakeCompound(TopoDS::Compound(pieces.back().shape));
    }
    builder.Add(pieces[slot->second].shape, it.Current());
  }
  for (TopExp_Explorer it(shape, TopAbs_EDGE, TopAbs_FACE); it.More(); it.Next())
    builder.Add(pieces.front().shape, it.Current());
  return pieces;
}

HxSkEntityId AssemblyWalker::drawPart(const TDF_Label& part, const std::string& name, const Inherited& placed,
                                      const HxSkBlockId& into)
{
  HxSkEntityId entity;
  try {
    OCC_CATCH_SIGNALS
    // Points alone or nothing at all: the mesher has nothing to cut (and refuses a part of
    // no size). A part file that could not be read says so below.
    const TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(part);
    if (!m_cad.unreadParts.count(shape.TShape().get()))
      if (const std::string why = nothingToDraw(shape); !why.empty()) {
        m_failedParts.push_back("\"" + name + "\" is left out: " + why);
        return entity;
      }
    const PartCut& cut = cutOf(part);
    // Sub-shapes on layers of their own are drawn apart, each on its layer.
    ShapeMesh whole;
    for (const LayerPiece& piece : layerPieces(part, placed.style.layer)) {
      const ShapeMesh mesh = collectMesh(piece.shape, placed.placement, cut.colors, cut.tessellation);
      PartStyle style = placed.style;
      style.layer = piece.layer;
      if (const HxSkEntityId drawn = m_writer.add(name, mesh, style, into); entity.isNull())
        entity = drawn;
      whole.faces += mesh.faces;
      whole.unmeshedFaces += mesh.unmeshedFaces;
    }
    if (entity.isNull()) {
      const auto unread = m_cad.unreadParts.find(XCAFDoc_ShapeTool::GetShape(part).TShape().get());
      m_failedParts.push_back(
          "\"" + name + "\" is left out: " +
          (unread != m_cad.unreadParts.end() ? unread->second : "it draws nothing, " + nothingDrawn(whole)));
    }
  } catch (const Standard_Failure& failure) {
    m_failedParts.push_back("\"" + name + "\" is left out: " +
                            withOcctDetail("Open CASCADE failed while drawing it", failureDetail(failure)));
  } catch (const HxSkError& error) {
    // The scene refuses what it cannot hold (numbers past any drawing): the part goes.
    m_failedParts.push_back("\"" + name + "\" is left out: " + toUtf8(error.description()) + unitHint());
  }
  return entity;
}

void AssemblyWalker::release(const TDF_Label& part)
{
  // A part drawn in the model at its only placement is drawn no more: its cut and its shape
  // go, so that what the import holds at once is the scene and what is left to draw, not the
  // whole file again beside it.
  m_cuts.erase(entryOf(part));
  BRepTools::Clean(XCAFDoc_ShapeTool::GetShape(part));
  part.ForgetAttribute(TNaming_NamedShape::GetID());
}

void AssemblyWalker::partPlaced(std::size_t count)
{
  if (m_cancelled && m_cancelled())
    throw MeshCancelled();
  m_parts += count;
  if (m_partDone)
    m_partDone(m_parts, m_totalParts);
}

void AssemblyWalker::countUses(const TDF_Label& shape)
{
  // Each assembly's components are counted once, however often the assembly is placed.
  if (m_uses[entryOf(shape)]++ > 0 || !XCAFDoc_ShapeTool::IsAssembly(shape))
    return;
  TDF_LabelSequence components;
  XCAFDoc_ShapeTool::GetComponents(shape, components, false);
  for (const TDF_Label& child : components) {
    TDF_Label referred;
    if (XCAFDoc_ShapeTool::GetReferredShape(child, referred))
      countUses(referred);
  }
}

bool AssemblyWalker::isShared(const TDF_Label& shape) const
{
  const auto found = m_uses.find(entryOf(shape));
  return found != m_uses.end() && found->second > 1;
}

std::size_t AssemblyWalker::placedParts(const TDF_Label& shape)
{
  if (!XCAFDoc_ShapeTool::IsAssembly(shape))
    return 1;
  const std::string entry = entryOf(shape);
  if (const auto found = m_placedParts.find(entry); found != m_placedParts.end())
    return found->second;
  m_placedParts[entry] = 0; // an assembly that places itself counts nothing more
  std::size_t count = 0;
  TDF_LabelSequence components;
  XCAFDoc_ShapeTool::GetComponents(shape, components, false);
  for (const TDF_Label& child : components) {
    TDF_Label referred;
    if (XCAFDoc_ShapeTool::GetReferredShape(child, referred))
      count = std::min(count + placedParts(referred), std::numeric_limits<std::size_t>::max() / 2);
  }
  return m_placedParts[entry] = count;
}

HxSkBlockId AssemblyWalker::blockFor(const TDF_Label& shape, const std::string& caption, const PartStyle& style)
{
  std::string key = entryOf(shape) + "|" + style.layer;
  if (style.color)
    key += "|" + std::to_string(style.color->packed) + "|" + std::to_string(style.color->transparency);
  if (const auto found = m_blocks.find(key); found != m_blocks.end())
    return found->second;
  HxSkBlockId& block = m_blocks[key]; // null while it is defined: a shape that places itself places nothing
  const HxSkBlockId made = m_writer.createBlock(caption);
  const std::size_t before = m_writer.counts().entities + m_writer.counts().inserts;
  const Inherited origin{gp_Trsf(), style};
  const Target into{true, made, HxSkEntityId()};
  if (XCAFDoc_ShapeTool::IsAssembly(shape)) {
    TDF_LabelSequence components;
    XCAFDoc_ShapeTool::GetComponents(shape, components, false);
    for (const TDF_Label& child : components) {
      TDF_Label referred;
      if (XCAFDoc_ShapeTool::GetReferredShape(child, referred))
        visit(referred, child, origin, nullptr, into);
    }
  } else {
    drawPart(shape, caption, origin, made);
  }
  if (m_writer.counts().entities + m_writer.counts().inserts == before) {
    m_writer.removeBlock(made);
    return HxSkBlockId();
  }
  return block = made;
}

void AssemblyWalker::describe(HxSkPXMTreeNode& node, const TDF_Label& shape, const TDF_Label& component,
                              const Inherited& placed) const
{
  const bool assembly = XCAFDoc_ShapeTool::IsAssembly(shape);
  node.addProperty(property("ClassName", text(assembly ? "Assembly" : "Part"), 0.0f));
  if (!m_collect)
    return;
  if (const std::string name = nameOf(shape); !name.empty())
    node.addProperty(property("Name", text(name), 1.0f));
  if (!component.IsNull())
    if (const std::string instance = nameOf(component); !instance.empty())
      node.addProperty(property("Instance", text(instance), 2.0f));
  if (placed.style.color)
    node.addProperty(property("Color", text(hexColor(*placed.style.color)), 3.0f));
  if (!placed.style.layer.empty())
    node.addProperty(property("Layer", text(placed.style.layer), 4.0f));
  const gp_XYZ at = placed.placement.TranslationPart() / m_cad.millimetres;
  char position[96];
  std::snprintf(position, sizeof position, "%g, %g, %g", at.X(), at.Y(), at.Z());
  node.addProperty(property("Position", text(position), 5.0f));
}

HxSkPXMTreeNodePtr AssemblyWalker::treeNode(const std::string& caption, const TDF_Label& shape,
                                            const TDF_Label& component, const Inherited& placed,
                                            const HxSkPXMTreeNodePtr& parent)
{
  if (!parent)
    return nullptr;
  if (m_treeNodes >= kMostTreeNodes) {
    m_treeNote = "the source-model tree lists the first " + std::to_string(kMostTreeNodes) + " placements of " +
                 std::to_string(m_totalParts) + " parts";
    return nullptr;
  }
  ++m_treeNodes;
  HxSkPXMTreeNodePtr node = HxSkPXMTreeNode::create(toHxString(caption), HxRxModelTreeBaseNode::kEntity);
  describe(*node, shape, component, placed);
  parent->addChild(node);
  return node;
}

void AssemblyWalker::visit(const TDF_Label& shape, const TDF_Label& component, const Inherited& above,
                           const HxSkPXMTreeNodePtr& parent, const Target& target)
{
  Inherited here = above;
  if (!component.IsNull())
    here.placement = above.placement * XCAFDoc_ShapeTool::GetLocation(component).Transformation();
  // A placement's own colour and layer come before its part's, the part's before the
  // assembly's around it.
  for (const TDF_Label& label : {shape, component}) {
    if (label.IsNull())
      continue;
    if (const std::optional<MeshColor> color = colorOf(label))
      here.style.color = color;
    if (const std::string layer = layerOf(label); !layer.empty())
      here.style.layer = layer;
  }
  const bool assembly = XCAFDoc_ShapeTool::IsAssembly(shape);
  if (!assembly && here.style.layer.empty())
    here.style.layer = subShapeLayerOf(shape);
  std::string caption = nameOf(shape);
  if (caption.empty() && !component.IsNull() && meaningful(nameOf(component)))
    caption = nameOf(component);
  if (caption.empty())
    caption = assembly ? "Assembly" : "Part";

  const HxSkPXMTreeNodePtr node = treeNode(caption, shape, component, here, parent);
  if (!target.draws && !node)
    return;
  Target inner = target;
  if (target.draws && isShared(shape)) {
    // Drawn once as a block; below it the walk only goes on for the tree.
    HxSkEntityId insert;
    if (const HxSkBlockId block = blockFor(shape, caption, here.style); !block.isNull()) {
      try {
        insert = m_writer.place(caption, block, here.placement, here.style, target.block);
      } catch (const HxSkError& error) {
        m_failedParts.push_back("\"" + caption +
                                "\" is left out at one of its placements: " + toUtf8(error.description()) + unitHint());
      }
    }
    if (target.block.isNull()) {
      partPlaced(placedParts(shape));
      inner.shownBy = insert;
    }
    inner.draws = false;
    if (!node)
      return;
  }
  if (assembly) {
    if (node && !inner.draws && !inner.shownBy.isNull())
      node->linkEntity(inner.shownBy);
    TDF_LabelSequence components;
    XCAFDoc_ShapeTool::GetComponents(shape, components, false);
    for (const TDF_Label& child : components) {
      TDF_Label referred;
      if (XCAFDoc_ShapeTool::GetReferredShape(child, referred))
        visit(referred, child, here, node, inner);
    }
    return;
  }
  if (!inner.draws) {
    if (node && !inner.shownBy.isNull())
      node->linkEntity(inner.shownBy);
    return;
  }
  const HxSkEntityId entity = drawPart(shape, caption, here, inner.block);
  if (inner.block.isNull()) {
    partPlaced(1);
    release(shape);
  }
  if (node && !entity.isNull())
    node->linkEntity(entity);
}

void AssemblyWalker::walk(const HxSkPXMTreeNodePtr& root, const PartDone& partDone)
{
  m_partDone = partDone;
  TDF_LabelSequence layers;
  m_layers->GetLayerLabels(layers);
  for (const TDF_Label& label : layers) {
    TCollection_ExtendedString name;
    if (!m_layers->GetLayer(label, name))
      continue;
    LayerStyle style;
    style.color = colorOf(label);
    style.visible = m_layers->IsVisible(label);
    m_writer.defineLayer(utf8Of(name), style);
  }
  TDF_LabelSequence roots;
  m_shapes->GetFreeShapes(roots);
  // A free shape can be a placement of a part or assembly (IGES roots that are subfigure
  // instances): it places what it refers to as a component does, so that what several place is
  // cut once and drawn as a block.
  std::vector<std::pair<TDF_Label, TDF_Label>> placed; // (what is drawn, the placement; null: none)
  for (const TDF_Label& label : roots) {
    TDF_Label referred;
    if (XCAFDoc_ShapeTool::IsReference(label) && XCAFDoc_ShapeTool::GetReferredShape(label, referred))
      placed.emplace_back(referred, label);
    else
      placed.emplace_back(label, TDF_Label());
  }
  for (const auto& [shape, placement] : placed)
    countUses(shape);
  for (const auto& [shape, placement] : placed)
    m_totalParts += placedParts(shape);
  for (const auto& [shape, placement] : placed)
    visit(shape, placement, Inherited{}, root, Target{});
}

} // namespace dtkimport
