#pragma once

#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"
#include "gs/HxGsDCRect.h"
#include "kit/HxRxObject.h"
#include "kit/HxSmartPtr.h"

#include <vector>

class HxGiDrawable;
class HxGsBaseVectorizeDevice;
class HxGsBaseVectorizer;

// A view of a device: its camera, render mode and root drawables. Updating it runs its
// vectorizers over every drawable, each pass bracketed by begin and end of vectorization.
class HxGsViewImpl : public HxRxObject
{
public:
  enum Projection { kParallel = 0, kPerspective = 1 };

  ~HxGsViewImpl() override;

  void setDevice(HxGsBaseVectorizeDevice* pDevice) { m_pDevice = pDevice; }
  HxGsBaseVectorizeDevice* device() const { return m_pDevice; }
  void setMode(int mode) { m_mode = mode; }
  int mode() const { return m_mode; }
  void setView(const HxGePoint3d& position, const HxGePoint3d& target, const HxGeVector3d& upVector,
               double fieldWidth, double fieldHeight, Projection projection = kParallel);
  const HxGePoint3d& position() const { return m_position; }
  const HxGePoint3d& target() const { return m_target; }
  const HxGeVector3d& upVector() const { return m_up; }
  double fieldWidth() const { return m_fieldWidth; }
  double fieldHeight() const { return m_fieldHeight; }
  Projection projection() const { return m_projection; }
  // Adds a root drawable; the view does not own it.
  bool add(const HxGiDrawable* pDrawable, const void* pModel = nullptr);
  bool erase(const HxGiDrawable* pDrawable);
  const std::vector<const HxGiDrawable*>& drawables() const { return m_drawables; }

  virtual void update();
  virtual int numVectorizers() const = 0;
  virtual HxGsBaseVectorizer* getVectorizer(int index) = 0;
  virtual void releaseVectorizer(HxGsBaseVectorizer*) {}

private:
  HxGsBaseVectorizeDevice* m_pDevice = nullptr;
  int m_mode = 0;
  HxGePoint3d m_position;
  HxGePoint3d m_target{0.0, 0.0, -1.0};
  HxGeVector3d m_up{0.0, 1.0, 0.0};
  double m_fieldWidth = 1.0;
  double m_fieldHeight = 1.0;
  Projection m_projection = kParallel;
  std::vector<const HxGiDrawable*> m_drawables;
};

typedef HxSmartPtr<HxGsViewImpl> HxGsViewImplPtr;
