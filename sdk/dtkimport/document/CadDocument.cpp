#include "document/CadDocument.h"

#include "document/ExternalPartFiles.h"
#include "document/ExternalParts.h"
#include "document/IgesPlacingCycles.h"
#include "document/IgesShapes.h"
#include "document/IgesUnit.h"
#include "document/IgesUntransferred.h"
#include "document/StepCodePage.h"
#include "document/StepModelReader.h"
#include "document/StepReferenceGraph.h"
#include "document/LeftOutPlacements.h"
#include "document/TessellatedParts.h"

#include "io/LargeStack.h"
#include "io/OcctText.h"
#include "io/ReadProblems.h"

#include "kit/HxNamedFile.h"
#include "lumiste/HxSkError.h"

#include <HeaderSection_FileSchema.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESData_IGESModel.hxx>
#include <Interface_HArray1OfHAsciiString.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_ProgressIndicator.hxx>
#include <Message_ProgressScope.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <StepData_StepModel.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_SequenceOfAsciiString.hxx>
#include <TDF_AttributeIterator.hxx>
#include <TDF_ChildIterator.hxx>
#include <TDF_LabelSequence.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_GraphNode.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

namespace dtkimport {
namespace {

// What a read takes beyond its file: the cancel, the code page of 8-bit names and the files of
// the assemblies it is a part file of.
struct ReadContext
{
  std::function<bool()> cancelled;
  std::string nameCodePage;
  std::vector<std::string> assemblies;
};

// Every document is in millimetres, whatever its file's unit: the transfer converts to them.
// Open CASCADE's own tolerances (the healing's largest, the confusion distance, the mesher's)
// are given in millimetres; read in a file's metres, centimetres or inches, faces heal and cut
// otherwise than they do for the same model in millimetres.
constexpr double kDocumentMillimetres = 1.0;

// Part files nested past this many assemblies are no assembly a writer makes.
constexpr std::size_t kDeepestAssemblies = 8;

CadDocument readWithin(const std::string& path, const ReadContext& context);

[[noreturn]] void fail(HxSkResult code, CadFormat format, const std::string& text)
{
  throw HxSkError(code, toHxString(std::string(formatName(format)) + ": " + text));
}

// Millimetres per unit of the length units that STEP files name.
double stepUnitMillimetres(std::string name)
{
  for (char& c : name)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const std::map<std::string, double> units = {
      {"millimetre", 1.0}, {"millimeter", 1.0}, {"centimetre", 10.0},   {"centimeter", 10.0}, {"decimetre", 100.0},
      {"metre", 1000.0},   {"meter", 1000.0},   {"kilometre", 1e6},     {"micrometre", 1e-3}, {"micron", 1e-3},
      {"nanometre", 1e-6}, {"inch", 25.4},      {"foot", 304.8},        {"feet", 304.8},      {"yard", 914.4},
      {"mile", 1609344.0}, {"mil", 0.0254},     {"microinch", 25.4e-6},
  };
  const auto found = units.find(name);
  return found == units.end() ? 0.0 : found->second;
}

// Stops the transfer of the file's records into shapes once the import is cancelled.
class TransferBreak : public Message_ProgressIndicator
{
public:
  explicit TransferBreak(const std::function<bool()>& cancelled) : m_cancelled(cancelled) {}

