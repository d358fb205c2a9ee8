#pragma once

#include "material/HxMtlOptionsImpl.h"

#include <map>

namespace ObjKit {

// One material: scalar values by token, map statements by token and four colour records.
class HxMtlImpl : public HxMtl
{
  HX_DECLARE_MEMBERS(HxMtlImpl);

  // A colour statement (Ka, Kd, Ks, Tf); form 0 means not set.
  struct HxMtlFilter
  {
    unsigned form = kFormNone;
    double x = 1.0;
    double y = 1.0;
    double z = 1.0;
    HxString file;
    double factor = 0.0;
  };

  void init(const HxString& name, const HxString& path);
  void setName(const HxString& name) { m_name = name; }
  // Stores a scalar value read from value by the token's type; false for other tokens.
  bool setValue(HxMtlTokens token, const void* value);
  // Writes one part of a colour record; false for other tokens or parts.
  bool setValue(HxMtlTokens token, HxMtlVal part, const void* value);
  bool setOptions(HxMtlTokens token, HxMtlOptions* pOptions);
  const HxMtlFilter& filter(HxMtlTokens token) const;
  // The map statements in token order.
  const std::map<unsigned, HxSmartPtr<HxMtlOptionsImpl>>& maps() const { return m_maps; }

  HxString getName() const override { return m_name; }
  HxString getPath() const override { return m_path; }
  double getNs() const override;
  bool hasNs() const override { return has(kNs); }
  unsigned short getSharpness() const override;
  bool hasSharpness() const override { return has(kSharpness); }
  bool getAntiAliasing() const override;
  bool hasAntiAliasing() const override { return has(kMapAat); }
  double getNi() const override;
  bool hasNi() const override { return has(kNi); }
  double getD() const override;
  bool hasD() const override { return has(kD); }
  bool getDHalo() const override;
  bool hasDHalo() const override { return has(kDHalo); }
  double getTr() const override;
  bool hasTr() const override { return has(kTr); }
  double getOpacity() const override;
  bool hasOpacity() const override { return hasD() || hasTr(); }
  unsigned char getIllumination() const override;
  bool hasIllumination() const override { return has(kIllum); }
  unsigned getAmbientReflectivity(double& x, double& y, double& z, HxString& file, double& factor) const override;
  unsigned getDiffuseReflectivity(double& x, double& y, double& z, HxString& file, double& factor) const override;
  unsigned getSpecularReflectivity(double& x, double& y, double& z, HxString& file, double& factor) const override;
  unsigned getTransmissionFilter(double& x, double& y, double& z, HxString& file, double& factor) const override;
  HxSmartPtr<HxMtlOptions> getOptions(HxMtlTokens token) const override;

private:
  bool has(HxMtlTokens token) const { return m_values.count(token) != 0; }
  const HxVariant* value(HxMtlTokens token) const;
  HxMtlFilter* mutableFilter(HxMtlTokens token);
  unsigned readFilter(HxMtlTokens token, double& x, double& y, double& z, HxString& file, double& factor) const;

  HxString m_path;
  HxString m_name;
  std::map<unsigned, HxVariant> m_values;
  std::map<unsigned, HxSmartPtr<HxMtlOptionsImpl>> m_maps;
  HxMtlFilter m_filters[4];
};

} // namespace ObjKit
