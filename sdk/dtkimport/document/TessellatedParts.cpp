/*
 * Adds the triangles found in a STEP text's own records to a document that the reader has already
 * filled. The text becomes parts and usages, which are scaled to the document's unit and handed to
 * a filler. Its map from product definition to label starts with what the transfer made and grows
 * as parts and assemblies are added. Parts must go in before placements, because a usage finds its
 * child through that map. Placements that could not be made come back as warnings, grouped by
 * reason.
 */
#include "document/TessellatedParts.h"

#include "document/StepRecords.h"
#include "document/StepPlacement.h"
#include "document/StepTessellation.h"
#include "document/TransferredLabels.h"

#include <BRep_Builder.hxx>
#include <Poly_Triangulation.hxx>
#include <Quantity_ColorRGBA.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TDataStd_UAttribute.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <XCAFDoc.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace dtkimport {
namespace {

TopoDS_Face faceOf(const TessellatedFace& face)
{
  // Normals count only when there is exactly one per point; otherwise the triangulation is made
  // without them.
  const bool withNormals = face.normals.size() == face.points.size();
  Handle(Poly_Triangulation) triangulation =
      new Poly_Triangulation(int(face.points.size()), int(face.triangles.size()), false, withNormals);
  for (std::size_t i = 0; i < face.points.size(); ++i) {
    triangulation->SetNode(int(i) + 1, face.points[i]);
    // gp_Dir throws on a vector of no length, so a normal shorter than about 1e-12 is not set.
    if (withNormals && face.normals[i].SquareMagnitude() > 1e-24)
      triangulation->SetNormal(int(i) + 1, gp_Dir(face.normals[i]));
  }
  for (std::size_t i = 0; i < face.triangles.size(); ++i) {
    const std::array<int, 3>& t = face.triangles[i];
    // Poly_Triangulation counts nodes from 1 and the records' triangles from 0: (0, 1, 2) is
    // stored as (1, 2, 3).
    triangulation->SetTriangle(int(i) + 1, Poly_Triangle(t[0] + 1, t[1] + 1, t[2] + 1));
  }
  TopoDS_Face made;
  BRep_Builder().MakeFace(made, triangulation);
  return made;
}

// An empty name leaves the label as it is. The text is read as UTF-8.
void setName(const TDF_Label& label, const std::string& name)
{
  if (!name.empty())
    TDataStd_Name::Set(label, TCollection_ExtendedString(name.c_str(), true));
}

bool holdsNothing(const TopoDS_Shape& shape)
{
  return shape.IsNull() || !TopExp_Explorer(shape, TopAbs_VERTEX).More();
}

// Points and placements must take the same factor, or parts would have the right size at the wrong
// distances. Normals are directions and stay as they are. With 25.4, the point (1, 0, 2) becomes
// (25.4, 0, 50.8).
void tessellationInMillimetres(StepTessellation& tessellation, double millimetres)
{
  if (millimetres == 1.0)
    return;
  for (TessellatedPart& part : tessellation.parts)
    for (TessellatedItem& item : part.items)
      for (TessellatedFace& face : item.faces)
        for (gp_Pnt& p : face.points)
          p.SetXYZ(p.XYZ() * millimetres);
  for (StepUsage& usage : tessellation.usages)
    if (usage.placement)
      usage.placement = inMillimetres(*usage.placement, millimetres);
}

class DocumentFiller
{
public:
  // Keeps a reference to the tessellation, which must outlive the filler; the reader is used only
  // here, to look up the labels.
  DocumentFiller(const StepTessellation& tessellation, STEPCAFControl_Reader& reader,
                 const Handle(TDocStd_Document) & document)
      : m_tessellation(tessellation),
        m_shapes(XCAFDoc_DocumentTool::ShapeTool(document->Main())),
        m_colours(XCAFDoc_DocumentTool::ColorTool(document->Main())),
        m_layers(XCAFDoc_DocumentTool::LayerTool(document->Main()))
  {
    // Parts and both ends of each usage are gathered first, so that one walk over the model finds
    // all their labels.
    std::unordered_set<std::uint64_t> wanted;
    for (const TessellatedPart& part : tessellation.parts)
      wanted.insert(part.productDefinition);
    for (const StepUsage& usage : tessellation.usages)
      wanted.insert(usage.parent), wanted.insert(usage.child);
    m_labels = transferredLabels(reader, m_shapes, wanted);
  }

  void addParts()
  {
    for (const TessellatedPart& part : m_tessellation.parts)
      addPart(part);
  }

