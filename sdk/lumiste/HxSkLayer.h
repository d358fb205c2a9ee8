#pragma once

#include "lumiste/HxSkColorDef.h"
#include "lumiste/HxSkLineWeightDef.h"
#include "lumiste/HxSkLinetypeDef.h"
#include "lumiste/HxSkMaterialDef.h"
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
  // The material with its kind; getMaterial gives null unless it names a material.
  HxSkMaterialDef getMaterialDef() const;
  void setMaterial(const HxSkMaterialDef& material);
  // The linetype of the entities on the layer; the default by default. A linetype of another
  // database raises HxSkError(eHxSkInvalidObjectId), a predefined code past
  // HxSkLinetypeDef::kLongDash2ShortDash HxSkError(eHxSkInvalidInput).
  HxSkLinetypeDef getLinetype() const;
  void setLinetype(const HxSkLinetypeDef& linetype);

private:
  lumiste::LayerRecord& record() const;
  lumiste::UserDataList* userDataList() const override;
};
