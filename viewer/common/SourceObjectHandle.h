#pragma once
// The handle of the source file's object a scene object was imported from, which the device
// keeps in the object's user data; the native-properties panel looks the object up by it.

#include "lumiste/HxSkByteUserData.h"
#include "lumiste/HxSkDatabase.h"

#include <QtGlobal>

#include <cstring>

// -1 when the object or database is null or the importer kept no handle. Id is the id of an
// entity or of a table object (layer, linetype, model, device, ...).
template <class Id>
qint64 sourceObjectHandle(const Id& object, const HxSkDatabaseId& database)
{
  if (object.isNull() || database.isNull())
    return -1;
  const HxSkRegAppId app = database.openObject(HxSk::kForWrite)->registerApp(HxString(L"ExGsLumisteDevice"));
  HxSkByteUserData data;
  // Fewer than eight bytes carry no usable handle.
  if (!object.openObject()->getUserData(app, data) || data.getSize() < sizeof(quint64))
    return -1;
  quint64 handle = 0;
  std::memcpy(&handle, data.getBytes().data(), sizeof handle);
  return qint64(handle);
}
