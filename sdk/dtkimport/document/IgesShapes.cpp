// An IGES file's shapes put into the XCAF document with what its entities give them, in the
// document Open CASCADE's own IGES reader makes, with less memory for a file of many curves.
#include "document/IgesShapes.h"

#include <BRep_Builder.hxx>
#include <IGESBasic_SingularSubfigure.hxx>
#include <IGESBasic_SubfigureDef.hxx>
#include <IGESCAFControl.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESData_IGESEntity.hxx>
#include <IGESData_IGESModel.hxx>
#include <IGESData_LevelListEntity.hxx>
#include <IGESGraph_Color.hxx>
#include <IGESToBRep_CurveAndSurface.hxx>
#include <Message_ProgressScope.hxx>
#include <NCollection_DataMap.hxx>
#include <ShapeExtend_Explorer.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <TDF_TagSource.hxx>
#include <TDataStd_Name.hxx>
#include <TNaming_Builder.hxx>
#include <TopAbs.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <Transfer_Binder.hxx>
#include <Transfer_TransientProcess.hxx>
#include <TransferBRep.hxx>
#include <TransferBRep_ShapeBinder.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_WorkSession.hxx>

#include <algorithm>

namespace dtkimport {
namespace {

std::string trimmed(const Handle(TCollection_HAsciiString) & text)
{
  if (text.IsNull())
    return std::string();
  const std::string s = text->ToCString();
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos)
    return std::string();
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The colour the entity's directory gives it: a colour number or a colour definition's
// intensities, in percent.
std::optional<Quantity_Color> colorOf(const Handle(IGESData_IGESEntity) & entity)
{
  if (entity->DefColor() == IGESData_DefValue)
    return IGESCAFControl::DecodeColor(entity->RankColor());
  if (entity->DefColor() != IGESData_DefReference)
    return std::nullopt;
  const Handle(IGESGraph_Color) color = Handle(IGESGraph_Color)::DownCast(entity->Color());
  if (color.IsNull())
    return std::nullopt;
  double r, g, b;
  color->RGBIntensity(r, g, b);
  const auto fraction = [](double percent) { return std::clamp(percent, 0.0, 100.0) / 100.0; };
  return Quantity_Color(fraction(r), fraction(g), fraction(b), Quantity_TOC_sRGB);
}

std::vector<std::string> layersOf(const Handle(IGESData_IGESEntity) & entity)
{
  std::vector<std::string> layers;
  if (entity->DefLevel() == IGESData_DefOne) {
    layers.push_back(std::to_string(entity->Level()));
  } else if (entity->DefLevel() == IGESData_DefSeveral) {
    const Handle(IGESData_LevelListEntity) list = entity->LevelList();
    for (int i = 1; !list.IsNull() && i <= list->NbLevelNumbers(); ++i)
      layers.push_back(std::to_string(list->LevelNumber(i)));
  }
  return layers;
}

// A compound that is placed, or holds one that is: an assembly of what it holds.
bool isComposite(const TopoDS_Shape& shape)
{
  if (shape.ShapeType() != TopAbs_COMPOUND)
    return false;
  if (!shape.Location().IsIdentity())
    return true;
  for (TopoDS_Iterator it(shape, false, false); it.More(); it.Next())
    if (isComposite(it.Value()))
      return true;
  return false;
}

class DocumentFiller
{
public:
  explicit DocumentFiller(const Handle(TDocStd_Document) & document)
      : m_shapes(XCAFDoc_DocumentTool::ShapeTool(document->Main())),
        m_colors(XCAFDoc_DocumentTool::ColorTool(document->Main())),
        m_layers(XCAFDoc_DocumentTool::LayerTool(document->Main()))
  {}

  void addRoot(const TopoDS_Shape& root)
  {
    if (isComposite(root)) {
      addComposite(root, true);
    } else if (isSingle(root)) {
      addSingle(root);
    } else {
      m_shapes->AddShape(root, false);
    }
  }

