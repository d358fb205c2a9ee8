#pragma once

#include "view/HxSkUIViewDependentObject.h"

#include "ge/HxGePoint3d.h"
#include "lumiste/HxSkObjectIds.h"

#include <cstdint>

struct HxSkUISnapOptions;

// A measure object: an entity of the snap model that shows part of a measurement, sized and
// coloured by the dragger's snap options.
class HxSkUIBaseMeasureObject : public HxSkUIViewDependentObject
{
public:
  void update(const HxSkGsViewId&) override {}
  virtual void setVisible(bool visible);
  virtual bool isVisible() const { return m_bVisible; }
  virtual void init(const HxSkModelId& model, const HxSkGsViewId& view, HxSkUISnapOptions* options);
  virtual void setPoints(const HxGePoint3d*, const HxGePoint3d*) {}
  virtual void setColor(std::uint32_t color);

protected:
  // Appends the object's entity to the model, hidden and in the options' colour.
  bool appendEntity(const HxSkModelId& model, const char* nameFormat, int& counter);

  HxSkEntityId m_entityId;
  HxSkGeometryDataId m_geometryId;
  bool m_bVisible = false;
  HxSkUISnapOptions* m_pOptions = nullptr;
  HxSkGsViewId m_snapViewId;
};

// The measured segment.
class HxSkUIMeasureLine : public HxSkUIBaseMeasureObject
{
public:
  void init(const HxSkModelId& model, const HxSkGsViewId& view, HxSkUISnapOptions* options) override;
  void setPoints(const HxGePoint3d* first, const HxGePoint3d* second) override;
};

// Device pixels per logical pixel of the application (1 without one).
double measureDpr();
// Device point of a world point in a view, and a device point, truncated to whole pixels,
// back to the world.
HxGePoint3d toDevicePoint(const HxSkGsViewId& view, const HxGePoint3d& world);
HxGePoint3d toWorldPoint(const HxSkGsViewId& view, double x, double y);
