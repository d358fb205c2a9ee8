#pragma once
// The handle of the source file's object an entity was imported from, which the device keeps
// in the entity's user data; the native-properties panel looks the object up by it.

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkLinetype.h"

#include <QtGlobal>

// -1 when the entity or database is null or the importer kept no handle.
qint64 sourceObjectHandle(const HxSkEntityId& entity, const HxSkDatabaseId& database);
// The same for a linetype, which keeps its handle the same way.
qint64 sourceObjectHandle(const HxSkLinetypeId& linetype, const HxSkDatabaseId& database);
