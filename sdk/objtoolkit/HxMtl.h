#pragma once

#include "kit/HxRxClass.h"
#include "kit/HxSmartPtr.h"
#include "kit/HxString.h"
#include "kit/HxVariant.h"

namespace ObjKit {

// Statement codes of an MTL library; also the keys of a material's values and maps.
enum HxMtlTokens
{
  kNewMtl = 0,
  kNs = 1,
  kNi = 2,
  kTr = 3,
  kIllum = 4,
  kSharpness = 5,
  kD = 6,
  kKa = 7,
  kKd = 8,
  kKs = 9,
  kTf = 10,
  kMapKa = 20,
  kMapKd = 21,
  kMapKs = 22,
  kMapD = 23,
  kMapNs = 24,
  kDecal = 25,
  kDisp = 26,
  kBump = 27,
  kRefl = 28,
  kDHalo = 29,
  kMapAat = 30,
  kMtlUnknown = 31
};

// Parts of a colour statement.
enum HxMtlVal
{
  kValForm = 10,
  kValX = 11,
  kValY = 12,
  kValZ = 13,
  kValFile = 14,
  kValFactor = 15
};

// Forms of a colour statement.
enum HxMtlColorForm
{
  kFormNone = 0,
  kFormRgb = 1,
  kFormSpectral = 2,
  kFormXyz = 3
};

// Options of a map statement.
enum HxMtlOptVal
{
  kOptBm = 1,
  kOptClamp = 2,
  kOptBlendU = 3,
  kOptBlendV = 4,
  kOptCc = 5,
  kOptImfChan = 6,
  kOptMmBase = 7,
  kOptMmGain = 8,
  kOptOffsetU = 9,
  kOptOffsetV = 10,
  kOptOffsetW = 11,
  kOptScaleU = 12,
  kOptScaleV = 13,
  kOptScaleW = 14,
  kOptTurbU = 15,
  kOptTurbV = 16,
  kOptTurbW = 17,
  kOptTexRes = 18,
  kOptReserved = 19,
  kOptType = 20,
  kOptFileName = 21
};

// The options of one map statement.
class HxMtlOptions : public HxRxObject
{
  HX_DECLARE_MEMBERS(HxMtlOptions);

  // The stored value, or an empty value when the option is absent.
  virtual HxVariant getOption(HxMtlOptVal kind) const = 0;
};

// One named material of an MTL library.
class HxMtl : public HxRxObject
{
  HX_DECLARE_MEMBERS(HxMtl);

  virtual HxString getName() const = 0;
  virtual HxString getPath() const = 0;
  virtual double getNs() const = 0;
  virtual bool hasNs() const = 0;
  virtual unsigned short getSharpness() const = 0;
  virtual bool hasSharpness() const = 0;
  virtual bool getAntiAliasing() const = 0;
  virtual bool hasAntiAliasing() const = 0;
  virtual double getNi() const = 0;
  virtual bool hasNi() const = 0;
  virtual double getD() const = 0;
  virtual bool hasD() const = 0;
  virtual bool getDHalo() const = 0;
  virtual bool hasDHalo() const = 0;
  virtual double getTr() const = 0;
  virtual bool hasTr() const = 0;
  virtual double getOpacity() const = 0;
  virtual bool hasOpacity() const = 0;
  virtual unsigned char getIllumination() const = 0;
  virtual bool hasIllumination() const = 0;
  // Each colour getter fills the numbers, the spectral file (beside the library) and
  // the factor, and answers the form (HxMtlColorForm).
  virtual unsigned getAmbientReflectivity(double& x, double& y, double& z, HxString& file, double& factor) const = 0;
  virtual unsigned getDiffuseReflectivity(double& x, double& y, double& z, HxString& file, double& factor) const = 0;
  virtual unsigned getSpecularReflectivity(double& x, double& y, double& z, HxString& file, double& factor) const = 0;
  virtual unsigned getTransmissionFilter(double& x, double& y, double& z, HxString& file, double& factor) const = 0;
  virtual HxSmartPtr<HxMtlOptions> getOptions(HxMtlTokens token) const = 0;
};

typedef HxSmartPtr<HxMtl> HxMtlPtr;
typedef HxSmartPtr<HxMtlOptions> HxMtlOptionsPtr;

} // namespace ObjKit
