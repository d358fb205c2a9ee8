#pragma once

#include "framebuffer/HxSrRndNoGLFrameBufferContext.h"
#include "kit/HxString.h"
#include "textures/HxSrVisTexture.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

class HxSrRndLocalContext;
class HxSrRndNoGLExtensionsRegistry;

// An off-screen render target: up to eight colour attachments grouped into up to eight GL
// framebuffers (bundles), plus optional depth and stencil storage, as render buffers or
// textures, in 2-D or as a cube map. Configuration chooses formats against the context's
// extensions; GL objects are made on the first attach.
class HxSrRndNoGLFrameBuffer
{
public:
  using Format = std::int32_t; // texture formats 0 to 29; 30 is none
  static constexpr Format kNoFormat = 30;
  static constexpr unsigned kMaxAttachments = 8;
  enum Bundle : std::uint32_t
  {
    kNoBundle = 8
  };
  enum PredefinedScheme : unsigned
  {
    kNoScheme = 0,
    kFloatRGBAScheme,
    kFloatRGScheme,
    kFloatRScheme,
    kSectionScheme
  };
  enum DowngradeScheme : unsigned
  {
    kExpandChannels = 0,
    kReducePrecision = 1
  };
  enum BufferType : std::int32_t
  {
    kNoBuffer = 0,
    kRenderBuffer = 1,
    kTextureBuffer = 2
  };

  struct ColorBufferSet
  {
    struct Entry
    {
      const Format* formats = nullptr;
      std::uint32_t bundle = kNoBundle;
      bool inUse() const { return formats && formats[0] != kNoFormat; }
    };
    std::array<Entry, kMaxAttachments> entries;

    ColorBufferSet& set(const Format* formats, unsigned attachmentMask, std::uint32_t bundle);
    struct Assignment
    {
      const Format* formats = nullptr;
      unsigned attachmentMask = 0;
      std::uint32_t bundle = kNoBundle;
    };
    // Applies up to eight assignments in order, later ones overriding earlier ones: the first two
    // whenever their mask is not 0 (a null list then clears their attachments), the others only
    // when they have both a list and a mask.
    ColorBufferSet& set(std::initializer_list<Assignment> assignments);
    static std::uint32_t combineBundles(std::uint32_t a, std::uint32_t b = kNoBundle, std::uint32_t c = kNoBundle,
                                        std::uint32_t d = kNoBundle);
    void validate();
  };
  struct CubeMapColorBufferSet
  {
    const Format* formats = nullptr;
    std::uint32_t bundle = kNoBundle;
  };
  struct DepthBufferSet
  {
    std::int32_t depthType = kNoBuffer;
    std::int32_t highPrecision = 0;
  };
  struct StencilBufferSet
  {
    std::int32_t stencilType = kNoBuffer;
  };

  using TexturePtr = HxSmartPtr<HxSrVisTexture>;

  // Pixels read back from the bound framebuffer, rows bottom-up. The textures that wrap
  // them are sized by the frame-buffer context they are given.
  struct ColorBufIntermediate
  {
    bool init(const HxSrRndNoGLFrameBufferContext& context, const HxSrRndLocalContext* local);
    // 8-bit RGBA over the pixels, not copied: valid while this intermediate lives unchanged.
    TexturePtr asColorTexture(const HxSrRndNoGLFrameBufferContext& context) const;
    std::vector<std::uint8_t> pixels; // RGBA
  };
  struct StencilBufIntermediate
  {
    bool init(const HxSrRndNoGLFrameBufferContext& context, const HxSrRndLocalContext* local);
    // 8-bit red over the stencil bytes, not copied.
    TexturePtr asStencilTexture(const HxSrRndNoGLFrameBufferContext& context) const;
    // RGBA pixels: selector 1 to 8 shows that bit of the stencil value, any other value is written as is.
    std::vector<std::uint8_t> asColorPixels(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                            std::uint8_t alpha) const;
    TexturePtr asColorTexture(const HxSrRndNoGLFrameBufferContext& context, std::uint8_t red, std::uint8_t green,
                              std::uint8_t blue, std::uint8_t alpha) const;
    std::vector<std::uint8_t> values;
  };
  struct DepthBufIntermediate
  {
    bool init(const HxSrRndNoGLFrameBufferContext& context, const HxSrRndLocalContext* local);
    std::vector<std::uint32_t> produceUInt32Array() const;
    void produceUInt32Array(const HxSrRndNoGLFrameBufferContext& context, std::vector<std::uint32_t>& output) const;
    TexturePtr asDepthTexture(const HxSrRndNoGLFrameBufferContext& context) const;
    TexturePtr asColorTexture(const HxSrRndNoGLFrameBufferContext& context) const;
    std::vector<float> depths;
  };
  // A format followed by its successively weaker replacements (and the no-format value when
  // asked for), ready for `downgradeableAttach`. Throws HxError 9 when it cannot be held.
  class DowngradeSchemeHelper
  {
  public:
    DowngradeSchemeHelper(Format format, DowngradeScheme scheme, bool withTerminator);
    const Format* formats() const { return m_formats.data(); }
    unsigned size() const { return unsigned(m_formats.size()); }
    operator const Format*() const { return formats(); }