  void style(const IgesShapes::Styled& entity)
  {
    TDF_Label label;
    if (entity.color)
      m_colors->AddColor(*entity.color);
    const TopoDS_Shape shape = standInFor(entity.shape);
    if (find(shape, label, entity.color.has_value())) {
      if (entity.color)
        m_colors->SetColor(label, *entity.color, XCAFDoc_ColorGen);
      if (!entity.name.empty())
        TDataStd_Name::Set(label, TCollection_ExtendedString(entity.name.c_str(), true));
      setLayers(label, entity.layers);
    } else if (entity.color) {
      // What an entity that made no part of its own colours is the parts of its shape.
      for (TopoDS_Iterator it(entity.shape); it.More(); it.Next())
        if (find(standInFor(it.Value()), label, true)) {
          m_colors->SetColor(label, *entity.color, XCAFDoc_ColorGen);
          setLayers(label, entity.layers);
        }
    }
    // A subfigure's assembly is named by its definition, not "COMPOUND".
    if (entity.isSubfigure && m_shapes->Search(shape, label, true, true))
      TDataStd_Name::Set(label, TCollection_ExtendedString(entity.subfigureName.c_str()));
  }

  void finish()
  {
    m_colors->ReverseChainsOfTreeNodes();
    m_shapes->UpdateAssemblies();
  }

private:
  static bool isSingle(const TopoDS_Shape& root)
  {
    return (root.ShapeType() == TopAbs_EDGE || root.ShapeType() == TopAbs_VERTEX) && root.Location().IsIdentity();
  }

  // A single curve or point holds no other entity's shape: its label holds its shape and,
  // when the document names shapes by their kind, that name.
  void addSingle(const TopoDS_Shape& root)
  {
    if (m_singles.IsBound(root))
      return;
    const TDF_Label label = TDF_TagSource::NewChild(m_shapes->Label());
    TNaming_Builder(label).Generated(root);
    if (XCAFDoc_ShapeTool::AutoNaming())
      TDataStd_Name::Set(label, TCollection_ExtendedString(TopAbs::ShapeTypeToString(root.ShapeType())));
    m_singles.Bind(root, label);
  }

  // The shape at the compound's place that stands for it in the document.
  static TopoDS_Shape placedAs(const TopoDS_Shape& standIn, const TopoDS_Shape& compound)
  {
    TopoDS_Shape placed = standIn;
    placed.Location(compound.Location());
    placed.Orientation(compound.Orientation());
    return placed;
  }

  // The assembly of a compound that places others: of its composite members, each added the
  // same way, and of its other members as one part where it holds both kinds. Answers what
  // stands for the compound in what holds it, at the compound's place: the compound, or where
  // it holds both kinds or a member stands for itself no more, a compound of what stands for
  // them. Each is added once, unplaced, however many place it, and only a root at its place:
  // assemblies added apart from what holds them were drawn again, at their own placement
  // alone (Open CASCADE's reader draws a subfigure nested in one that holds curves too once
  // more at each level above it, some of them off their place).
  TopoDS_Shape addComposite(const TopoDS_Shape& compound, bool isRoot)
  {
    TopoDS_Shape unplaced = compound;
    unplaced.Location(TopLoc_Location());
    const TopoDS_Shape* done = m_standIns.Seek(unplaced);
    const TopoDS_Shape standIn = done ? *done : addStandIn(compound, unplaced);
    const TopoDS_Shape placed = placedAs(standIn, compound);
    if (isRoot)
      m_shapes->AddShape(placed, isComposite(standIn), false);
    return placed;
  }

