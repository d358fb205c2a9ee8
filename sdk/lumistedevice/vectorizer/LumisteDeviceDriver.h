#pragma once

#include "renderer/DeviceRenderer.h"
#include "vectorizer/DeviceVectorizer.h"

#include "kit/HxRxModule.h"

#include "lumiste/HxSkGsDevice.h"

#include <map>
#include <memory>

// The drawing behind the Lumiste GS devices while the module is loaded: each device's views
// are vectorized into display lists, again only where the scene changed, and drawn by a
// rendition of the render module SrGL2, loaded by name at the first drawing.
namespace lumistedevice {

class LumisteDeviceDriver : public HxSkGsDeviceDriver
{
public:
  explicit LumisteDeviceDriver(const HxString& renderModuleName = HxString(L"SrGL2"));
  ~LumisteDeviceDriver() override;

  void invalidate(const HxSkGsDeviceId& device) override;
  void update(const HxSkGsDeviceId& device, HxSkDCRect* updatedRect) override;
  void updateInSteps(const HxSkGsDeviceId& device, HxSkDCRect* updatedRect) override;
  void buildNextStep(const HxSkGsDeviceId& device) override;
  bool drawFrameSlice(const HxSkGsDeviceId& device, std::chrono::nanoseconds time,
                      const std::function<void()>& startFrame) override;
  bool hasMoreToDraw(const HxSkGsDeviceId& device) const override;
  HxString drawingNotes(const HxSkGsDeviceId& device) const override;
  void release(const HxSkGsDeviceId& device) override;
  bool pickEntity(const HxSkGsDeviceId& device, const HxSkGsViewId& view, double x, double y,
                  std::uint64_t& entity) override;

  // The display of a device after its last update; null before the first.
  const DeviceVectorizer* vectorizerOf(const HxSkGsDeviceId& device) const;
  DeviceVectorizer* vectorizerOf(const HxSkGsDeviceId& device);
  const DeviceRenderer* rendererOf(const HxSkGsDeviceId& device) const;
  DeviceRenderer* rendererOf(const HxSkGsDeviceId& device);
  // Drops every device's display and rendition and gives the render module back.
  void releaseAll();

private:
  struct Device
  {
    std::unique_ptr<DeviceVectorizer> vectorizer;
    std::unique_ptr<DeviceRenderer> renderer;
    bool renderFailed = false;
    // The frame being drawn a slice at a time, if any.
    SlicedFrame sliced;
  };
  HxSrRndLocalRenderModule& renderModule();
  // Without present, the step is built and no frame drawn.
  // With sliced, the frame is drawn a slice at a time; any other frame drawn forgets it.
  void draw(const HxSkGsDeviceId& device, HxSkDCRect* updatedRect, bool inSteps, bool present = true,
            bool sliced = false);

  std::map<HxSkGsDeviceId, Device> m_devices;
  HxString m_renderModuleName;
  HxRxModulePtr m_renderModule;
  bool m_renderModuleFailed = false;
};

} // namespace lumistedevice
