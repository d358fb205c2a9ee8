// cad-occt-reference [--shortest-edge] FILE [CODEPAGE]: Open CASCADE's own read of a STEP or IGES file, with
// nothing of this project's import: the XCAF reader at its defaults (names, colours, layers),
// each placed part as its document explorer gives it, meshed by BRepMesh_IncrementalMesh at a
// chord height of a thousandth of the part's diagonal and half a radian (with --shortest-edge,
// no facet edge shorter than the chord height: at the mesher's default it never ends on some
// long springs). Prints one JSON
// object: the file's unit in millimetres, and per placed part its name, colour, the colours
// of its faces, its box (millimetres, from its triangles) and its triangle count. CODEPAGE
// ("CP1251") is the code page Open CASCADE reads a STEP file's 8-bit names in.
#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESCAFControl_Reader.hxx>
#include <IGESData_IGESModel.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Poly_Triangulation.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XCAFPrs.hxx>
#include <XCAFPrs_DocumentExplorer.hxx>
#include <XCAFPrs_IndexedDataMapOfShapeStyle.hxx>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

std::string hexColour(const Quantity_Color& color)
{
  double r, g, b;
  color.Values(r, g, b, Quantity_TOC_sRGB);
  const auto channel = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", channel(r), channel(g), channel(b));
  return text;
}

std::string json(const std::string& text)
{
  std::string out = "\"";
  for (const unsigned char c : text) {
    if (c == '"' || c == '\\')
      out += '\\', out += char(c);
    else if (c < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else
      out += char(c);
  }
  return out + "\"";
}

std::string utf8(const TCollection_ExtendedString& text)
{
  std::string out(std::size_t(text.LengthOfCString()) + 1, '\0');
  Standard_PCharacter buffer = out.data();
  text.ToUTF8CString(buffer);
  out.resize(std::strlen(out.c_str()));
  return out;
}

std::string nameOf(const TDF_Label& label)
{
  Handle(TDataStd_Name) name;
  return label.FindAttribute(TDataStd_Name::GetID(), name) ? utf8(name->Get()) : std::string();
}

// Millimetres per unit of the length units a STEP file names.
double stepUnitMillimetres(std::string name)
{
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  static const std::map<std::string, double> units = {
      {"millimetre", 1.0}, {"millimeter", 1.0}, {"centimetre", 10.0}, {"centimeter", 10.0}, {"decimetre", 100.0},
      {"metre", 1000.0},   {"meter", 1000.0},   {"kilometre", 1e6},   {"micrometre", 1e-3}, {"inch", 25.4},
      {"foot", 304.8},     {"feet", 304.8},     {"yard", 914.4},      {"mile", 1609344.0},
  };
  const auto found = units.find(name);
  return found == units.end() ? 1.0 : found->second;
}

// Whether no facet edge may be shorter than the chord height (--shortest-edge): at the mesher's
// default (a tenth of it) Open CASCADE never ends on some long springs.
bool shortestEdgeAtChordHeight = false;

// Meshes the part's shape once, at a thousandth of its diagonal; its triangle count.
std::size_t meshed(const TopoDS_Shape& shape, std::map<const void*, std::size_t>& done)
{
  const auto found = done.find(shape.TShape().get());
  if (found != done.end())
    return found->second;
  Bnd_Box box;
  BRepBndLib::Add(shape, box);
  const double diagonal = box.IsVoid() || box.IsOpen() ? 1.0 : std::sqrt(box.SquareExtent());
  IMeshTools_Parameters parameters;
  parameters.Deflection = std::max(diagonal, 1e-6) * 1e-3;
  parameters.Angle = 0.5;
  if (shortestEdgeAtChordHeight)
    parameters.MinSize = parameters.Deflection;
  BRepMesh_IncrementalMesh(shape, parameters);
  std::size_t triangles = 0;
  for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
    TopLoc_Location location;
    const Handle(Poly_Triangulation) t = BRep_Tool::Triangulation(TopoDS::Face(f.Current()), location);
    triangles += t.IsNull() ? 0 : std::size_t(t->NbTriangles());
  }
  done.emplace(shape.TShape().get(), triangles);
  return triangles;
}