  // The compound's stand-in, unplaced, added to the document with what it holds.
  TopoDS_Shape addStandIn(const TopoDS_Shape& compound, const TopoDS_Shape& unplaced)
  {
    BRep_Builder builder;
    TopoDS_Compound simple, composite;
    builder.MakeCompound(simple);
    builder.MakeCompound(composite);
    bool hasSimple = false, hasComposite = false, standsApart = false;
    for (TopoDS_Iterator it(compound, false, false); it.More(); it.Next()) {
      if (isComposite(it.Value())) {
        hasComposite = true;
        const TopoDS_Shape member = addComposite(it.Value(), false);
        standsApart = standsApart || !member.IsEqual(it.Value());
        builder.Add(composite, member);
      } else {
        hasSimple = true;
        builder.Add(simple, it.Value());
      }
    }
    TopoDS_Shape standIn = unplaced;
    if (hasSimple && hasComposite) {
      m_shapes->AddShape(simple, false, false);
      TopoDS_Compound both;
      builder.MakeCompound(both);
      builder.Add(both, simple);
      builder.Add(both, composite);
      standIn = both;
    } else if (standsApart) {
      standIn = composite;
    }
    m_standIns.Bind(unplaced, standIn);
    m_shapes->AddShape(standIn, hasComposite, false);
    return standIn;
  }

  // The shape in the document that stands for an entity's shape.
  TopoDS_Shape standInFor(const TopoDS_Shape& shape) const
  {
    TopoDS_Shape unplaced = shape;
    unplaced.Location(TopLoc_Location());
    const TopoDS_Shape* standIn = m_standIns.Seek(unplaced);
    return standIn ? placedAs(*standIn, shape) : shape;
  }

  bool find(const TopoDS_Shape& shape, TDF_Label& label, bool orSubShape) const
  {
    if (const TDF_Label* single = m_singles.Seek(shape)) {
      label = *single;
      return true;
    }
    return m_shapes->SearchUsingMap(shape, label, false, orSubShape);
  }

  void setLayers(const TDF_Label& label, const std::vector<std::string>& layers)
  {
    for (const std::string& layer : layers)
      m_layers->SetLayer(label, TCollection_ExtendedString(layer.c_str()));
  }

  Handle(XCAFDoc_ShapeTool) m_shapes;
  Handle(XCAFDoc_ColorTool) m_colors;
  Handle(XCAFDoc_LayerTool) m_layers;
  NCollection_DataMap<TopoDS_Shape, TDF_Label, TopTools_ShapeMapHasher> m_singles;
  NCollection_DataMap<TopoDS_Shape, TopoDS_Shape, TopTools_ShapeMapHasher> m_standIns; // unplaced, by compound
};

// Places the subfigure instances whose definitions an earlier instance's healing left healed:
// Open CASCADE's own placing of a definition's shape, which reads the shape the transfer bound
// to the definition and heals nothing.
class HealedInstances
{
public:
  HealedInstances(const Handle(IGESData_IGESModel) & model, const Handle(Transfer_TransientProcess) & process)
      : m_process(process)
  {
    m_placer.SetTransferProcess(process);
    m_placer.SetModel(model);
  }

  // The instance's shape, bound to it as the transfer binds it; null when it is no instance
  // of a definition met healed.
  TopoDS_Shape place(const Handle(Standard_Transient) & root)
  {
    const Handle(IGESBasic_SingularSubfigure) instance = Handle(IGESBasic_SingularSubfigure)::DownCast(root);
    if (instance.IsNull() || !m_healed.count(instance->Subfigure().get()) || m_process->IsBound(root))
      return TopoDS_Shape();
    TopoDS_Shape shape;
    try {
      OCC_CATCH_SIGNALS
      shape = m_placer.TransferGeometry(instance);
    } catch (const Standard_Failure&) {
      return TopoDS_Shape();
    }
    if (!shape.IsNull())
      m_process->Bind(root, new TransferBRep_ShapeBinder(shape));
    return shape;
  }