  Standard_Boolean UserBreak() override { return m_cancelled && m_cancelled(); }

protected:
  void Show(const Message_ProgressScope&, const Standard_Boolean) override {}

private:
  const std::function<bool()>& m_cancelled;
};

[[noreturn]] void failCancelled(CadFormat format)
{
  fail(eHxSkImportFailed, format, "the import was cancelled");
}

Handle(TDocStd_Document) newDocument()
{
  Handle(TDocStd_Document) document;
  XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", document);
  return document;
}

std::string schemaOf(const Handle(StepData_StepModel) & model)
{
  if (model.IsNull())
    return std::string();
  Handle(HeaderSection_FileSchema) schema =
      Handle(HeaderSection_FileSchema)::DownCast(model->HeaderEntity(STANDARD_TYPE(HeaderSection_FileSchema)));
  if (schema.IsNull() || schema->NbSchemaIdentifiers() < 1)
    return std::string();
  return schema->SchemaIdentifiersValue(1)->ToCString();
}

void restorePlacements(const std::string& text, const StepRepair& repair, STEPCAFControl_Reader& reader,
                       CadDocument& cad);

// A part file of the assembly at the path.
CadDocument readPartFile(const std::string& part, const std::string& assembly, const ReadContext& context)
{
  // Read as a file the assembly names: a regular file no larger than a part file may be.
  if (const HxNamedFile named = HxNamedFile::check(part, HxNamedFileKind::kModelPart); !named.isRead())
    fail(eHxSkCantOpenFile, CadFormat::Step, named.problem);
  std::error_code error;
  const std::string file = std::filesystem::weakly_canonical(part, error).string();
  ReadContext inner = context;
  inner.assemblies.push_back(std::filesystem::weakly_canonical(assembly, error).string());
  if (std::find(inner.assemblies.begin(), inner.assemblies.end(), file) != inner.assemblies.end())
    fail(eHxSkDamagedFile, CadFormat::Step, "it is an assembly that holds it");
  if (inner.assemblies.size() > kDeepestAssemblies)
    fail(eHxSkDamagedFile, CadFormat::Step,
         "it lies " + std::to_string(inner.assemblies.size()) + " assemblies deep, past any assembly's nesting");
  return readWithin(part, inner);
}

void readStep(const std::string& path, const StepRepair& repair, const ReadContext& context, CadDocument& cad)
{
  const std::function<bool()>& cancelled = context.cancelled;
  const std::string& nameCodePage = context.nameCodePage;
  STEPCAFControl_Reader reader;
  reader.SetColorMode(true);
  reader.SetNameMode(true);
  reader.SetLayerMode(true);
  reader.SetPropsMode(false);
  // Tolerances, views and materials draw nothing here; reading them has crashed inside Open
  // CASCADE on files that are otherwise sound.
  reader.SetGDTMode(false);
  reader.SetViewMode(false);
  reader.SetMatMode(false);
  std::ifstream file(path, std::ios::binary);
  const std::string own((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::string repaired = repair.empty() ? std::string() : repairedStepText(own, repair);
  // The file's own text, kept for the placements and tessellated faces the mend leaves out.
  static const std::string kUnmended;
  const std::string& text = repair.empty() ? kUnmended : own;
  std::string_view records = repair.empty() ? std::string_view(own) : std::string_view(repaired);
  // Part files the assembly names, found beside it by their names alone, are read below as
  // this file is.
  const std::vector<ExternalPart> externalParts = externalPartsOf(records, path);
  // Named before the read, so that a file refused for holding nothing says where its parts are.
  if (std::any_of(externalParts.begin(), externalParts.end(), [](const ExternalPart& p) { return p.beside.empty(); }))
    cad.leftOut.push_back("STEP: " + externalPartsText(externalParts));
  const Resource_FormatType codePage = repair.eightBitNames ? stepNameCodePage(nameCodePage) : Resource_FormatType_UTF8;
  StepModelRead read = readStepModel(records, codePage, reader.ChangeReader(), path);
  if (read.outcome == StepModelRead::Unreadable)
    fail(eHxSkDamagedFile, CadFormat::Step,
         "the file's records could not be read" +
             (read.problems.empty() ? std::string() : ": " + read.problems.front()));
  cad.problems = std::move(read.problems);
  cad.unlistedProblems = read.unlistedProblems;
  for (const std::string& left : read.leftOut)
    cad.leftOut.push_back("STEP: " + left);
  // Scopes, which no writer of today writes: Open CASCADE's own reader frees memory it does
  // not own at the end of every scope (the process aborted), so they are read by neither.
  if (read.outcome == StepModelRead::Scoped)
    fail(eHxSkDamagedFile, CadFormat::Step,
         "the file uses scopes (&SCOPE at line " + std::to_string(read.scopeLine) +
             "), which no reader here reads safely; it is not read");
  cad.schema = schemaOf(reader.ChangeReader().StepModel());
  blankExternalFileNames(reader.ChangeReader().StepModel());
  TColStd_SequenceOfAsciiString lengths, angles, solidAngles;
  reader.ChangeReader().FileUnits(lengths, angles, solidAngles);
  cad.unitName = lengths.IsEmpty() ? std::string("millimetre") : std::string(lengths.First().ToCString());
  cad.millimetres = stepUnitMillimetres(cad.unitName);
  if (cad.millimetres <= 0.0) {
    // A unit the list does not know is read as millimetres, which Open CASCADE converts to.
    cad.unitName += " (read as millimetre)";
    cad.millimetres = 1.0;
  }
  XCAFDoc_DocumentTool::SetLengthUnit(cad.document, kDocumentMillimetres, UnitsMethods_LengthUnit_Millimeter);
  const Handle(TransferBreak) transferBreak = new TransferBreak(cancelled);
  const bool transferred = reader.Transfer(cad.document, transferBreak->Start());
  if (cancelled && cancelled())
    failCancelled(CadFormat::Step);
  // A file whose shapes are all tessellated leaves the transfer nothing to make: they are read below.
  if (!transferred && text.empty())
    fail(eHxSkDamagedFile, CadFormat::Step, "Open CASCADE could not make shapes of the file's records");
  if (codePage != Resource_FormatType_UTF8)
    cad.leftOut.push_back("STEP: the file's names hold bytes that are no UTF-8; they are read in " +
                          codePageName(codePage));
  if (!repair.droppedPlacements.empty())
    restorePlacements(text, repair, reader, cad);
  // What Open CASCADE does not read of the tessellated geometry, after every placement it
  // made, so that those it made are not made again. The check gives it every tessellated
  // face without its lists: a file it did not mend holds none.
  const std::vector<std::string> tessellated =
      addTessellatedParts(text, reader, cad.document, cad.millimetres / kDocumentMillimetres);
  cad.leftOut.insert(cad.leftOut.end(), tessellated.begin(), tessellated.end());
  addExternalPartFiles(
      externalParts, reader.ChangeReader(), [&](const std::string& part) { return readPartFile(part, path, context); },
      cad);
}

void restorePlacements(const std::string& text, const StepRepair& repair, STEPCAFControl_Reader& reader,
                       CadDocument& cad)
{
  // What the mend left out of Open CASCADE's read is placed from the file's records.
  const RestoredPlacements restored =
      restoreLeftOutPlacements(text, repair, reader, cad.document, cad.millimetres / kDocumentMillimetres);
  const auto aboutPlacements = [](const std::string& warning) {
    return warning.find("placements are read and") != std::string::npos;
  };
  cad.leftOut.erase(std::remove_if(cad.leftOut.begin(), cad.leftOut.end(), aboutPlacements), cad.leftOut.end());
  if (restored.lost > 0)
    cad.leftOut.push_back("STEP: " + std::to_string(restored.lost) +
                          (restored.lost == 1 ? " placement is" : " placements are") +
                          " left out: the file's records do not lead from it to both products and a placement");
}

// A copy of an IGES file with the entities of the repair nulled, removed when it goes.
class RepairedCopy
{
public:
  RepairedCopy(const std::string& path, const IgesRepair& repair)
  {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string name = (std::filesystem::temp_directory_path() / "dtkimport-XXXXXX.igs").string();
    const int fd = ::mkstemps(name.data(), 4);
    if (fd < 0)
      fail(eHxSkCantOpenFile, CadFormat::Iges, "no temporary copy of the file could be made");
    ::close(fd);
    m_path = name;
    std::ofstream(m_path, std::ios::binary) << repairedIgesText(text, repair);
  }
  ~RepairedCopy()
  {
    std::error_code ignored;
    std::filesystem::remove(m_path, ignored);
  }
  const std::string& path() const { return m_path; }

private:
  std::string m_path;
};

// The file's entities made shapes; the entities go when the reader does.
IgesShapes transferIges(const std::string& path, const ReadContext& context, CadDocument& cad)
{
  const std::function<bool()>& cancelled = context.cancelled;
  IGESControl_Reader reader;
  if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
    fail(eHxSkDamagedFile, CadFormat::Iges, "Open CASCADE could not read the file's entities");
  const Handle(IGESData_IGESModel) model = reader.IGESModel();
  const std::vector<std::string> unit = mendIgesUnit(model->ChangeGlobalSection());
  cad.leftOut.insert(cad.leftOut.end(), unit.begin(), unit.end());
  const IGESData_GlobalSection& global = model->GlobalSection();
  // The unit the flag gives, which the transfer reads, whatever the name says beside it.
  cad.unitName = igesUnitName(global);
  cad.millimetres = global.UnitValue() > 0.0 ? global.UnitValue() : 1.0;
  XCAFDoc_DocumentTool::SetLengthUnit(cad.document, kDocumentMillimetres, UnitsMethods_LengthUnit_Millimeter);
  model->ChangeGlobalSection().SetCascadeUnit(kDocumentMillimetres);
  const IgesModelMend mend = mendIgesPlacingCycles(model);
  cad.leftOut.insert(cad.leftOut.end(), mend.warnings.begin(), mend.warnings.end());
  const Handle(TransferBreak) transferBreak = new TransferBreak(cancelled);
  IgesShapes shapes = transferIgesShapes(reader, mend.leftOut, transferBreak->Start());
  if (cancelled && cancelled())
    failCancelled(CadFormat::Iges);
  const std::vector<std::string> untransferred = untransferredIgesRoots(reader, mend.leftOut);
  cad.leftOut.insert(cad.leftOut.end(), untransferred.begin(), untransferred.end());
  return shapes;
}

void readIges(const std::string& path, const ReadContext& context, CadDocument& cad)
{
  if (!addIgesShapes(transferIges(path, context, cad), cad.document))
    fail(eHxSkDamagedFile, CadFormat::Iges, "Open CASCADE could not make shapes of the file's entities");
}

// Reads the file into the document with Open CASCADE's messages collected; HxSkError when it
// cannot be read or holds no shape.
void readDocument(const std::string& path, const std::string& readPath, const FileRepair& repair,
                  const ReadContext& context, CadDocument& cad)
{
  const Handle(ReadProblems) problems = new ReadProblems;
  const Handle(Message_Messenger) messenger = Message::DefaultMessenger();
  messenger->AddPrinter(problems);
  try {
    OCC_CATCH_SIGNALS
    if (cad.format == CadFormat::Step)
      readStep(path, repair.step, context, cad);
    else
      readIges(readPath, context, cad);
  } catch (const Standard_Failure& failure) {
    messenger->RemovePrinter(problems);
    fail(eHxSkDamagedFile, cad.format, withOcctDetail("Open CASCADE stopped reading the file", failureDetail(failure)));
  } catch (...) {
    messenger->RemovePrinter(problems);
    throw;
  }
  messenger->RemovePrinter(problems);
  const std::vector<std::string> messages = problems->messages();
  cad.problems.insert(cad.problems.end(), messages.begin(), messages.end());
  TDF_LabelSequence roots;
  XCAFDoc_DocumentTool::ShapeTool(cad.document->Main())->GetFreeShapes(roots);
  if (roots.IsEmpty())
    fail(eHxSkEmptyImport, cad.format, "the file holds no shape");
}

} // namespace

HxSkError withLeftOut(const HxSkError& error, const std::vector<std::string>& leftOut)
{
  constexpr std::size_t kListed = 10;
  std::string text = toUtf8(error.description());
  for (std::size_t i = 0; i < leftOut.size() && i < kListed; ++i)
    text += "\n" + leftOut[i];
  if (leftOut.size() > kListed)
    text += "\n... and " + std::to_string(leftOut.size() - kListed) + " more";
  return HxSkError(error.code(), toHxString(text));
}

CadDocument::CadDocument(CadDocument&& other) noexcept
    : document(std::move(other.document)),
      format(other.format),
      schema(std::move(other.schema)),
      unitName(std::move(other.unitName)),
      millimetres(other.millimetres),
      problems(std::move(other.problems)),
      unlistedProblems(other.unlistedProblems),
      leftOut(std::move(other.leftOut)),
      unreadParts(std::move(other.unreadParts))
{
  other.document.Nullify();
}

CadDocument::~CadDocument()
{
  closeXcafDocument(document);
}

void closeXcafDocument(const Handle(TDocStd_Document) & document)
{
  // The application keeps every document it made until it is closed.
  if (document.IsNull() || !document->IsOpened())
    return;
  for (TDF_ChildIterator label(document->Main().Root(), true); label.More(); label.Next())
    for (TDF_AttributeIterator attribute(label.Value()); attribute.More(); attribute.Next()) {
      const Handle(XCAFDoc_GraphNode) node = Handle(XCAFDoc_GraphNode)::DownCast(attribute.Value());
      if (node.IsNull())
        continue;
      while (node->NbFathers() > 0)
        node->UnSetFather(1);
      while (node->NbChildren() > 0)
        node->UnSetChild(1);
    }
  XCAFApp_Application::GetApplication()->Close(document);
}

namespace {

CadDocument readWithin(const std::string& path, const ReadContext& context)
{
  CadDocument cad;
  cad.format = formatOf(path);
  const FileRepair repair = checkComplete(path, cad.format);
  std::optional<RepairedCopy> repaired;
  if (!repair.iges.empty())
    repaired.emplace(path, repair.iges);
  const std::string& readPath = repaired ? repaired->path() : path;
  cad.document = newDocument();
  cad.leftOut = cad.format == CadFormat::Step ? repair.step.warnings : repair.iges.warnings;
  try {
    runWithStack(kReadStackBytes, [&] { readDocument(path, readPath, repair, context, cad); });
  } catch (const HxSkError& error) {
    throw withLeftOut(error, cad.leftOut);
  }
  return cad;
}

} // namespace

CadDocument readCadDocument(const std::string& path, const std::function<bool()>& cancelled,
                            const std::string& nameCodePage)
{
  ReadContext context;
  context.cancelled = cancelled;
  context.nameCodePage = nameCodePage;
  return readWithin(path, context);
}

} // namespace dtkimport
