#pragma once

#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"
#include "gs/HxGsView.h"

#include <vector>

// What every kind of view keeps for its callers: the camera as last set and the root
// drawables it shows, in the order they were added.
class HxGsCameraView : public HxGsView
{
public:
  void setView(const HxGePoint3d& position, const HxGePoint3d& target, const HxGeVector3d& upVector, double fieldWidth,
               double fieldHeight, Projection projection = kParallel) override;
  const HxGePoint3d& position() const override { return m_position; }
  const HxGePoint3d& target() const override { return m_target; }
  const HxGeVector3d& upVector() const override { return m_up; }
  double fieldWidth() const override { return m_fieldWidth; }
  double fieldHeight() const override { return m_fieldHeight; }
  Projection projection() const override { return m_projection; }
  // Adds a root drawable; the view does not own it.
  bool add(const HxGiDrawable* pDrawable, const void* pModel = nullptr) override;
  bool erase(const HxGiDrawable* pDrawable) override;
  const std::vector<const HxGiDrawable*>& drawables() const { return m_drawables; }

protected:
  // A parallel camera at `position` looking at `target`, y up, over a field of 1 by 1.
  HxGsCameraView(const HxGePoint3d& position, const HxGePoint3d& target) : m_position(position), m_target(target) {}

private:
  HxGePoint3d m_position;
  HxGePoint3d m_target;
  HxGeVector3d m_up{0.0, 1.0, 0.0};
  double m_fieldWidth = 1.0;
  double m_fieldHeight = 1.0;
  Projection m_projection = kParallel;
  std::vector<const HxGiDrawable*> m_drawables;
};
