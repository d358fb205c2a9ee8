/*
 * Compares the reader's roots with what the transfer bound to them and words a warning for each
 * unnamed root that has no result. It reads the transfer process of the reader's own session, so
 * its answer means something only once the transfer has run on that reader. Without a model,
 * session or process it reports nothing.
 */
#include "document/IgesUntransferred.h"

#include "io/IgesDirectory.h"

#include <IGESControl_Reader.hxx>
#include <IGESData_IGESEntity.hxx>
#include <IGESData_IGESModel.hxx>
#include <IGESData_TransfEntity.hxx>
#include <Interface_Check.hxx>
#include <Transfer_Binder.hxx>
#include <Transfer_TransientProcess.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_WorkSession.hxx>

namespace dtkimport {
namespace {

// The entity as the checks name it: "the LINE at D7".
std::string entityText(const Handle(IGESData_IGESModel) & model, const Handle(IGESData_IGESEntity) & entity)
{
  IgesEntity e;
  e.type = entity->TypeNumber();
  e.form = entity->FormNumber();
  e.sequence = std::size_t(2 * model->Number(entity) - 1);
  return igesEntityText(e);
}

// The first failure the read or the transfer noted on the entity; empty for none.
std::string failureOf(const Handle(Transfer_TransientProcess) & process, const Handle(IGESData_IGESModel) & model,
                      const Handle(Standard_Transient) & entity)
{
  // The transfer's own check comes first, then the model's two, so a failure met in the transfer
  // is preferred to one from the read. Warnings do not count.
  for (const Handle(Interface_Check) & check :
       {process->Check(entity), model->Check(model->Number(entity), false), model->Check(model->Number(entity), true)})
    if (!check.IsNull() && check->NbFails() > 0)
      return check->CFail(1);
  return std::string();
}

} // namespace

std::vector<std::string> untransferredIgesRoots(IGESControl_Reader& reader,
                                                const std::set<const Standard_Transient*>& named)
{
  std::vector<std::string> leftOut;
  const Handle(IGESData_IGESModel) model = reader.IGESModel();
  const Handle(XSControl_WorkSession) session = reader.WS();
  if (model.IsNull() || session.IsNull() || session->TransferReader().IsNull())
    return leftOut;
  const Handle(Transfer_TransientProcess) process = session->TransferReader()->TransientProcess();
  if (process.IsNull())
    return leftOut;
  for (int i = 1; i <= reader.NbRootsForTransfer(); ++i) {
    const Handle(IGESData_IGESEntity) entity = Handle(IGESData_IGESEntity)::DownCast(reader.RootForTransfer(i));
    // Matched by identity, so the pointers have to come from this reader's own model.
    if (named.count(entity.get()))
      continue;
    if (entity.IsNull())
      continue;
    const Handle(Transfer_Binder) binder = process->Find(entity);
    // A binder can be there without a result, holding just the messages of a failed attempt, so
    // its presence alone does not mean a shape.
    if (!binder.IsNull() && binder->HasResult())
      continue;
    std::string text = "IGES: Open CASCADE made no shape of " + entityText(model, entity);
    // A transformation field that names no transformation leaves the entity without one.
    if (entity->HasTransf() && !entity->Transf().IsNull())
      text += ", placed by " + entityText(model, entity->Transf());
    const std::string failure = failureOf(process, model, entity);
    if (!failure.empty())
      text += " (" + failure + ")";
    leftOut.push_back(text + "; it is left out");
  }
  return leftOut;
}

} // namespace dtkimport
