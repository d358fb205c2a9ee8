#pragma once

#include <cstdint>

#include "kit/HxRxValue.h"
#include "srvis/HxSrVisMessageSink.h"
#include "srvis/HxSrVisSelectionStyle.h"

// The device's variant values, as read and written through named properties.
using HxRxVariantValue = HxRxValue;

class HxSrVisDirectRenderPartialUpdateInvocation;
class HxSrVisRenderAbort;

// The device's view of one drawing surface, handed to the renderer with every update. The
// device implements it; the renderer reads its properties by name.
class HxSrVisRenderClient : public HxSrVisMessageSink
{
public:
  virtual bool hasProperty(const wchar_t* name) const = 0;
  virtual HxRxVariantValue getProperty(const wchar_t* name) const = 0;
  virtual void setProperty(const wchar_t* name, const HxRxVariantValue& value) = 0;
  virtual bool usePartialUpdate() const = 0;
  virtual bool useCompositeMetafiles() const = 0;
  virtual bool useVisualStyles() const = 0;
  virtual bool useOverlays() const = 0;
  virtual bool useSceneGraph() const = 0;
  virtual int antiAliasingMode() const = 0;
  virtual int blendingMode() const = 0;
  virtual bool rasterImageContentsHighlight() const = 0;
  virtual int outputWindowWidth() const = 0;
  virtual int outputWindowHeight() const = 0;
  // Whether the device wants every frame in a buffer of its own (offscreen rendering), and
  // with `transparent`, whether with a transparent background.
  virtual bool hasDirectRenderBuffer(bool* transparent = nullptr) const = 0;
  // The buffer the frame goes to: its bytes, its width and height in pixels, the pixel layout
  // (1 RGB, 2 BGRA, 3 BGR, anything else RGBA; rows bottom first), the row alignment in bytes
  // and the byte count the buffer holds (null pointers ask for nothing). False: no buffer now.
  virtual bool getDirectRenderBuffer(std::uint8_t** data, unsigned* width, unsigned* height, unsigned* layout,
                                     unsigned* alignment, std::uint64_t* bytes) = 0;
  virtual bool getSelectionStyle(unsigned index, HxSrVisSelectionStyle& style) const = 0;
  virtual void* ttfFontsCache() const = 0;
  virtual void* sharingProvider() const = 0;
  // The abort object for drawing the viewport and overlay of the invocation (null: the
  // drawing cannot be given up); `beginning` when a presentation starts. The device keeps
  // the object.
  virtual HxSrVisRenderAbort* queryRenderAbort(HxSrVisDirectRenderPartialUpdateInvocation* invocation, bool beginning)
  {
    return nullptr;
  }

  // Typed property access: the value when the client has the property and it converts.
  template <typename T>
  bool readProperty(const wchar_t* name, T& value) const
  {
    return hasProperty(name) && (getProperty(name) >> value);
  }
  template <typename T>
  void writeProperty(const wchar_t* name, const T& value)
  {
    if (hasProperty(name))
      setProperty(name, HxRxVariantValue(value));
  }
};

// Forwards every operation to a wrapped client; without one it answers "no" and null, and
// offers the stippling preset as selection style 0. The output size and the message sinks
// are left to derived classes.
template <class TClient = HxSrVisRenderClient>
class HxSrVisRenderClientWrapper : public TClient
{
public:
  explicit HxSrVisRenderClientWrapper(TClient* wrapped = nullptr) : m_wrapped(wrapped) {}

  bool hasProperty(const wchar_t* name) const override { return m_wrapped && m_wrapped->hasProperty(name); }
  HxRxVariantValue getProperty(const wchar_t* name) const override
  {
    return m_wrapped ? m_wrapped->getProperty(name) : HxRxVariantValue(false);
  }
  void setProperty(const wchar_t* name, const HxRxVariantValue& value) override
  {
    if (m_wrapped)
      m_wrapped->setProperty(name, value);
  }
  bool usePartialUpdate() const override { return m_wrapped && m_wrapped->usePartialUpdate(); }
  bool useCompositeMetafiles() const override { return m_wrapped && m_wrapped->useCompositeMetafiles(); }
  bool useVisualStyles() const override { return m_wrapped && m_wrapped->useVisualStyles(); }
  bool useOverlays() const override { return m_wrapped && m_wrapped->useOverlays(); }
  bool useSceneGraph() const override { return m_wrapped && m_wrapped->useSceneGraph(); }
  int antiAliasingMode() const override { return m_wrapped ? m_wrapped->antiAliasingMode() : 0; }
  int blendingMode() const override { return m_wrapped ? m_wrapped->blendingMode() : 0; }
  bool rasterImageContentsHighlight() const override { return m_wrapped && m_wrapped->rasterImageContentsHighlight(); }
  bool hasDirectRenderBuffer(bool* transparent) const override
  {
    return m_wrapped && m_wrapped->hasDirectRenderBuffer(transparent);
  }
  bool getDirectRenderBuffer(std::uint8_t** data, unsigned* width, unsigned* height, unsigned* layout,
                             unsigned* alignment, std::uint64_t* bytes) override
  {
    return m_wrapped && m_wrapped->getDirectRenderBuffer(data, width, height, layout, alignment, bytes);
  }
  bool getSelectionStyle(unsigned index, HxSrVisSelectionStyle& style) const override
  {
    if (m_wrapped)
      return m_wrapped->getSelectionStyle(index, style);
    style.setForStippling();
    return index == 0;
  }
  void* ttfFontsCache() const override { return m_wrapped ? m_wrapped->ttfFontsCache() : nullptr; }
  void* sharingProvider() const override { return m_wrapped ? m_wrapped->sharingProvider() : nullptr; }

protected:
  TClient* m_wrapped;
};
