#pragma once

#include "srvis/HxSrVisRenderClient.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A render client for tests: named device properties the test sets, the texts the renderer
// emits, the order of the properties it writes, and read-back of the pixels it drew.
class HxRenderHarnessClient : public HxSrVisRenderClient
{
public:
  // An offscreen client wants a direct render buffer, so the module renders into its own
  // frame buffer of the output size.
  HxRenderHarnessClient(int width, int height, bool offscreen = true);

  void defineProperty(const wchar_t* name, const HxRxVariantValue& value) { m_properties[name] = value; }
  void removeProperty(const wchar_t* name) { m_properties.erase(name); }
  template <typename T>
  T property(const wchar_t* name, T fallback = T()) const
  {
    auto it = m_properties.find(name);
    T value = fallback;
    return it != m_properties.end() && (it->second >> value) ? value : fallback;
  }
  void resize(int width, int height);
  // Asks the rendition to draw each overlay through a scene graph (with partial updates).
  void useSceneGraph(bool on) { m_useSceneGraph = on; }

  const std::vector<std::string>& errors() const { return m_errors; }
  const std::vector<std::string>& warnings() const { return m_warnings; }
  const std::vector<std::wstring>& writes() const { return m_writes; }
  void clearMessages();

  // Reads the current frame buffer (the output size, RGBA, bottom row first) into the client.
  bool readBack();
  // A pixel of what the last read-back or the last frame the renderer took into the client's
  // buffer holds.
  std::array<std::uint8_t, 4> pixel(int x, int y) const;
  // Frames asked for with a transparent background.
  void setTransparent(bool on) { m_transparent = on; }

  bool hasProperty(const wchar_t* name) const override;
  HxRxVariantValue getProperty(const wchar_t* name) const override;
  void setProperty(const wchar_t* name, const HxRxVariantValue& value) override;
  bool usePartialUpdate() const override { return m_useSceneGraph; }
  bool useCompositeMetafiles() const override { return false; }
  bool useVisualStyles() const override { return false; }
  bool useOverlays() const override { return false; }
  bool useSceneGraph() const override { return m_useSceneGraph; }
  int antiAliasingMode() const override { return 0; }
  int blendingMode() const override { return 0; }
  bool rasterImageContentsHighlight() const override { return false; }
  int outputWindowWidth() const override { return m_width; }
  int outputWindowHeight() const override { return m_height; }
  bool hasDirectRenderBuffer(bool* transparent) const override;
  // The client's pixels, RGBA rows of the output's width, for the renderer to write the frame.
  bool getDirectRenderBuffer(std::uint8_t** data, unsigned* width, unsigned* height, unsigned* layout,
                             unsigned* alignment, std::uint64_t* bytes) override;
  bool getSelectionStyle(unsigned index, HxSrVisSelectionStyle& style) const override { return false; }
  void* ttfFontsCache() const override { return nullptr; }
  void* sharingProvider() const override { return nullptr; }
  void emitError(const char* text) override { m_errors.emplace_back(text ? text : ""); }
  void emitWarning(const char* text) override { m_warnings.emplace_back(text ? text : ""); }

private:
  int m_width;
  int m_height;
  bool m_offscreen;
  bool m_transparent = false;
  bool m_useSceneGraph = false;
  std::map<std::wstring, HxRxVariantValue> m_properties;
  std::vector<std::string> m_errors;
  std::vector<std::string> m_warnings;
  std::vector<std::wstring> m_writes;
  std::vector<std::uint8_t> m_pixels;
};
