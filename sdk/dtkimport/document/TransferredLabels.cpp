/*
 * Walks the reader's model once and pairs each requested record number with the document label of
 * the shape transferred from it. Without a model, a session or a transfer process the answer is an
 * empty map.
 */
#include "document/TransferredLabels.h"

#include <StepData_StepModel.hxx>
#include <TransferBRep.hxx>
#include <Transfer_TransientProcess.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_WorkSession.hxx>

namespace dtkimport {

std::unordered_map<std::uint64_t, TDF_Label> transferredLabels(STEPCAFControl_Reader& reader,
                                                               const Handle(XCAFDoc_ShapeTool) & shapes,
                                                               const std::unordered_set<std::uint64_t>& numbers)
{
  std::unordered_map<std::uint64_t, TDF_Label> labels;
  const Handle(StepData_StepModel) model = reader.ChangeReader().StepModel();
  const Handle(XSControl_WorkSession) session = reader.ChangeReader().WS();
  if (model.IsNull() || session.IsNull() || session->TransferReader().IsNull())
    return labels;
  const Handle(Transfer_TransientProcess) process = session->TransferReader()->TransientProcess();
  if (process.IsNull())
    return labels;
  // The model counts its entities from 1, and this index is not the number written in the file;
  // IdentLabel gives that one, 376 for #376.
  for (int i = 1; i <= model->NbEntities(); ++i) {
    const Handle(Standard_Transient) entity = model->Value(i);
    const std::uint64_t number = std::uint64_t(model->IdentLabel(entity));
    if (!numbers.count(number))
      continue;
    // The reader's own map knows the assemblies, whose shapes the document rebuilt.
    const TopoDS_Shape shape = TransferBRep::ShapeResult(process, entity);
    TDF_Label label;
    // The document is searched only when the reader's map has no label for the shape; a record
    // found by neither gets no entry.
    if (!shape.IsNull() && (reader.GetShapeLabelMap().Find(shape, label) || shapes->FindShape(shape, label)))
      labels.emplace(number, label);
  }
  return labels;
}

} // namespace dtkimport
