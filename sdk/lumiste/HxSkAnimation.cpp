#include "lumiste/HxSkAnimation.h"

#include "lumiste/HxSkGsView.h"

#include <algorithm>
#include <cmath>

namespace {

HxGePoint3d mix(const HxGePoint3d& a, const HxGePoint3d& b, double t) { return a + (b - a) * t; }

} // namespace

HxSkAnimation::HxSkAnimation(const HxSkGsViewId& view, const HxSkCamera& from, const HxSkCamera& to, double seconds)
  : m_view(view), m_from(from), m_to(to), m_seconds(seconds)
{
}

void HxSkAnimation::start()
{
  m_started = Clock::now();
  m_running = isValid();
}

bool HxSkAnimation::step()
{
  if (!m_running)
    return false;
  const double elapsed = std::chrono::duration<double>(Clock::now() - m_started).count();
  return stepTo(m_seconds > 0.0 ? elapsed / m_seconds : 1.0);
}

bool HxSkAnimation::stepTo(double fraction)
{
  HxSkSmartPtr<HxSkGsView> view = m_view.openObject(HxSk::kForWrite);
  if (view.isNull())
  {
    m_running = false;
    return false;
  }
  const double t = std::clamp(fraction, 0.0, 1.0);
  // Ease in and out, so the camera starts and stops smoothly.
  const double s = t * t * (3.0 - 2.0 * t);
  const bool over = t >= 1.0;
  const HxSkCamera& to = m_to;
  if (over)
    view->setView(to.position, to.target, to.up, to.fieldWidth, to.fieldHeight, HxSkGsView::Projection(to.projection));
  else
  {
    const HxGePoint3d position = mix(m_from.position, to.position, s);
    const HxGePoint3d target = mix(m_from.target, to.target, s);
    HxGeVector3d up = m_from.up + (to.up - m_from.up) * s;
    if (up.crossProduct(position - target).isZeroLength())
      up = to.up;
    view->setView(position, target, up,
                  m_from.fieldWidth + (to.fieldWidth - m_from.fieldWidth) * s,
                  m_from.fieldHeight + (to.fieldHeight - m_from.fieldHeight) * s,
                  HxSkGsView::Projection(to.projection));
  }
  m_running = !over;
  return m_running;
}
