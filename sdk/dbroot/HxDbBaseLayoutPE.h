#pragma once

#include "kit/HxRxClass.h"
#include "kit/HxString.h"

// What a layout tells its exporters about its paper, registered as a protocol extension
// of the layout's class. Sizes and margins are in millimetres.
class HxDbBaseLayoutPE : public HxRxObject
{
  HX_DECLARE_MEMBERS(HxDbBaseLayoutPE);

  virtual HxString name(const HxRxObject* pLayout) const = 0;
  // The paper's media name; empty when the layout has no page setup.
  virtual HxString mediaName(const HxRxObject* pLayout) const = 0;
  virtual void paperSize(const HxRxObject* pLayout, double& width, double& height) const = 0;
  virtual void margins(const HxRxObject* pLayout, double& left, double& right, double& top, double& bottom) const = 0;
  // 0 to 3 quarter turns; 1 and 3 swap the paper's sides.
  virtual int plotRotation(const HxRxObject* pLayout) const = 0;
  // Whether lineweights grow with the plot scale.
  virtual bool scaleLineweights(const HxRxObject* pLayout) const = 0;
  // The plot scale, paper length per drawing length: a standard scale's value, or the
  // custom scale as paper units per drawing units.
  virtual bool useStandardScale(const HxRxObject* pLayout) const = 0;
  virtual double standardScale(const HxRxObject* pLayout) const = 0;
  virtual void customScale(const HxRxObject* pLayout, double& paperUnits, double& drawingUnits) const = 0;
  // Millimetres, or else inches.
  virtual bool paperInMillimetres(const HxRxObject* pLayout) const = 0;
};

typedef HxSmartPtr<HxDbBaseLayoutPE> HxDbBaseLayoutPEPtr;

// A layer's name and visibility, registered as a protocol extension of the layer's class.
class HxDbBaseLayerPE : public HxRxObject
{
  HX_DECLARE_MEMBERS(HxDbBaseLayerPE);

  virtual HxString name(const HxRxObject* pLayer) const = 0;
  virtual bool isOff(const HxRxObject* pLayer) const = 0;
  virtual void setOff(HxRxObject* pLayer, bool off) const = 0;
  virtual bool isFrozen(const HxRxObject* pLayer) const = 0;
  virtual void setFrozen(HxRxObject* pLayer, bool frozen) const = 0;
};

typedef HxSmartPtr<HxDbBaseLayerPE> HxDbBaseLayerPEPtr;
