/*
 * Reads the handle from the first eight bytes of the user data filed under "ExGsLumisteDevice",
 * through one template behind both overloads.
 */
#include "common/SourceObjectHandle.h"

#include <cstring>

namespace {

template <class Id>
qint64 handleKeptBy(const Id& object, const HxSkDatabaseId& database)
{
  if (object.isNull() || database.isNull())
    return -1;
  const HxSkRegAppId app = database.openObject(HxSk::kForWrite)->registerApp(HxString(L"ExGsLumisteDevice"));
  HxSkByteUserData data;
  // Fewer than eight bytes carry no usable handle.
  if (!object.openObject()->getUserData(app, data) || data.getSize() < sizeof(quint64))
    return -1;
  quint64 handle = 0;
  // Copied rather than read through a cast pointer, since the byte buffer need not be aligned for
  // a quint64. Bytes after the eighth are ignored.
  std::memcpy(&handle, data.getBytes().data(), sizeof handle);
  return qint64(handle);
}

} // namespace

qint64 sourceObjectHandle(const HxSkEntityId& entity, const HxSkDatabaseId& database)
{
  return handleKeptBy(entity, database);
}

qint64 sourceObjectHandle(const HxSkLinetypeId& linetype, const HxSkDatabaseId& database)
{
  return handleKeptBy(linetype, database);
}
