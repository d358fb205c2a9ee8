#pragma once
// Per-viewport render settings as the render-state services reach them: the viewports by
// their place in the drawing order, their flags and settings, and whether a viewport's render
// mode is its own or follows its shading switches. An index out of range throws
// HxError_InvalidIndex.

#include <cstdint>

#include "state/HxSrRndRenderSettings.h"

class HxSrRndRenderSettingsManager
{
public:
  virtual ~HxSrRndRenderSettingsManager() = default;
  virtual uint32_t rsNumViewports() const = 0;
  virtual uint64_t rsViewportId(uint32_t index) const = 0;
  // 14 for a 0x4 viewport, 6 for 0x1, 2 for 0x2, else 0; plus 1 when visible.
  virtual uint32_t rsViewportFlags(uint32_t index) const = 0;
  virtual const HxSrRndRenderSettings::Ptr& rsViewportSettings(uint32_t index) const = 0;
  virtual bool rsIsViewportRenderModeOverride(uint32_t index) const = 0;
  virtual void rsSetViewportRenderModeOverride(uint32_t index, bool override) = 0;
  // Re-derives the render mode from the shading switches unless the mode is overridden.
  virtual void rsApplyViewportRenderModeOverride(uint32_t index) = 0;
};
