// A view's local viewport id, cached for the last model.
#include "gs/HxGsViewLocalId.h"

#include "gs/HxGsBaseModel.h"

int HxGsViewLocalId::getLocalViewportId(HxGsBaseModel& model)
{
  if (m_modelSerial != model.serial()) {
    m_localId = model.localViewportId(m_view);
    m_modelSerial = model.serial();
  }
  return m_localId;
}
