// The part files of an assembly exported as separate files, read by the import's own read and
// put where the assembly places their products.
#include "document/ExternalPartFiles.h"

#include "io/OcctText.h"

#include "lumiste/HxSkError.h"

#include <STEPConstruct_ExternRefs.hxx>
#include <STEPControl_Reader.hxx>
#include <StepAP214_AppliedExternalIdentificationAssignment.hxx>
#include <StepBasic_Document.hxx>
#include <StepBasic_DocumentFile.hxx>
#include <StepBasic_ExternalSource.hxx>
#include <StepBasic_ProductDefinitionWithAssociatedDocuments.hxx>
#include <TDF_LabelSequence.hxx>
#include <TransferBRep.hxx>
#include <Transfer_TransientProcess.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_Editor.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_WorkSession.hxx>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>

namespace dtkimport {
namespace {

// "STEP: the string at line 4 ..." of a part file: "the string at line 4 ...".
std::string withoutFormat(const std::string& text)
{
  // Searching backwards from position 0 can only match at the start, so this is a prefix test. The
  // callers put the text behind words of their own, where a second format name would stand in
  // mid-sentence.
  for (const char* prefix : {"STEP: ", "IGES: "})
    if (text.rfind(prefix, 0) == 0)
      return text.substr(std::string(prefix).size());
  return text;
}

// What a part file gave: its document, or why it gave none.
struct PartFile
{
  // Empty while whyUnread is set; the products that share the file test this one to tell a read
  // file from a failed one.
  std::optional<CadDocument> cad;
  std::string whyUnread;
};

// The documents the product names: its DOCUMENT_FILE, or those it is defined with.
std::vector<Handle(StepBasic_Document)> documentsOf(const STEPConstruct_ExternRefs& refs, int i)
{
  if (const Handle(StepBasic_DocumentFile) file = refs.DocFile(i); !file.IsNull())
    return {Handle(StepBasic_Document)(file)};
  std::vector<Handle(StepBasic_Document)> documents;
  // The cast gives a null handle for a product defined without documents. The loop tests that
  // before it asks for the count, and the result is then empty.
  const Handle(StepBasic_ProductDefinitionWithAssociatedDocuments) defined =
      Handle(StepBasic_ProductDefinitionWithAssociatedDocuments)::DownCast(refs.ProdDef(i));
  for (int k = 1; !defined.IsNull() && k <= defined->NbDocIds(); ++k)
    documents.push_back(defined->DocIdsValue(k));
  return documents;
}

// The shape the transfer made of the product; null for none.
TopoDS_Shape productShape(const Handle(StepBasic_ProductDefinition) & product,
                          const Handle(Transfer_TransientProcess) & process)
{
  if (product.IsNull() || process.IsNull())
    return TopoDS_Shape();
  // A product the transfer did not reach has no binder, and so no shape to hang a part file on.
  const Handle(Transfer_Binder) binder = process->Find(product);
  return binder.IsNull() ? TopoDS_Shape() : TransferBRep::ShapeResult(binder);
}

} // namespace

// Has to run before the transfer. Products are matched to their part files later by record number,
// not by name, so the blanks do not get in the way.
void blankExternalFileNames(const Handle(StepData_StepModel) & model)
{
  if (model.IsNull())
    return;
  const Handle(TCollection_HAsciiString) blank = new TCollection_HAsciiString("");
  for (int i = 1; i <= model->NbEntities(); ++i) {
    const Handle(Standard_Transient) entity = model->Value(i);
    // The cast also accepts a DOCUMENT_FILE, which is a kind of document, so one branch blanks
    // both.
    if (const Handle(StepBasic_Document) document = Handle(StepBasic_Document)::DownCast(entity); !document.IsNull()) {
      document->SetId(blank);
      document->SetName(blank);
    } else if (const Handle(StepAP214_AppliedExternalIdentificationAssignment) assignment =
                   Handle(StepAP214_AppliedExternalIdentificationAssignment)::DownCast(entity);
               !assignment.IsNull()) {
      assignment->SetAssignedId(blank);
      assignment->SetSource(Handle(StepBasic_ExternalSource)());
    }
  }
}

void addExternalPartFiles(const std::vector<ExternalPart>& parts, STEPControl_Reader& reader,
                          const PartFileRead& readPart, CadDocument& cad)
{
  if (parts.empty())
    return;
  // Points into the caller's list, which stays unchanged for the whole call.
  std::map<std::uint64_t, const ExternalPart*> byRecord;
  for (const ExternalPart& part : parts)
    byRecord.emplace(part.record, &part);
  const Handle(XSControl_WorkSession) session = reader.WS();
  const Handle(StepData_StepModel) model = reader.StepModel();
  if (session.IsNull() || model.IsNull() || session->TransferReader().IsNull())
    return;
  const Handle(Transfer_TransientProcess) process = session->TransferReader()->TransientProcess();
  const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(cad.document->Main());
  STEPConstruct_ExternRefs refs(session);
  refs.LoadExternRefs();
  std::map<std::string, PartFile> files; // by path, each read once
  for (int i = 1; i <= refs.NbExternRefs(); ++i) {
    const ExternalPart* part = nullptr;
    // IdentLabel gives the number the record has in the file, the same number the text scan
    // stored. With several matching documents the last one is taken.
    for (const Handle(StepBasic_Document) & document : documentsOf(refs, i))
      if (const auto found = byRecord.find(std::uint64_t(model->IdentLabel(document))); found != byRecord.end())
        part = found->second;
    const TopoDS_Shape shape = productShape(refs.ProdDef(i), process);
    TDF_Label label;
    // Skips references that name no known part file, and products without a shape or without a
    // label in the document, as there is nowhere to put the part.
    if (!part || shape.IsNull() || !shapes->FindShape(shape, label))
      continue;
    if (part->beside.empty()) {
      // The key is the underlying shape without its location, so one note stands for every
      // placement of the product.
      cad.unreadParts[shape.TShape().get()] = "its part file " + part->written + " is not beside the assembly";
      continue;
    }
    // The slot is made before the read, so a failed file keeps its empty slot and its reason.
    // Later products naming the same path find first false: they neither read the file again nor
    // repeat its messages.
    auto [slot, first] = files.try_emplace(part->beside);
    PartFile& file = slot->second;
    const std::string name = std::filesystem::path(part->beside).filename().string();
    if (first) {
      try {
        file.cad.emplace(readPart(part->beside));
        for (const std::string& left : file.cad->leftOut)
          cad.leftOut.push_back("STEP: the part file " + name + ": " + withoutFormat(left));
        for (const std::string& problem : file.cad->problems)
          cad.problems.push_back("the part file " + name + ": " + problem);
        // Past the reader's cap a part file only counts its problems; they are the assembly's too.
        cad.unlistedProblems += file.cad->unlistedProblems;
        // A part file can itself be an assembly with parts left unread; its notes are carried over
        // to the outer document.
        cad.unreadParts.insert(file.cad->unreadParts.begin(), file.cad->unreadParts.end());
      } catch (const HxSkError& error) {
        file.whyUnread = "its part file " + name + " cannot be read: " + withoutFormat(toUtf8(error.description()));
      }
    }
    if (!file.cad) {
      // Outside the first-read branch, so each product that names the failed file gets the reason,
      // not just the one that triggered the read.
      cad.unreadParts[shape.TShape().get()] = file.whyUnread;
      continue;
    }
    TDF_LabelSequence roots;
    XCAFDoc_DocumentTool::ShapeTool(file.cad->document->Main())->GetFreeShapes(roots);
    // Runs for each product, even when the file was read for an earlier one. The part's document
    // stays in the map until the function ends, so its roots can be extracted again.
    XCAFDoc_Editor::Extract(roots, label);
  }
}

} // namespace dtkimport
