#pragma once

#include "ge/HxGePoint3d.h"

#include <chrono>

#include "lumiste/HxSkObjectIds.h"

// A camera as the extended view sets it up.
struct HxSkCamera
{
  HxGePoint3d position;
  HxGePoint3d target;
  HxGeVector3d up;
  double fieldWidth = 1.0;
  double fieldHeight = 1.0;
  int projection = 0;
};

// A camera move from one camera to another over a fixed time. Each step sets the view's
// camera for the time passed since the start; the last step sets the end camera exactly.
class HxSkAnimation
{
public:
  using Clock = std::chrono::steady_clock;

  HxSkAnimation() = default;
  HxSkAnimation(const HxSkGsViewId& view, const HxSkCamera& from, const HxSkCamera& to, double seconds);

  bool isValid() const { return !m_view.isNull(); }
  void start();
  bool isRunning() const { return m_running; }
  // Sets the camera for now; false once the animation is over (the end camera set).
  bool step();
  // Sets the camera for the given fraction of the way (0 to 1, clamped); false at the end.
  bool stepTo(double fraction);
  double duration() const { return m_seconds; }

private:
  HxSkGsViewId m_view;
  HxSkCamera m_from;
  HxSkCamera m_to;
  double m_seconds = 0.0;
  Clock::time_point m_started;
  bool m_running = false;
};
