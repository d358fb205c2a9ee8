#pragma once

#include "lumiste/HxSkObject.h"

#include <vector>

namespace lumiste { struct ViewRecord; }

// A view of a GS device: which models it shows and how.
class HxSkGsView : public HxSkObject
{
public:
  enum RenderMode
  {
    k2DOptimized = 0,
    kWireframe = 1,
    kHiddenLine = 2,
    kFlatShaded = 3,
    kGouraudShaded = 4,
    kFlatShadedWithWireframe = 5,
    kGouraudShadedWithWireframe = 6
  };
  enum Projection
  {
    kParallel = 0,
    kPerspective = 1
  };

  HxSkGsView(std::shared_ptr<lumiste::DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode);

  HxSkGsViewId getId() const;
  HxSkGsDeviceId getDevice() const;
  HxString getName() const;
  void setName(const HxString& name);

  // Adding a model twice keeps one entry; a model of another database raises HxSkError.
  void addModel(const HxSkModelId& model);
  void removeModel(const HxSkModelId& model);
  std::vector<HxSkModelId> getModels() const;

  RenderMode getRenderMode() const;
  void setRenderMode(RenderMode mode);
  Projection getProjection() const;
  void setProjection(Projection projection);

private:
  lumiste::ViewRecord& record() const;
};
