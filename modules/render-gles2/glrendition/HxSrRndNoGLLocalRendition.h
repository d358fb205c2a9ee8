#pragma once

#include "HxSrRndNoGLDeviceProperties.h"
#include "HxSrRndNoGLMetafileReader.h"
#include "HxSrRndNoGLPendingBuffers.h"
#include "HxSrRndNoGLPredefinedTextures.h"
#include "base/HxSrRndBaseLocalRendition.h"
#include "shaders/HxSrGL2ScShadersRuntime.h"
#include "srvis/HxColorConverterCallback.h"
#include "srvis/HxSrRndLocalRenditionHost.h"
#include "srvis/HxSrVisDeviceDefs.h"

#include <map>
#include <vector>

// The GL rendition, which is also its own host face for local renderers: it owns the GL side of one device (shaders, the metafile reader, the
// GL names of textures and buffers), reads the device properties at every update and
// presents each frame overlay by overlay and viewport by viewport, playing the metafile
// lists through its reader.
class HxSrRndNoGLLocalRendition : public HxSrRndBaseLocalRendition,
                                  public HxSrRndMetafileReaderIface,
                                  public HxSrRndNoGLMetafileReaderCallback,
                                  public HxSrRndLocalRenditionHost
{
public:
  HxSrRndNoGLLocalRendition();
  ~HxSrRndNoGLLocalRendition() override;

  void onViewportFogChanged(std::uint64_t id, const HxSrVisViewportFogDef& fog) override;
  void onViewportClipModified(std::uint64_t id, const HxSrVisViewportClipDef& clip) override;
  // The viewport's clip as last announced, or null.
  const HxSrVisViewportClipDef* viewportClip(std::uint64_t id) const override;
  HxSrVisRendition* rendition() override { return this; }

  const HxSrRndNoGLDeviceProperties& deviceProperties() const { return m_properties; }
  HxSrRndNoGLMetafileReader& reader() { return m_reader; }
  HxSrRndNoGLPendingBuffers& pendingBuffers() { return m_pendingBuffers; }
  // Frames skipped because the target frame buffer was incomplete.
  unsigned skippedFrames() const { return m_skippedFrames; }

  void render() override;
  // The buffers the streams give up while the context goes away go with it.
  void destroyContext() override;

  // The reader interface the base presentation plays through.
  void playMetafile(HxSrVisMetafileContainer* container, bool nested, bool restricted) override;
  void setHighlight(bool on) override;
  void setTransform(const double* matrix) override;
  void setDrawOrder(const double* order) override;
  void setBranch(std::uint32_t branchType, std::uint64_t branch) override;
  void setFadingAmount(bool fading, std::uint32_t amount) override { m_reader.setFadingAmount(fading, std::uint8_t(amount)); }
  // The reader tests a style's pass flags; `keep` makes it the style that waits for the
  // next state change.
  void setHighlightingStyle(const HxSrRndHighlightingStyle* style, bool keep) override;

  // The reader's callbacks.
  void metafileGetTextureBinding(TextureType type, std::uint64_t textureId, TextureBinding& binding) override;
  void metafileGetPredefinedTextureBinding(PredefinedTextureType type, unsigned index,
                                           TextureBinding& binding) override;
  void metafilePlayMetafile(std::uint64_t id) override;
  std::uint8_t metafileCheckMarker(std::uint64_t marker, std::uint8_t state) override;
  std::uint8_t metafileChangeMetafile(const HxBaseMetafileContainer* container, std::uint64_t marker,
                                      std::uint64_t currentMarker, std::uint8_t state, bool keepStyle) override;
  void metafileSetHighlightBranch(std::uint64_t id) override { mfSetHighlightBranch(id); }
  void metafileSetVisibilityBranch(std::uint64_t id) override { mfSetVisibilityBranch(id); }
  bool metafileSwitchSelectionStyle(unsigned index) override { return mfSwitchSelectionStyle(index, 0); }
  HxSrGL2ScShadersRuntime* metafileGetShadersRuntime() override { return &m_shaders; }

protected:
  void LocalContextChanged(HxSrRndLocalContext* context) override;
  void beginDeviceProcessing(HxSrVisRenderClient* client) override;
  void clear(const SurfaceInvalidateData& data) override;
  void blitOverlay(OverlayPresentationContext& context, const SurfaceInvalidateData& data) override;
  void presentViewport(OverlayPresentationContext& context, OverlayRef* ref, const HxGsDCRect& rect) override;
  void finalizeStream(HxSrVisMetafileContainer* container) override;
  void finalizeTextureRec(std::uint64_t id, TextureRec* record) override;
  void finalizeViewportRec(std::uint64_t id, ViewportRec* record) override;

private:
  struct ViewportGL
  {
    HxSrVisViewportFogDef fog;
    HxSrVisViewportClipDef clip;
  };

  HxSrRndNoGLMetafileReader::PersistentState persistentState(const ViewportRec& viewport, const HxGsDCRect& rect) const;
  void drawBorder(const HxSrVisViewportClipDef& clip);
  void drawBackground(const ViewportRec& viewport, int width, int height);
  void drawFogBackground(const HxSrVisViewportFogDef& fog, int width, int height);
  bool drawsBorder(const OverlayRef& ref) const;
  std::uint32_t uploadTexture(const TextureRec& record);
  void setViewport(int x, int y, int width, int height);

  HxSrRndRenderConfig m_config;
  HxSrRndNoGLMetafileReader::HighlightingStyle m_styles[2];
  HxSrRndReaderState m_state;
  HxSrGL2ScShadersRuntime m_shaders;
  HxSrRndNoGLMetafileReader m_reader;
  HxSrRndNoGLDeviceProperties m_properties;
  HxSrRndNoGLPendingBuffers m_pendingBuffers;
  HxSrRndNoGLPredefinedTextures m_predefinedTextures;
  std::map<std::uint64_t, ViewportGL> m_viewportGL;
  std::map<std::uint64_t, std::uint32_t> m_textureNames;
  bool m_extensionsReady = false;
  unsigned m_skippedFrames = 0;
};