  private:
    std::vector<Format> m_formats;
  };
  struct ExchangingTexturePair
  {
    std::int32_t otherIndex;
    std::int32_t thisIndex;
  };

  HxSrRndNoGLFrameBuffer() = default;
  ~HxSrRndNoGLFrameBuffer();
  HxSrRndNoGLFrameBuffer(const HxSrRndNoGLFrameBuffer&) = delete;
  HxSrRndNoGLFrameBuffer& operator=(const HxSrRndNoGLFrameBuffer&) = delete;

  // Formats and schemes.
  static const Format* strictScheme(Format format);
  static const Format* predefinedScheme(unsigned scheme);
  static unsigned downgradeSchemeSize(Format format, DowngradeScheme scheme, bool terminate);
  static void downgradeScheme(Format* output, Format format, DowngradeScheme scheme, bool terminate);
  static bool isTextureFormatSupported(const HxSrRndLocalContext* context, Format format);
  static bool isCubeMapSupported(const HxSrRndLocalContext* context, bool geometryShader);
  static int classifyTextureFormat(Format format);
  static int classifyTextureColor(Format format);
  struct FormatDefinition
  {
    Format format, strict, nextExpand, nextReduce;
    std::int32_t desktopInternal, esInternal, pixelFormat, pixelType, extension, secondExtension;
  };
  static const FormatDefinition* definition(Format format);

  // Configuration.
  static void computeFrameBuffersConfig(std::uint8_t* masks, const ColorBufferSet& request);
  int configure(HxSrRndLocalContext* context, const ColorBufferSet& colors, const DepthBufferSet& depth,
                const StencilBufferSet& stencil);
  int configure(HxSrRndLocalContext* context, const CubeMapColorBufferSet& colors, const DepthBufferSet& depth,
                const StencilBufferSet& stencil);
  int reconfigure(HxSrRndLocalContext* context, const ColorBufferSet& colors, const DepthBufferSet& depth,
                  const StencilBufferSet& stencil);
  int reconfigure(HxSrRndLocalContext* context, const CubeMapColorBufferSet& colors, const DepthBufferSet& depth,
                  const StencilBufferSet& stencil);
  int downgradeColorScheme(HxSrRndLocalContext* context, Format format, const Format* list);
  void destroy();

  // Attaching.
  bool attach(HxSrRndNoGLFrameBufferContext& context, std::uint32_t bundle, bool keepContents);
  bool downgradeableAttach(HxSrRndLocalContext* local, HxSrRndNoGLFrameBufferContext& context, const Format* list,
                           std::uint32_t bundle, bool keepContents);
  void detach();
  std::uint32_t activeBundle() const;
  bool isBundleSingular(std::uint32_t bundle, unsigned* attachment = nullptr) const;

  // Reading the bound framebuffer with the local context of the context's state set.
  static bool getActiveColorBufferData(const HxSrRndNoGLFrameBufferContext& context, ColorBufIntermediate& data);
  static bool getActiveStencilBufferData(const HxSrRndNoGLFrameBufferContext& context, StencilBufIntermediate& data);
  static bool getActiveDepthBufferData(const HxSrRndNoGLFrameBufferContext& context, DepthBufIntermediate& data);
  // Image files of the bound framebuffer, for inspection.
  static bool dumpActiveColorBufferData(const HxSrRndNoGLFrameBufferContext& context, const HxString& fileName);
  static bool dumpActiveStencilBufferData(const HxSrRndNoGLFrameBufferContext& context, const HxString& fileName,
                                          std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha);
  static bool dumpActiveDepthBufferData(const HxSrRndNoGLFrameBufferContext& context, const HxString& fileName);

  // Colour attachments as textures. Reading takes the bound framebuffer and its read
  // buffer; the attachment only chooses the format.
  TexturePtr activeColorBufferTexture(unsigned attachment) const;
  TexturePtr activeColorBufferTexture(HxSrVisTexture* texture, unsigned attachment) const;
  void setActiveColorBufferTexture(const HxSrRndNoGLFrameBufferContext& context, const HxSrVisTexture* texture,
                                   unsigned attachment);

