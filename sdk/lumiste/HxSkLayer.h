#pragma once

#include "lumiste/HxSkColorDef.h"
#include "lumiste/HxSkLineWeightDef.h"
#include "lumiste/HxSkTransparencyDef.h"
#include "lumiste/HxSkObject.h"

namespace lumiste {
struct LayerRecord;
}

// A layer: name, description, colour and visibility of the entities on it.
class HxSkLayer : public HxSkObject
{
public:
  HxSkLayer(std::shared_ptr<lumiste::DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode);

  HxString getName() const;
  void setName(const HxString& name);
  HxString getDescription() const;
  void setDescription(const HxString& description);
  HxSkColorDef getColor() const;
  void setColor(const HxSkColorDef& color);
  bool isVisible() const;
  void setVisible(bool visible);
  HxSkLineWeightDef getLineWeight() const;
  void setLineWeight(const HxSkLineWeightDef& weight);
  HxSkTransparencyDef getTransparency() const;
  void setTransparency(const HxSkTransparencyDef& transparency);
  // Hidden everywhere, also where the layer's visibility is overridden.
  bool isTotallyInvisible() const;
  void setTotallyInvisible(bool invisible);
  // Entities on the layer inside a block take the attributes of the insert.
  bool isByBlock() const;
  void setByBlock(bool byBlock);
  // The material of the entities on the layer; null for none. An id of another database
  // raises HxSkError(eHxSkInvalidObjectId).
  HxSkMaterialId getMaterial() const;
  void setMaterial(const HxSkMaterialId& material);

private:
  lumiste::LayerRecord& record() const;
};
