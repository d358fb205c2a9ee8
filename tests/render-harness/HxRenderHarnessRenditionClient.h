#pragma once

#include "srvis/HxSrRndLocalRenditionClient.h"
#include "srvis/HxSrRndRenderModule.h"

#include <atomic>

// The rendition client of the harness: it makes local contexts through the loaded render
// module, as the device does, and counts the references a rendition holds on it.
class HxRenderHarnessRenditionClient : public HxSrRndLocalRenditionClient
{
public:
  explicit HxRenderHarnessRenditionClient(HxSrRndRenderModule* module) : m_module(module) {}

  void addRef() override { ++m_references; }
  void release() override { --m_references; }
  int references() const { return m_references; }
  int contextsCreated() const { return m_contexts; }

  HxSmartPtr<HxSrRndLocalContext> createLocalContext(HxSrVisRenderClient* client) override;
  void* createSharingProvider() override { return nullptr; }
  HxSmartPtr<HxRxObject> externalStateBranchSource() override { return HxSmartPtr<HxRxObject>(); }
  // The harness has no pattern generator: the rendition falls back to its own.
  bool generateLinetypeTexture(const HxSrVisLinetype*, std::vector<std::uint8_t>&, std::uint8_t) override
  {
    return false;
  }
  bool generateFilltypeTexture(const HxSrVisFillStyle*, std::vector<std::uint8_t>&, std::uint32_t, std::uint32_t,
                               std::uint8_t) override
  {
    return false;
  }

private:
  HxSrRndRenderModule* m_module;
  std::atomic<int> m_references{0};
  int m_contexts = 0;
};