  // Each placement of the file that the document lacks below the parts: those of products
  // the transfer made nothing of, and of the assemblies above them.
  void addPlacements()
  {
    // Counts usages per pair so that repeated placements of one child are told apart. If the
    // transfer made two components and the file has three usages, the counts 1 and 2 are skipped
    // and 3 is added; a fourth then compares 4 with 3 components and is added too.
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::size_t> placed; // (parent, child) -> usages met
    for (const StepUsage& usage : m_tessellation.usages) {
      // This lookup makes no label, so a child that is itself an assembly the transfer left out
      // has one only if an earlier usage named it as parent: the order of the usages matters.
      const TDF_Label child = labelOf(usage.child);
      const TDF_Label parent = assemblyOf(usage.parent);
      if (parent.IsNull() || child.IsNull()) {
        m_lost.push_back("its assembly holds a shape of its own");
        continue;
      }
      // The transfer's own components of this child come first.
      if (++placed[{usage.parent, usage.child}] <= componentsOf(parent, child))
        continue;
      if (!usage.placement) {
        m_lost.push_back("the file's records do not lead from it to a placement");
        continue;
      }
      const TDF_Label component = m_shapes->AddComponent(parent, child, TopLoc_Location(*usage.placement));
      if (component.IsNull())
        m_lost.push_back("Open CASCADE did not take it");
      else
        setName(component, usage.name);
    }
    // Adding components does not rebuild the assemblies' compound shapes, so this is done once
    // after the last one.
    m_shapes->UpdateAssemblies();
  }

  // Why each placement the document lacks was left out.
  const std::vector<std::string>& lostPlacements() const { return m_lost; }

private:
  void addPart(const TessellatedPart& part)
  {
    // A part the transfer drew exactly is not drawn again from its tessellation of that.
    const auto found = m_labels.find(part.productDefinition);
    const bool drawnExactly = found != m_labels.end() && !XCAFDoc_ShapeTool::IsAssembly(found->second) &&
                              TopExp_Explorer(XCAFDoc_ShapeTool::GetShape(found->second), TopAbs_FACE).More();
    // True for a piece that is to be drawn: every piece when the part has no exact faces, else
    // just those not linked to exact geometry. It serves items and faces alike.
    const auto unlinked = [drawnExactly](const auto& piece) { return !drawnExactly || !piece.linked; };
    BRep_Builder builder;
    TopoDS_Compound shape;
    builder.MakeCompound(shape);
    std::vector<std::pair<std::uint64_t, TopoDS_Shape>> styled; // records with a colour or layer
    const auto styles = [this](std::uint64_t record) {
      return m_tessellation.colours.count(record) || m_tessellation.layers.count(record);
    };
    bool any = false;
    for (const TessellatedItem& item : part.items) {
      if (!unlinked(item))
        continue;
      // Each item gets a compound of its own, so that a colour or layer given to the item has a
      // shape to sit on.
      TopoDS_Compound itemShape;
      builder.MakeCompound(itemShape);
      bool anyOfItem = false;
      for (const TessellatedFace& face : item.faces) {
        if (!unlinked(face))
          continue;
        anyOfItem = true;
        const TopoDS_Face made = faceOf(face);
        builder.Add(itemShape, made);
        if (styles(face.record))
          styled.emplace_back(face.record, made);
      }
      if (!anyOfItem)
        continue;
      any = true;
      builder.Add(shape, itemShape);
      if (styles(item.record))
        styled.emplace_back(item.record, itemShape);
    }
    // Leaves before any label is made, so a part with nothing to draw adds no empty shape to the
    // document.
    if (!any)
      return;
    // The shape must be on its label before the styles are set, since AddSubShape looks for each
    // piece inside the label's shape.
    const TDF_Label partLabel = placePart(part, shape);
    // Items before their faces: the colour nearest a face wins.
    std::stable_partition(styled.begin(), styled.end(),
                          [](const auto& s) { return s.second.ShapeType() == TopAbs_COMPOUND; });
    for (const auto& [record, sub] : styled) {
      const TDF_Label subLabel = m_shapes->AddSubShape(partLabel, sub);
      if (subLabel.IsNull())
        continue;
      if (const auto colour = m_tessellation.colours.find(record); colour != m_tessellation.colours.end()) {
        const StepColour& c = colour->second;
        // The file gives transparency and the document wants opacity: 0.25 becomes an alpha of
        // 0.75.
        const Quantity_ColorRGBA rgba(Quantity_Color(c.red, c.green, c.blue, Quantity_TOC_sRGB),
                                      float(1.0 - c.transparency));
        m_colours->SetColor(subLabel, rgba, XCAFDoc_ColorSurf);
      }
      if (const auto layer = m_tessellation.layers.find(record); layer != m_tessellation.layers.end())
        m_layers->SetLayer(subLabel, TCollection_ExtendedString(layer->second.c_str(), true));
    }
  }