// The box of the placed shape's triangles, and of its free edges' vertices.
Bnd_Box triangleBox(const TopoDS_Shape& placed)
{
  Bnd_Box box;
  for (TopExp_Explorer f(placed, TopAbs_FACE); f.More(); f.Next()) {
    TopLoc_Location location;
    const Handle(Poly_Triangulation) t = BRep_Tool::Triangulation(TopoDS::Face(f.Current()), location);
    if (t.IsNull())
      continue;
    for (int i = 1; i <= t->NbNodes(); ++i)
      box.Add(t->Node(i).Transformed(location.Transformation()));
  }
  if (box.IsVoid())
    BRepBndLib::Add(placed, box);
  return box;
}

} // namespace

int main(int argc, char** argv)
{
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args.front() == "--shortest-edge") {
    shortestEdgeAtChordHeight = true;
    args.erase(args.begin());
  }
  if (args.empty()) {
    std::fprintf(stderr, "usage: cad-occt-reference [--shortest-edge] FILE [CODEPAGE]\n");
    return 2;
  }
  Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_Printer));
  const std::string path = args[0];
  std::string extension = path.substr(path.find_last_of('.') + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  Handle(TDocStd_Document) document;
  XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", document);
  double millimetres = 1.0;
  bool read = false;
  if (extension == "stp" || extension == "step") {
    STEPCAFControl_Reader reader;
    // Tolerances, views and materials draw nothing, and reading them crashes Open CASCADE 7.6
    // on a Creo 2021 file of the corpus.
    reader.SetGDTMode(false);
    reader.SetViewMode(false);
    reader.SetMatMode(false);
    if (args.size() > 1)
      Interface_Static::SetCVal("read.step.codepage", args[1].c_str());
    read = reader.ReadFile(path.c_str()) == IFSelect_RetDone;
    if (read) {
      TColStd_SequenceOfAsciiString lengths, angles, solids;
      reader.ChangeReader().FileUnits(lengths, angles, solids);
      millimetres = lengths.IsEmpty() ? 1.0 : stepUnitMillimetres(lengths.First().ToCString());
      read = reader.Transfer(document);
    }
  } else {
    IGESCAFControl_Reader reader;
    read = reader.ReadFile(path.c_str()) == IFSelect_RetDone;
    if (read) {
      millimetres = reader.IGESModel()->GlobalSection().UnitValue();
      read = reader.Transfer(document);
    }
  }
  std::printf("{\"read\": %s, \"unitMillimetres\": %.12g, \"parts\": [", read ? "true" : "false", millimetres);
  std::map<const void*, std::size_t> meshes;
  bool first = true;
  for (XCAFPrs_DocumentExplorer it(document, XCAFPrs_DocumentExplorerFlags_OnlyLeafNodes); read && it.More();
       it.Next()) {
    const XCAFPrs_DocumentNode& node = it.Current();
    const TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(node.RefLabel);
    if (shape.IsNull())
      continue;
    const std::size_t triangles = meshed(shape, meshes);
    const Bnd_Box box = triangleBox(shape.Located(node.Location));
    XCAFPrs_IndexedDataMapOfShapeStyle styles;
    XCAFPrs::CollectStyleSettings(node.RefLabel, TopLoc_Location(), styles);
    std::set<std::string> faceColours;
    for (XCAFPrs_IndexedDataMapOfShapeStyle::Iterator s(styles); s.More(); s.Next())
      if (s.Value().IsSetColorSurf())
        faceColours.insert(hexColour(s.Value().GetColorSurf()));
    std::printf("%s\n  {\"name\": %s, \"colour\": %s, \"faceColours\": [", first ? "" : ",",
                json(nameOf(node.RefLabel)).c_str(),
                node.Style.IsSetColorSurf() ? json(hexColour(node.Style.GetColorSurf())).c_str() : "null");
    bool firstColour = true;
    for (const std::string& c : faceColours) {
      std::printf("%s%s", firstColour ? "" : ", ", json(c).c_str());
      firstColour = false;
    }
    double b[6] = {};
    if (!box.IsVoid())
      box.Get(b[0], b[1], b[2], b[3], b[4], b[5]);
    std::printf("], \"box\": [%.9g, %.9g, %.9g, %.9g, %.9g, %.9g], \"triangles\": %zu}", b[0], b[1], b[2], b[3], b[4],
                b[5], triangles);
    first = false;
  }
  std::printf("\n]}\n");
  return read ? 0 : 1;
}
