/*
 * Backs opened objects with three shared parts: the database they keep alive, the handle that
 * names them in it, and the mode they were opened in. Changes pass through assertWriteEnabled,
 * which refuses a read-only object before it marks anything as changed; user data is then kept per
 * application in the list a derived class supplies.
 */
#include "lumiste/HxSkObject.h"

#include "lumiste/detail/DatabaseData.h"
#include "lumiste/detail/Reporting.h"
#include "lumiste/store/UserDataList.h"

HxSkObject::HxSkObject(std::shared_ptr<lumiste::DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode)
    : m_db(std::move(db)), m_handle(handle), m_mode(mode)
{}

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

void HxSkObject::setUserData(HxSkRegAppId appId, const HxSkByteUserData& data)
{
  assertWriteEnabled();
  lumiste::UserDataList* list = userDataList();
  // Application ids count from 1: with three registered, 1 to 3 pass.
  if (!list || appId == 0 || appId > m_db->store.registeredApps.size())
    lumiste::fail(eHxSkInvalidInput);
  lumiste::setUserDataEntry(*list, appId, data.getBytes());
}

bool HxSkObject::getUserData(HxSkRegAppId appId, HxSkByteUserData& data) const
{
  const lumiste::UserDataList* list = userDataList();
  const lumiste::UserDataEntry* entry = list ? lumiste::findUserDataEntry(*list, appId) : nullptr;
  if (entry)
    data.setBytes(entry->bytes);
  return entry != nullptr;
}
