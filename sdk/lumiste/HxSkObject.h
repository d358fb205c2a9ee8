#pragma once

#include "lumiste/HxSkByteUserData.h"
#include "lumiste/HxSkObjectIds.h"

#include "kit/HxString.h"

#include <memory>

namespace lumiste {
class UserDataList;
}

// Base of every opened database object. An object opened for reading answers queries; every
// change needs it opened for writing and otherwise raises HxSkError(eHxSkNotOpenedForWrite).
// An opened object keeps its database alive; when the object itself is erased meanwhile,
// its operations raise HxSkError(eHxSkInvalidObjectId).

class HxSkObject
{
public:
  virtual ~HxSkObject();

  HxSk::OpenMode openMode() const { return m_mode; }
  bool isWriteEnabled() const { return m_mode == HxSk::kForWrite; }
  void upgradeOpen() { m_mode = HxSk::kForWrite; }
  // The database that holds the object.
  HxSkDatabaseId getDatabase() const;
  // Bytes an application keeps with a table object (layer, linetype, text style, material,
  // raster image, model, block, device, view), one entry per registered application: an
  // import keeps there its link to the source's object. An application that is not
  // registered, or an object that keeps no user data, raises HxSkError(eHxSkInvalidInput).
  // getUserData answers false, and leaves the data alone, when the application keeps nothing.
  void setUserData(HxSkRegAppId appId, const HxSkByteUserData& data);
  bool getUserData(HxSkRegAppId appId, HxSkByteUserData& data) const;

protected:
  HxSkObject(std::shared_ptr<lumiste::DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode);

  // Raises HxSkError(eHxSkNotOpenedForWrite) unless opened for writing; else records that
  // the object changes (noteChange).
  void assertWriteEnabled() const;
  // What a change of this object marks as changed: the object itself by default.
  virtual void noteChange() const;
  // The object's user data; null for objects that keep none.
  virtual lumiste::UserDataList* userDataList() const { return nullptr; }
  lumiste::DatabaseData& data() const { return *m_db; }
  const std::shared_ptr<lumiste::DatabaseData>& dataPtr() const { return m_db; }
  std::uint64_t handle() const { return m_handle; }

  template <class Id>
  Id makeId(std::uint64_t h) const
  {
    return h == 0 ? Id() : Id(m_db, h);
  }

private:
  std::shared_ptr<lumiste::DatabaseData> m_db;
  std::uint64_t m_handle;
  HxSk::OpenMode m_mode;
};