  // After the transfer healed the root: an instance's definition is healed when the shape
  // bound to it is the one the healing left in the instance (the healing changed nothing, or
  // what it changed went into the definition's shape).
  void healed(const Handle(Standard_Transient) & root, const TopoDS_Shape& shape)
  {
    const Handle(IGESBasic_SingularSubfigure) instance = Handle(IGESBasic_SingularSubfigure)::DownCast(root);
    if (instance.IsNull() || instance->Subfigure().IsNull())
      return;
    const TopoDS_Shape definition = TransferBRep::ShapeResult(m_process, instance->Subfigure());
    if (!definition.IsNull() && definition.TShape() == shape.TShape())
      m_healed.insert(instance->Subfigure().get());
  }

private:
  Handle(Transfer_TransientProcess) m_process;
  IGESToBRep_CurveAndSurface m_placer;
  std::set<const Standard_Transient*> m_healed;
};

} // namespace

IgesShapes transferIgesShapes(IGESControl_Reader& reader, const std::set<const Standard_Transient*>& leftOut,
                              const Message_ProgressRange& progress)
{
  IgesShapes shapes;
  const Handle(IGESData_IGESModel) model = reader.IGESModel();
  const Handle(XSControl_WorkSession) session = reader.WS();
  if (model.IsNull() || session.IsNull() || session->TransferReader().IsNull())
    return shapes;
  const Handle(XSControl_TransferReader) transfer = session->TransferReader();
  const int roots = reader.NbRootsForTransfer();
  transfer->BeginTransfer();
  HealedInstances instances(model, transfer->TransientProcess());
  Message_ProgressScope scope(progress, "Root", roots);
  for (int i = 1; i <= roots && scope.More(); ++i) {
    const Handle(Standard_Transient) root = reader.RootForTransfer(i);
    if (leftOut.count(root.get())) {
      scope.Next();
      continue;
    }
    TopoDS_Shape shape = instances.place(root);
    if (shape.IsNull()) {
      if (transfer->TransferOne(root, false, scope.Next()) == 0)
        continue;
      ++shapes.healed;
      shape = TransferBRep::ShapeResult(transfer->TransientProcess(), root);
      instances.healed(root, shape);
    } else {
      scope.Next();
    }
    // A root that made nothing, or an empty compound, is no shape.
    if (ShapeExtend_Explorer().ShapeType(shape, true) != TopAbs_SHAPE)
      shapes.roots.push_back(shape);
  }
  const Handle(Transfer_TransientProcess) process = transfer->TransientProcess();
  for (int i = 1; !process.IsNull() && i <= model->NbEntities(); ++i) {
    const Handle(IGESData_IGESEntity) entity = model->Entity(i);
    const Handle(Transfer_Binder) binder = entity.IsNull() ? nullptr : process->Find(entity);
    if (binder.IsNull())
      continue;
    IgesShapes::Styled styled;
    styled.shape = TransferBRep::ShapeResult(binder);
    if (styled.shape.IsNull())
      continue;
    styled.color = colorOf(entity);
    if (entity->HasName())
      styled.name = trimmed(entity->NameValue());
    styled.layers = layersOf(entity);
    const Handle(IGESBasic_SubfigureDef) subfigure = Handle(IGESBasic_SubfigureDef)::DownCast(entity);
    if (!subfigure.IsNull() && !subfigure->Name().IsNull()) {
      styled.isSubfigure = true;
      styled.subfigureName = trimmed(subfigure->Name());
    }
    // An entity that gives its shape nothing leaves the document as the roots make it.
    if (styled.color || !styled.name.empty() || !styled.layers.empty() || styled.isSubfigure)
      shapes.entities.push_back(std::move(styled));
  }
  return shapes;
}

bool addIgesShapes(const IgesShapes& shapes, const Handle(TDocStd_Document) & document)
{
  if (shapes.roots.empty())
    return false;
  DocumentFiller filler(document);
  for (const TopoDS_Shape& root : shapes.roots)
    filler.addRoot(root);
  for (const IgesShapes::Styled& entity : shapes.entities)
    filler.style(entity);
  filler.finish();
  return true;
}

} // namespace dtkimport