  // The label that draws the part's triangles: the transfer's own part, now with them; a new
  // part in the transfer's assembly of that product; or a new part the placements then place.
  TDF_Label placePart(const TessellatedPart& part, const TopoDS_Compound& shape)
  {
    const auto found = m_labels.find(part.productDefinition);
    if (found == m_labels.end()) {
      // The first false keeps the compound as one part; otherwise its items would be split into
      // components of an assembly.
      const TDF_Label made = m_shapes->AddShape(shape, false, false);
      setName(made, part.name);
      // Registered so that addPlacements finds this part as a child.
      m_labels.emplace(part.productDefinition, made);
      return made;
    }
    const TDF_Label& label = found->second;
    if (XCAFDoc_ShapeTool::IsAssembly(label)) {
      const TDF_Label made = m_shapes->AddShape(shape, false, false);
      setName(made, part.name);
      // The triangles are already in the product's own coordinates, hence the identity location.
      // The map keeps pointing at the assembly, so usages of the product place the whole of it.
      m_shapes->AddComponent(label, made, TopLoc_Location());
      return made;
    }
    const TopoDS_Shape own = XCAFDoc_ShapeTool::GetShape(label);
    if (holdsNothing(own)) {
      m_shapes->SetShape(label, shape);
    } else {
      // What the transfer made stays beside the triangles, and the label keeps its name and the
      // components that refer to it.
      TopoDS_Compound both;
      BRep_Builder builder;
      builder.MakeCompound(both);
      builder.Add(both, own);
      builder.Add(both, shape);
      m_shapes->SetShape(label, both);
    }
    return label;
  }

  TDF_Label labelOf(std::uint64_t definition)
  {
    if (const auto found = m_labels.find(definition); found != m_labels.end())
      return found->second;
    return TDF_Label();
  }

  // The product's assembly, made when the transfer made none (or an empty shape) of it.
  TDF_Label assemblyOf(std::uint64_t definition)
  {
    TDF_Label label = labelOf(definition);
    if (label.IsNull()) {
      label = m_shapes->NewShape();
      const auto name = m_tessellation.productNames.find(definition);
      setName(label, name == m_tessellation.productNames.end() ? std::string() : name->second);
      m_labels.emplace(definition, label);
    }
    if (!XCAFDoc_ShapeTool::IsAssembly(label)) {
      // Null tells addPlacements that this product cannot take components: its label already holds
      // geometry, or is itself a component referring to another shape.
      if (!holdsNothing(XCAFDoc_ShapeTool::GetShape(label)) || XCAFDoc_ShapeTool::IsComponent(label))
        return TDF_Label();
      // This attribute is what IsAssembly tests, so the next usage with the same parent takes the
      // label as it is.
      TDataStd_UAttribute::Set(label, XCAFDoc::AssemblyGUID());
    }
    return label;
  }

  // Counts direct components only, including those addPlacements has added so far.
  static std::size_t componentsOf(const TDF_Label& assembly, const TDF_Label& child)
  {
    std::size_t count = 0;
    TDF_LabelSequence components;
    XCAFDoc_ShapeTool::GetComponents(assembly, components, false);
    for (const TDF_Label& component : components) {
      TDF_Label referred;
      if (XCAFDoc_ShapeTool::GetReferredShape(component, referred) && referred == child)
        ++count;
    }
    return count;
  }

  const StepTessellation& m_tessellation;
  Handle(XCAFDoc_ShapeTool) m_shapes;
  Handle(XCAFDoc_ColorTool) m_colours;
  Handle(XCAFDoc_LayerTool) m_layers;
  std::unordered_map<std::uint64_t, TDF_Label> m_labels;
  std::vector<std::string> m_lost;
};

} // namespace

std::vector<std::string> addTessellatedParts(std::string_view text, STEPCAFControl_Reader& reader,
                                             const Handle(TDocStd_Document) & document, double millimetres)
{
  if (!mayHoldTessellation(text))
    return {};
  const StepRecords records(text);
  StepTessellation tessellation = readStepTessellation(records);
  tessellationInMillimetres(tessellation, millimetres);
  // Copied before the test for emptiness, so the reading's warnings are returned even when there
  // is nothing to add.
  std::vector<std::string> warnings = tessellation.warnings;
  if (tessellation.empty())
    return warnings;
  DocumentFiller filler(tessellation, reader, document);
  filler.addParts();
  filler.addPlacements();
  // One warning per reason rather than per placement: five losses for two reasons give two lines,
  // with their counts.
  std::map<std::string, std::size_t> lost; // by reason
  for (const std::string& why : filler.lostPlacements())
    ++lost[why];
  for (const auto& [why, count] : lost)
    warnings.push_back(
        "STEP: " + std::to_string(count) +
        (count == 1 ? " placement of tessellated geometry is" : " placements of tessellated geometry are") +
        " left out: " + why);
  return warnings;
}

} // namespace dtkimport
