#include "lumiste/HxSkObject.h"

#include "lumiste/detail/DatabaseData.h"
#include "lumiste/detail/Reporting.h"

HxSkObject::HxSkObject(std::shared_ptr<lumiste::DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode)
  : m_db(std::move(db)), m_handle(handle), m_mode(mode)
{
}

HxSkObject::~HxSkObject() = default;

HxSkDatabaseId HxSkObject::getDatabase() const
{
  return HxSkDatabaseId(m_db, kHxSkDatabaseHandle);
}

void HxSkObject::assertWriteEnabled() const
{
  if (m_mode != HxSk::kForWrite)
    lumiste::fail(eHxSkNotOpenedForWrite);
  noteChange();
}

void HxSkObject::noteChange() const
{
  m_db->noteChange(m_handle);
}