  // Texture exchange.
  bool exchangeTexture(HxSrRndNoGLFrameBuffer& other, const ExchangingTexturePair* pairs, unsigned count, bool both);
  bool exchangeTexture(HxSrRndNoGLFrameBuffer& other, std::uint32_t otherBundle, std::uint32_t thisBundle,
                       bool colorOnly);

  bool isConfigured() const { return m_formats[0] != kNoFormat || m_depthType != kNoBuffer; }
  bool isCreated() const { return m_created; }

  // State, public to the owner as the renderer expects.
  HxSrRndLocalContext* m_context = nullptr;
  std::array<Format, kMaxAttachments> m_requestedFormats = filled(kNoFormat);
  std::array<Format, kMaxAttachments> m_formats = filled(kNoFormat);
  std::int32_t m_stencilRequest = kNoBuffer, m_depthRequest = kNoBuffer;
  std::int32_t m_stencilType = kNoBuffer, m_depthType = kNoBuffer;
  std::array<std::uint8_t, kMaxAttachments> m_bundleAttachments{};
  std::array<std::uint8_t, kMaxAttachments> m_attachmentBundles{};
  bool m_created = false, m_packedDepthStencil = false, m_nativeContext = false, m_shortDepthTexture = false,
       m_cubeMap = false;
  std::uint16_t m_setupBundles = 0, m_completeBundles = 0;
  std::array<std::uint32_t, kMaxAttachments> m_attachmentTextures{};
  std::uint32_t m_stencilTexture = 0, m_depthTexture = 0, m_depthStencilTexture = 0;
  std::uint32_t m_stencilRenderBuffer = 0, m_depthRenderBuffer = 0, m_depthStencilRenderBuffer = 0;
  std::array<std::uint32_t, kMaxAttachments> m_frameBuffers{};
  std::uint32_t m_width = 0, m_height = 0;
  std::uint32_t m_boundFrameBuffer = 0, m_prevFrameBuffer = 0;
  HxSrRndNoGLMultiBufOperation* m_stateSet = nullptr;
  HxSrRndNoGLFrameBufferContext* m_attachedContext = nullptr;
  void* m_drawBuffer = nullptr;
  void* m_readBuffer = nullptr;
  struct ClampColorRestore
  {
    HxSrRndNoGLExtensionsRegistry* registry = nullptr;
    int saved = 1;
  };
  std::unique_ptr<ClampColorRestore> m_clampColorRestore;
  HxSrRndNoGLExtensionsRegistry* m_extensions = nullptr;

private:
  static std::array<Format, kMaxAttachments> filled(Format format)
  {
    std::array<Format, kMaxAttachments> result;
    result.fill(format);
    return result;
  }
  void resetChoice();
  bool chooseDepthStencil(const HxSrRndLocalContext* context, std::int32_t stencil, std::int32_t depth, int& code);
  bool matchesRequest(const ColorBufferSet& colors, const DepthBufferSet& depth, const StencilBufferSet& stencil) const;
  static ColorBufferSet cubeRequest(const CubeMapColorBufferSet& colors, DepthBufferSet& depth,
                                    StencilBufferSet& stencil);
  static bool cubeSupported(const HxSrRndLocalContext* context, const CubeMapColorBufferSet& colors);

  void createObjects(HxSrRndNoGLFrameBufferContext& context, std::uint32_t target,
                     const ColorBufIntermediate& intermediate);
  void respecifyStorage(HxSrRndNoGLFrameBufferContext& context, std::uint32_t bundle, std::uint32_t target,
                        const ColorBufIntermediate& intermediate, bool colorsOnly);
  void specifyDepthStencilTexture(HxSrRndNoGLFrameBufferContext& context, std::uint32_t target, std::uint32_t texture);
  void specifyRenderBuffers(HxSrRndNoGLFrameBufferContext& context);
  void initColorTexture(unsigned attachment, const HxSrRndNoGLFrameBufferContext& context,
                        const ColorBufIntermediate& intermediate, std::uint32_t target);
  std::uint32_t makeTexture(HxSrRndNoGLFrameBufferContext& context, std::uint32_t target);
  void setUpBundle(std::uint32_t bundle, std::uint32_t target);
  void attachTexture(std::uint32_t attachment, std::uint32_t texture, std::uint32_t faceOrBundle, std::uint32_t target);
  void selectBuffers(std::uint32_t bundle);
  void switchColorClamping();
  unsigned bundleColorCount(std::uint32_t bundle) const;
  std::uint32_t* textureForPair(std::int32_t index, bool colorOfOther, HxSrRndNoGLFrameBuffer& owner);
};
