#pragma once

#include "db/HxDbDatabase.h"
#include "db/HxDbExport.h"
#include "lumiste/HxSkObjectIds.h"

#include <map>
#include <set>

class HxSkEntityContainer;

// Writes what a drawing's block table records hold into a Lumiste database: each entity
// becomes an entity of the same colour on a layer of the same name, a block reference an
// insert of a Lumiste block made from the block's definition. Blocks and layers are made
// once per writer and refreshed from the drawing when they already exist, so that a
// revision switch shows the drawing as it is now.
class HXDB_EXPORT HxDbDrawingWriter
{
public:
  HxDbDrawingWriter(const HxDbDatabase& drawing, const HxSkDatabaseId& target);

  // Each entity and layer made keeps the handle of its drawing object as the 8 bytes of its
  // user data under "ExGsLumisteDevice", where the native properties look for it.
  void setWriteSourceHandles(bool write) { m_writeSourceHandles = write; }
  // Replaces everything the model holds with the entities of the block table record.
  void fillModel(const HxSkModelId& model, HxDbHandle blockTableRecord);

private:
  void fillContainer(HxSkEntityContainer& container, HxDbHandle blockTableRecord);
  void appendEntity(HxSkEntityContainer& container, const HxDbEntity& entity);
  // The Lumiste block of a block definition, filled on first use; null for a block that
  // (through its references) places itself.
  HxSkBlockId blockFor(HxDbHandle blockTableRecord);
  HxSkLayerId layerFor(HxDbHandle layer);
  template <class Object>
  void keepSourceHandle(Object& object, HxDbHandle source);

  const HxDbDatabase& m_drawing;
  HxSkDatabaseId m_target;
  std::map<HxDbHandle, HxSkBlockId> m_blocks;
  std::set<HxDbHandle> m_filling;
  std::map<HxDbHandle, HxSkLayerId> m_layers;
  bool m_writeSourceHandles = false;
};
