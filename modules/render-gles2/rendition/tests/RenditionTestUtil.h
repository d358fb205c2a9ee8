#pragma once
// A rendition that logs its presentation hooks and a metafile reader that logs what it
// plays, named through the scripted device, into one sink log.

#include <string>
#include <vector>

#include "HxRenderHarnessClient.h"
#include "HxRenderHarnessScriptedDevice.h"
#include "base/HxSrRndBaseLocalRendition.h"
#include "state/HxSrRndRenderStateManager.h"

class LoggingRendition : public HxSrRndBaseLocalRendition, public HxSrRndMetafileReaderIface
{
public:
  LoggingRendition()
  {
    metafileReader = this;
    readerState = &ownReaderState;
  }
  // Plays under a render-state stack whose base carries the given settings.
  void useRenderStates(const HxSrRndRenderSettings::Ptr& settings)
  {
    baseState.settings = settings;
    states.setBase(&baseState);
    renderStateManager = &states;
  }
  // The GL rendition marks the light count computed; tests do it here.
  HxSrRndNumLightsLimits& limits() { return m_lightsLimits; }
  uint64_t restriction() const { return singleMetafile(); }
  using HxSrRndBaseLocalRendition::computeClippedViewport;
  using HxSrRndBaseLocalRendition::releaseSceneGraphs;
  HxSrRndReaderState ownReaderState;
  HxSrRndRenderState baseState;
  HxSrRndRenderStateManager states;
  void addRef() override {}
  void release() override {}

  void attach(HxRenderHarnessScriptedDevice* device)
  {
    m_device = device;
    m_script = device;
  }
  // Runs a script on the attached device and answers the log lines it produced.
  std::vector<std::string> run_(const std::string& script)
  {
    log.clear();
    m_script->run(script);
    return log;
  }
  std::vector<std::string> log;
  // The viewport and the flags of each scene-graph solve, as the rendition offered them.
  mutable std::vector<std::pair<uint64_t, uint32_t>> sceneGraphQueries;

  // Plays a metafile highlighted when its display flags say so, as the GL reader does.
  void playMetafile(HxSrVisMetafileContainer* container, bool, bool) override
  {
    const bool restricted = singleMetafile() != 0;
    bool highlighted = container->displayFlags() & 0x2;
    ownReaderState.displayFlags =
        highlighted ? uint16_t(ownReaderState.displayFlags | 0x1) : uint16_t(ownReaderState.displayFlags & ~0x1);
    std::string line = "play " + std::to_string(m_device ? m_device->metafileIdOf(container) : -1);
    if (highlighted)
      line += " highlighted";
    if (states.top() && states.top() != states.base())
      line += " pass " + std::to_string(states.top()->passId);
    if (restricted && m_device)
      line += " part " + std::to_string(m_device->metafileIdOf(
                             reinterpret_cast<const HxSrVisMetafileContainer*>(uintptr_t(singleMetafile()))));
    log.push_back(line);
  }
  // Logs the visual styles the metafiles' properties apply.
  void switchVisualStyle() override
  {
    HxSrRndBaseLocalRendition::switchVisualStyle();
    std::string line = "styles";
    for (unsigned i = 0; i < propGroupDataProc().appliedCount; ++i)
      line += " " + std::to_string(propGroupDataProc().entry(i).value);
    log.push_back(line);
  }
  // Presents one metafile at the top level, as a list of one does.
  void presentOne(HxSrVisMetafileContainer* container) { presentMetafile(container, true, false, false); }
  void setHighlightingStyle(const HxSrRndHighlightingStyle* style, bool) override
  {
    ownReaderState.highlightingStyle = style;
  }

protected:
  void pushContextData() override { log.push_back("push context data"); }
  void popContextData() override { log.push_back("pop context data"); }
  void clear(const SurfaceInvalidateData&) override { log.push_back("clear"); }
  void presentOverlay(OverlayRec* overlay) override
  {
    log.push_back("overlay " + std::to_string(overlay->overlayId));
    presentViewports(overlay);
  }
  void presentViewport(OverlayPresentationContext& context, OverlayRef* ref, const HxGsDCRect& rect) override
  {
    log.push_back("viewport " + std::to_string(ref->viewport->viewportId));
    HxSrRndBaseLocalRendition::presentViewport(context, ref, rect);
  }
  void configureSceneGraphQuery(const OverlayRef& ref, uint32_t& queryFlags) const override
  {
    sceneGraphQueries.push_back({ref.viewport->viewportId, queryFlags});
  }
  void blitOverlay(OverlayPresentationContext& context, const SurfaceInvalidateData&) override
  {
    log.push_back("blit " + std::to_string(context.overlay->overlayId));
  }

private:
  const HxRenderHarnessScriptedDevice* m_device = nullptr;
  HxRenderHarnessScriptedDevice* m_script = nullptr;
};

// A rendition client that offers an external state-branch source, which puts a rendition
// in direct-id mode.
class DirectIdRenditionClient : public HxSrRndLocalRenditionClient
{
public:
  void addRef() override {}
  void release() override {}
  HxSmartPtr<HxSrRndLocalContext> createLocalContext(HxSrVisRenderClient*) override { return nullptr; }
  void* createSharingProvider() override { return nullptr; }
  HxSmartPtr<HxRxObject> externalStateBranchSource() override { return m_source; }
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
  struct Source : HxRxObject
  {
    void addRef() override {}
    void release() override {}
  };
  Source m_sourceObject;
  HxSmartPtr<HxRxObject> m_source{&m_sourceObject};
};

// The rendition and device under test, set up as the module does: own-id mode, or
// direct-id mode with a client that has a state-branch source.
struct ScriptedRendition
{
  explicit ScriptedRendition(bool directIds = false) : device(rendition, client, directIds)
  {
    rendition.attach(&device);
    rendition.setupClientContext(directIds ? &directClient : nullptr, nullptr);
  }
  // Runs a script and answers the log lines it produced.
  std::vector<std::string> run(const std::string& script)
  {
    rendition.log.clear();
    device.run(script);
    return rendition.log;
  }

  HxRenderHarnessClient client{64, 32};
  DirectIdRenditionClient directClient;
  LoggingRendition rendition;
  HxRenderHarnessScriptedDevice device;
};
