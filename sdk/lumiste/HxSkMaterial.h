#pragma once

#include "lumiste/HxSkColorDef.h"
#include "lumiste/HxSkObject.h"

namespace lumiste { struct MaterialRecord; }

// A material: name, description, diffuse colour and opacity (1 opaque, 0 clear).
class HxSkMaterial : public HxSkObject
{
public:
  HxSkMaterial(std::shared_ptr<lumiste::DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode);

  HxString getName() const;
  void setName(const HxString& name);
  HxString getDescription() const;
  void setDescription(const HxString& description);
  HxSkColorDef getDiffuseColor() const;
  void setDiffuseColor(const HxSkColorDef& color);
  double getOpacity() const;
  // Values outside [0, 1] raise HxSkError(eHxSkInvalidInput).
  void setOpacity(double opacity);

private:
  lumiste::MaterialRecord& record() const;
};
