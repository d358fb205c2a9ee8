#pragma once

#include "kit/HxRxObject.h"

#include <cstdint>

class HxSrVisRenderDataInvoke;

// One overlay in one viewport whose metafiles the device hands over when they are drawn,
// instead of keeping a list in the rendition. Counted (HxRxObjectImpl) or static
// (HxStaticRxObject) when built on the stack to ask a render client.
class HxSrVisDirectRenderPartialUpdateInvocation : public HxRxObject
{
public:
  HxSrVisDirectRenderPartialUpdateInvocation(std::uint64_t viewportId, std::uint64_t overlayId)
    : m_viewportId(viewportId), m_overlayId(overlayId)
  {
  }
  std::uint64_t viewportId() const { return m_viewportId; }
  std::uint64_t overlayId() const { return m_overlayId; }
  // The sink the invocation's render data goes to: an invocation may put a sink of its own
  // in front of the presentation's; this one hands the target itself.
  virtual HxSrVisRenderDataInvoke* wrapInvoke(HxSrVisRenderDataInvoke* target) const { return target; }

private:
  std::uint64_t m_viewportId;
  std::uint64_t m_overlayId;
};

// The device's side of an invocation: at each presentation it feeds the display stream of
// the invocation's overlay and viewport (metafile ids and control codes) to the target.
class HxSrVisRenderDataDirectAccessor
{
public:
  virtual ~HxSrVisRenderDataDirectAccessor() = default;
  virtual void collectRenderData(const HxSrVisDirectRenderPartialUpdateInvocation& invocation,
                                 HxSrVisRenderDataInvoke& target) = 0;
};
