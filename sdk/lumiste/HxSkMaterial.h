#pragma once

#include "lumiste/HxSkColorDef.h"
#include "lumiste/HxSkMaterialChannels.h"
#include "lumiste/HxSkObject.h"

namespace lumiste {
struct MaterialRecord;
struct MaterialColorValue;
struct MaterialMapValue;
} // namespace lumiste

// A material: name, description and its channels; opacity runs from 1 opaque to 0 clear.
// A raster map of an image of another database raises HxSkError(eHxSkInvalidObjectId),
// factors that are not finite HxSkError(eHxSkInvalidInput).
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

  void getAmbient(HxSkMaterialColor& color) const;
  void setAmbient(const HxSkMaterialColor& color);
  // The diffuse colour channel (its colour is getDiffuseColor) and its texture map.
  void getDiffuse(HxSkMaterialColor& color, HxSkMaterialMap& map) const;
  void setDiffuse(const HxSkMaterialColor& color, const HxSkMaterialMap& map);
  void getEmission(HxSkMaterialColor& color) const;
  void setEmission(const HxSkMaterialColor& color);
  void getSpecular(HxSkMaterialColor& color, double& glossFactor) const;
  void setSpecular(const HxSkMaterialColor& color, double glossFactor);
  void getOpacity(double& opacity, HxSkMaterialMap& map) const;
  void setOpacity(double opacity, const HxSkMaterialMap& map);
  void getBump(HxSkMaterialMap& map) const;
  void setBump(const HxSkMaterialMap& map);
  void getSecondaryAmbient(HxSkMaterialColor& color) const;
  void setSecondaryAmbient(const HxSkMaterialColor& color);
  void getSecondaryDiffuse(HxSkMaterialColor& color) const;
  void setSecondaryDiffuse(const HxSkMaterialColor& color);
  void getSecondarySpecular(HxSkMaterialColor& color) const;
  void setSecondarySpecular(const HxSkMaterialColor& color);
  double getSecondaryOpacity() const;
  // Values outside [0, 1] raise HxSkError(eHxSkInvalidInput).
  void setSecondaryOpacity(double opacity);
  bool getSupportNonTextureMode() const;
  void setSupportNonTextureMode(bool support);

private:
  lumiste::MaterialRecord& record() const;
  lumiste::UserDataList* userDataList() const override;
  HxSkMaterialColor toColor(const lumiste::MaterialColorValue& value) const;
  lumiste::MaterialColorValue toValue(const HxSkMaterialColor& color) const;
  HxSkMaterialMap toMap(const lumiste::MaterialMapValue& value) const;
  lumiste::MaterialMapValue toValue(const HxSkMaterialMap& map) const;
};
