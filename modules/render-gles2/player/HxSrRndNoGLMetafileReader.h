#pragma once

#include "HxSrRndMetafileReaderBase.h"
#include "HxSrRndMetafileTransformStack.h"
#include "HxSrRndNoGLBufferArenas.h"
#include "HxSrRndNoGLGeometryShaderState.h"
#include "HxSrRndNoGLLineweightCache.h"
#include "HxSrRndNoGLMetafileReaderCallback.h"
#include "HxSrRndNoGLSamplersManager.h"
#include "HxSrRndNoGLSelectionRecorder.h"
#include "format/HxSrVisArrayWrapper.h"
#include "format/HxSrVisMetaRecType.h"
#include "insertion/HxSrVisWrValueTypes.h"
#include "modifiers/HxSrRndRenderDataModifiers.h"
#include "shaders/HxSrGL2ShaderState.h"
#include "shaders/HxSrRndNoGLBaseShaderState.h"
#include "shaders/HxSrRndNoGLUniformStates.h"
#include "HxSrRndNoGLMultiBufOperation.h"
#include "HxSrRndNoGLReaderTransitions.h"
#include "base/HxSrRndNoGLRenderConfig.h"
#include "state/HxSrRndRenderStateManager.h"
#include "kit/HxProcessHeap.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class HxBaseMetafileContainer;
class HxSrVisFlatMetafileContainer;
class HxSrVisMetafileParser;
class HxSrRndLocalContext;
class HxSrRndMaterialEntry;
struct HxSrVisViewParamsDef;

// Plays display metafiles onto GL: each record becomes a change of GL state, of the shader
// options and uniforms or of the reader's registers, or a draw. What the reader cannot
// decide alone (textures, nested metafiles, marker states) it asks of its callback.
// It draws under a stack of render states: pushing one plays the differences between its
// render settings and those below it, popping one plays them back.
// Everything runs on the thread that owns the GL context.
namespace GPUSelection {
class HxSrRndNoGLMetafilReaderHelper;
}

class HxSrRndNoGLMetafileReader : public HxSrRndMetafileReaderBase,
                                  public HxSrRndRenderStateManager,
                                  public HxSrRndNoGLRenderConfig,
                                  public HxSrVisArrayWrapper::BufferReader
{
public:
  using G = HxSrGL2ScGeneratedShaders;

  // The registers a play inherits and nested plays see.
  struct InprocRegisters
  {
    const HxSrVisMarker* cursor[2] = {nullptr, nullptr};
    std::uint32_t count[2] = {0, 0};
    std::uint64_t currentMarker = 0;
    std::uint32_t flags = 0;
    std::uint8_t markersEnabled = 0;
    HxSrVisGeomType geometryType = kGeomTypeUnspecified;
  };
  enum RegisterFlag : std::uint32_t
  {
    kGeomTypeHidden = 1u << 0,
    kLineweight = 1u << 1,
    kLinesAntiAlias = 1u << 2,
    kVisibilityHidden = 1u << 3,
    kLineweightSuppressed = 1u << 4,
    kStippling = 1u << 5,
    kOverhang = 1u << 9,
    kJitter = 1u << 10,
    kEdgeRepetitions = 1u << 11,
    kRepetitionPass = 1u << 12,
    kIntersectionsPass = 1u << 13, // a state was pushed for intersection geometry
    kSectionsPass = 1u << 14,
    kStyleRefused = 1u << 15,
    kBypassHltFilter = 1u << 16,
  };
  static constexpr std::uint32_t kSkipMask = 0xc009;
  static constexpr std::uint32_t kExtendedDrawMask = 0xe26;
  static constexpr std::uint32_t kKeptAfterNesting = 0x6e20;
  static constexpr std::uint32_t kLineExtensions = kOverhang | kJitter | kEdgeRepetitions;

  // What a playing pass starts from: the device transform, the viewport and window sizes,
  // the render mode (0 to 6), fog and the buffer-object policy.
  struct PersistentState
  {
    HxGeMatrix3d deviceTransform;
    float viewportSize[2] = {1, 1};
    float windowSize[2] = {1, 1};
    unsigned renderMode = 0;
    bool fog = false;
    HxGePoint3d eyePosition;
    HxGeVector3d viewDirection;
    std::uint32_t fogColor = 0; // red in the low byte, the greatest fog opacity in the high byte
    float fogValues[4] = {0, 0, 0, 0};
    // The option word of the render settings in force (bit n = option n): lighting,
    // materials and textures are drawn only when they ask for them.
    std::uint64_t settingsOptions = 0;
    // The camera's x and y axes (viewDirection is its z, towards the viewer), its viewing and
    // projection matrices, half the correction's x and y scales, the matrix taking window
    // points back to the eye's space, and whether the projection is a perspective or a skewed
    // one (x and y trade places).
    HxGeVector3d viewAxes[2] = {HxGeVector3d(1, 0, 0), HxGeVector3d(0, 1, 0)};
    HxGeMatrix3d viewMatrix;
    HxGeMatrix3d projection;
    double halfSize[2] = {1, 1};
    HxGeMatrix3d windowToEye;
    bool perspective = false;
    bool skewed = false;
    // The viewport's lights as the shaders take them: the ambient colour and 16 floats per light.
    float ambientLight[4] = {0, 0, 0, 1};
    std::vector<float> lights;
    // The lights' extended blocks (16 floats each) when some light casts shadows or limits its
    // reach; the texture unit of each light's shadow map and the matrix (16 floats) that takes
    // world points to its texels, or nothing when no light has a map.
    std::vector<float> extendedLights;
    bool attenuationLimits = false;
    std::vector<int> shadowUnits;
    std::vector<float> shadowMatrices;
    bool varianceShadows = false;
    float vsmShadowsAmount = 0.25f;
    // The settings' faces opacity ("Opacity override") and edges opacity amount ("Edges
    // opacity"): below 1 the modifiers of faces or edges draw blended.
    float facesOpacity = 1;
    float edgesOpacity = 1;
    // The viewport's section planes, nine floats each: a point on the plane, its normal
    // towards the side that stays and three spare values. Empty: nothing is cut.
    std::vector<float> sectionPlanes;
    // The render settings the pass starts from, the bottom of the render-state stack. Without
    // them the pass draws under settings holding `settingsOptions` and the two opacities.
    HxSrRndRenderSettings::Ptr renderSettings;
    // The flags of the pass's render state: bit 6 keeps per-fragment lighting out of the
    // transitions (the pass decides it), bit 7 (kPassFlatten) flattens the drawing order.
    std::uint16_t renderStateFlags = 0;
    // The GL texture holding the viewport's background at window size, which faces sample under
    // settings that ask for the background texture; 0 when the background was not kept.
    std::uint32_t backgroundTexture = 0;

    // The view data of the view parameters: the device transform (projection M3 x M2 x M4), the
    // eye and its axes, the field size and whether the view is a perspective one.
    void set_vp(const HxSrVisViewParamsDef& vp);
    // The eye's axes: those of the view parameters, else the rows of their viewing matrix.
    static void eyeAxes(const HxSrVisViewParamsDef& vp, HxGeVector3d axes[3]);
  };

  explicit HxSrRndNoGLMetafileReader(HxSrRndNoGLMetafileReaderCallback* callback = nullptr);
  // States a pass left pushed go back to the stack's free list, which the stack frees.
  ~HxSrRndNoGLMetafileReader() override
  {
    unrollRenderStates();
    freeRetiredCopies();
  }
  HxSrRndNoGLMetafileReader(const HxSrRndNoGLMetafileReader&) = delete;
  HxSrRndNoGLMetafileReader& operator=(const HxSrRndNoGLMetafileReader&) = delete;

  // Installs the GL side: the shaders runtime and the local context every GL call goes through.
  void setup(HxSrGL2ScShadersRuntime& runtime, HxSrRndLocalContext* context);
  void setCallback(HxSrRndNoGLMetafileReaderCallback* callback);
  // While a recorder is installed every play is a selection pass: colours, highlighting and
  // the hidden-line stencil are passed over, only position arrays are enabled and each draw
  // is reported before it is drawn in its own colour.
  void setSelectionRecorder(HxSrRndNoGLSelectionRecorder* recorder) { m_recorder = recorder; }
  HxSrRndNoGLSelectionRecorder* selectionRecorder() const { return m_recorder; }
  // The shader variant of the selection pass (0: normal drawing).
  void setSelectionLevel(int level);
  // A value the programs are built with (the number of lights, the selection level); the
  // program in use is let go first, as a change deletes the programs built with the old value.
  void setShaderValue(G::Value value, std::int32_t number);
  void setShaderValue(G::Value value, float number);
  // Order-independent transparency draws a viewport in passes: the opaque draws, then the
  // blended ones twice, summed into weighted colour and into revealage. Taken at the next
  // `initiateDefaults`.
  enum TransparencyPass : std::uint8_t
  {
    kAllDraws = 0,
    kOpaqueDraws,
    kAccumulateDraws,
    kRevealageDraws,
    // The blended draws alone, blended as their records say: after an opaque pass that left
    // them out, so that they cover what is drawn between the two (section caps).
    kBlendedDraws
  };
  void setTransparencyPass(TransparencyPass pass) { m_transparencyPass = pass; }
  // How many blended draws opaque passes have left out so far: an opaque pass that adds none
  // leaves nothing to its blended passes.
  std::uint64_t blendedDrawsHeld() const { return m_blendedDrawsHeld; }
  // A sectionable metafile is played cut by the pass's section planes (none: a no-op).
  void setSectioned(bool on);
  // Whether the shadows of the pass's maps fall on the metafile that plays next (they do
  // until told otherwise).
  void setReceivesShadows(bool on);
  bool receivesShadows() const { return m_receivesShadows; }
  bool hasSectionPlanes() const { return m_sectionPlanes != 0; }
  // The cut faces are found by counting, per pixel and whatever the depth, the front and the
  // back faces of the cut geometry: between these calls every draw adds one count to the
  // current target, front faces in green and back faces in red. The pass is played without
  // lighting, fog, materials or textures.
  // `range` folds the face colours into the target's channels (u_SectionApplyRange).
  void beginSectionsAccumulation(const float range[4]);
  void endSectionsAccumulation();
  // A point light's shadow pass in one go: every triangle is sent by the geometry stage to the
  // six faces of the bound cube, each through its own world-to-clip matrix (six times 16 floats,
  // by columns), the pass's device transform being the identity; other primitives are left
  // out. False, with nothing switched, where programs with a geometry stage do not build or
  // another user holds it.
  bool beginLayeredPass(const float transforms[96]);
  void endLayeredPass();
  TransparencyPass transparencyPass() const { return m_transparencyPass; }
  // "VBOLevel" bit 1 and "StaticVBOLimit": arrays of at least `limit` bytes live in buffer
  // objects cached in their array wrappers.
  // The culling a CullFace record asks for with the default value: 1 back faces, 0 none.
  void setDefaultCulling(std::uint32_t culling) { defaultFaceCulling = culling; }
  // "VBOLevel" bit 0: arrays in client memory are copied into streaming buffers, one per
  // attribute and one for indices, before they are drawn.
  void setStreaming(bool on) { m_streaming = on; }
  // "CombinedShadersStrategy": settings that light keep one lit program for lit and unlit
  // records alike, which u_Lighting tells apart, instead of exchanging programs between them.
  void setCombinedShaders(bool on) { combinedShadersStrategy = on ? 1 : 0; }
  // "GeometryShaderUsage": bit 0 widens thick lines in a geometry shader where the context has
  // geometry shaders.
  void setGeometryShaderUsage(std::uint32_t usage, bool contextHasGeometryShaders, bool desktop)
  {
    m_geometryShader.setUsage(usage, contextHasGeometryShaders, desktop);
  }
  HxSrRndNoGLGeometryShaderState& geometryShaderState() { return m_geometryShader; }
  // The shader state: what the programs of the current values need of the context's uniforms.
  const HxSrGL2ShaderState& shaderState() const { return *m_shaderState; }
  void setLineweightDepthOffset(bool on) { m_geometryShader.allowDepthOffset(on); }
  // Whether shader-widened lines take the depth offset now: allowed, and not drawing in 2D
  // order (no depth test to win there).
  bool lineweightDepthOffset() const;
  // The lineweight cache: "LineweightOptimization" bits 2-3 (3 tried before the geometry
  // shader, 1 after it declined, else never) and "LineweightCacheLimit", the fewest vertices a
  // draw needs to be cached.
  // Until a device says otherwise, draws of 16 vertices or more are cached after the geometry
  // shader declined them.
  void setLineweightCache(unsigned mode, std::uint32_t minimumVertices)
  {
    lineweightCacheMode = mode;
    lineweightCacheLimit = minimumVertices;
  }
  // What the cache keeps for a container goes with its stream; `finalize` takes each cached
  // metafile first, to give back the buffer objects made for it.
  bool clearLineweightCache(const HxBaseMetafileContainer* container,
                            const HxSrRndNoGLLineweightCache::Finalize& finalize = nullptr)
  {
    return m_lwdCache.clearCache(container, finalize);
  }
  // Off the playing thread: the container's cached lines go at the next collection.
  void markLineweightCacheReleased(const HxBaseMetafileContainer* container) { m_lwdCache.markReleased(container); }
  // The cached lines of containers gone or released, each handed to `finalize`, then freed.
  void collectReleasedLineweightCaches(const HxSrRndNoGLLineweightCache::Finalize& finalize)
  {
    m_lwdCache.collectReleased(finalize);
  }
  const HxSrRndNoGLLineweightCache& lineweightCache() const { return m_lwdCache; }
  // Deletes the streaming buffers and the fence in flight; the context they were made in is
  // about to go.
  void releaseStreamingBuffers();
  // Vertices drawn between two fences (HxSrRndNoGLWorkInFlight: chosen for the context when it
  // first draws; 0 until then); the draws wait for the fence before the last. A software GL
  // keeps a step's binning until it bins the next one into the same place, so about two steps
  // are held; a single draw is not cut at the steps, as binning one while rasterizing it is
  // what keeps a large mesh's frame fast.
  std::uint64_t verticesInFlight() const { return m_verticesInFlight; }
  void setStaticBuffers(bool on, std::uint32_t limit)
  {
    m_staticBuffers = on;
    m_staticLimit = limit;
  }
  // Static arrays let their client copy go once uploaded, where the context reads buffers
  // back: what reads them on the processor later reads them back (thick and patterned lines,
  // the selection's vertex numbering, partial index ranges, saving).
  void setReleaseUploadedArrays(bool on) { m_releaseUploaded = on; }
  // The arenas small containers' static arrays share; names are given back through them.
  HxSrRndNoGLBufferArenas& bufferArenas() { return m_arenas; }
  // Whether arrays let their client copy go since the last call.
  bool takeReleasedAny() { return std::exchange(m_releasedAny, false); }
  // The containers whose static arrays read their bytes from their buffer's mapping once
  // uploaded, where the context maps buffers (none without): the arrays other threads read
  // keep no copy of their own then. Those arrays take their bytes back before the buffer goes.
  void setMappedArrays(std::function<bool(const HxSrVisFlatMetafileContainer&)> of) { m_mapsArraysOf = std::move(of); }
  // Whether arrays read from mappings made in this context.
  bool mappedAny() const { return m_mappedAny; }
  // The copies that arrays now mapped had: threads that read the arrays before may still read
  // them, until freeRetiredCopies, called where none can.
  std::uint64_t retiredBytes() const { return m_retiredBytes; }
  void freeRetiredCopies();
  // Whether no other thread can be reading arrays now: the copies go after each play then,
  // rather than only at the next update.
  void setRetiredCopiesFreeable(std::function<bool()> freeable) { m_retiredFreeable = std::move(freeable); }
  bool readBuffer(std::uint32_t name, std::uint32_t offset, std::uint32_t bytes, void* into) const override;

  // A playing pass brackets many plays.
  void initiateDefaults(const PersistentState& persistent);
  void disembodyDefaults();
  // A flat pass whose draws come with draw orders (scene-graph records) may draw them in any
  // sequence: each draw is put at the depth of its order and the greater depth wins.
  static constexpr std::uint16_t kPassFlatten = 0x80;
  bool passFlattens() const { return m_prev.passState.flags & kPassFlatten; }

  void play(const HxBaseMetafileContainer* container, bool highlighted, bool inprocMarkers);
  // Consumes the marker entries of a skipped range [first, first + count), in ascending
  // position across both marker arrays.
  static void annihilateInprocMarkers(InprocRegisters& registers, std::int64_t first, std::int64_t count);

  // The display-stream side.
  void playMetafile(const HxBaseMetafileContainer* container, bool highlighted, bool inprocMarkers) override
  {
    play(container, highlighted, inprocMarkers);
  }
  void playNestedMetafile(std::uint64_t id) override;
  void playMetafileHighlight() override { resetHltState(true, nullptr, kHltRequest); }
  void playMetafileUnhighlight() override { resetHltState(false, nullptr, kHltRequest); }
  void playMetafilePushMatrix(const HxGeMatrix3d& m) override;
  void playMetafilePopMatrix() override;
  void playMetafileDrawOrder(double order) override;
  void playMetafileMultiOrder() override;
  void playMetafileFade(std::int64_t id) override { m_callback->metafileFadingChanged(id, true); }
  void playMetafileUnfade(std::int64_t id) override { m_callback->metafileFadingChanged(id, false); }
  void playMetafileHlMarkers(std::uint64_t id) override { m_callback->metafileSetHighlightBranch(id); }
  void playMetafileVsMarkers(std::uint64_t id) override { m_callback->metafileSetVisibilityBranch(id); }
  // Between these the stream draws the members of an exploded block reference.
  void playMetafileExploded() override { m_prev.readerState.flags |= kStateExploded; }
  void playMetafileNonExploded() override
  {
    m_prev.readerState.flags = std::uint16_t(m_prev.readerState.flags & ~kStateExploded);
  }
  void playMetafileSelectionStyle(unsigned index) override { m_callback->metafileSwitchSelectionStyle(index); }

  // A style for the draws that follow (null: the default style); delayed, it waits in a slot
  // of its own for the next marker change, which brings it in.
  void setSelectionStyle(const HighlightingStyle* style, bool delayed) override;
  // Line anti-aliasing: a stack of modes, two bits a level (0 off, 1 the device's smoothing
  // at the two anti-alias levels: "AntiAliasLevel", how far lines are widened and faded in
  // pixels, and "AntiAliasLevelExt", the fall-off; 2 a highlighting style's), whose top
  // decides. Lines drawn while a mode is on are smoothed on desktop GL, and widened and faded
  // at their rims on the geometry-shader path.
  // "AntiAliasHltLevelExt" is the fall-off of highlighted lines (mode 2).
  void setAntiAliasLevels(float level, float levelExt, float highlightFalloff = 0.05f);
  void pushLinesAntiAliasing(unsigned mode);
  // Answers whether the top mode changed.
  bool popLinesAntiAliasing();
  unsigned linesAntiAliasingMode() const { return antiAliasStack & 3u; }
  // How far the top mode widens lines: the device's level, or the highlighting style's width.
  float linesAntiAliasingWidth() const;
  // Sends the top mode's levels and sets the anti-aliasing register bit in the reader's
  // registers and the given ones (cleared for mode 0).
  void switchLinesAntiAliasingState(InprocRegisters* registers);
  // Line extensions, the sketchy edges of a visual style, drawn on line lists: each segment
  // lengthened at both ends by `value` pixels (overhang), displaced sideways by up to `value`
  // pixels of noise (jitter), and drawn `value` times over (edge repetitions; every pass reads
  // the noise at another scale). Each switch acts when `on` differs from its bit in
  // `registers`, which it then mirrors into `mirror` when given; a new value while on replaces
  // the old one.
  void updateOverhangState(InprocRegisters& registers, InprocRegisters* mirror, bool on, unsigned value);
  void updateJitterState(InprocRegisters& registers, InprocRegisters* mirror, bool on, unsigned value);
  void updateEdgeRepetitionsState(InprocRegisters& registers, InprocRegisters* mirror, bool on, unsigned value);
  // Render states switch line extensions in the reader's registers; a play drawing with
  // registers of its own takes them over after it pushed or popped a state.
  void takeLineExtensions(InprocRegisters& registers) const;
  std::uint8_t overhangLength() const { return m_overhangLength; }
  std::uint8_t jitterAmount() const { return m_jitterAmount; }
  std::uint8_t edgeRepetitions() const { return m_edgeRepetitions; }
  int jitterTextureUnit() const { return m_prev.jitterUnit; }

  // Geometry fading towards the background: true when it is on and the amount changed.
  bool setFadingAmount(bool enable, std::uint8_t amount) override;
  // The background colour fading goes towards (red in the low byte).
  void setFadingBackground(std::uint32_t color) { m_fadingBackground = color; }
  HxSrRndMetafileReaderState& metafileReaderState() override { return m_prev.readerState; }
  const HxSrRndMetafileReaderState& metafileReaderState() const override { return m_prev.readerState; }
  HxSrRndRenderStateManager* renderStateManager() override { return this; }
  // The settings the rendition fills from the device's properties.
  HxSrRndNoGLRenderConfig* renderConfig() override { return this; }
  InprocRegisters& registers() { return m_registers; }
  HxSrRndNoGLSamplersManager& samplers() { return m_samplers; }
  HxSrRndNoGLBaseShaderState* shaderBase() const { return m_base.get(); }
  HxSrRndNoGLUniformStates* uniforms() const { return m_uniforms.get(); }
  HxSrRndNoGLMultiBufOperation& glStates() { return m_glStates; }
  std::uint32_t optionsState() const { return m_prev.optionsState; }
  bool markerHidden() const { return m_prev.markerHidden; }

  // For the rendition's thick lines and points: an array of floats bound as metafile array
  // `type` for the draws that follow in place of the one bound (given back by the End), and
  // draws of such arrays with the program in force.
  HxSrRndNoGLBaseShaderState::VertexArray temporaryArraySwap(unsigned type, const float* data, int vertices);
  void temporaryArraySwapEnd(unsigned type, const HxSrRndNoGLBaseShaderState::VertexArray& saved);
  void glesSafeDrawArrays(unsigned mode, int first, int count);
  void drawElements(unsigned mode, int count, const std::uint16_t* indices);
  // The transform in force, from the drawing units of the metafile played to clip space.
  const HxGeMatrix3d& currentTransform() const { return m_prev.readerState.transforms.current(); }
  // The matrices the played stream and metafiles pushed, over the device transform.
  const HxSrRndMetafileTransformStack& transformStack() const { return m_prev.readerState.transforms; }
  const float* viewportPixels() const { return m_viewportPixels; }

  // Switches a shader option; a change marks the program for exchange before the next draw.
  void setOption(G::Option option, bool on);
  bool option(G::Option option) const;
  void setColor(const std::uint8_t rgba[4]);
  // Lighting as EnableOpt and DisableOpt ask for it; drawn only under settings that light.
  void resetLightingState(bool on);
  // A Material record: the material's colours and textures under settings that draw them.
  void playMaterial(std::uint64_t id);
  bool lightingOn() const { return m_prev.readerFlags & kFlagLighting; }
  // Lit or unlit records under settings that draw lighting: the lighting option, or with
  // combined shaders u_Lighting of the one lit program.
  void switchLighting(bool settingsLight);
  // Faces sample the pass's background texture while the settings ask for it.
  void updateBackgroundTextureState(bool on);
  bool backgroundTextureBound() const { return m_backgroundUnit >= 0; }
  std::uint64_t materialId() const { return m_prev.materialId; }
  // Sends the current transform, and the metafile transforms for lighting (updateNXform).
  void setXform();
  // While a metafile transform is pushed, positions and normals are lit where that transform
  // puts them: the model matrix and its normal matrix are sent and "xformNormals" is on.
  void updateNXform();

  // Render-data modifiers. Four priorities each ask for a kind of geometry: the base, the
  // geometry records (hidden-line stencil, lighting, geometry markers), shading and
  // highlighting; a higher one overrides the lower ones unless it lets them show through.
  // The kind the top resolves to picks the modifier branch the colours go through.
  enum ModifiersPriority : unsigned
  {
    kModBase = 0,
    kModGeometry,
    kModShading,
    kModHighlighting
  };
  enum ModifiersState : std::uint8_t
  {
    kModNeutral = 0,
    kModFaces,
    kModEdges,
    kModOtherEdges,
    kModShadingOverride,
    kModEdgesLikeBelow, // edges, of the kind of the level below when that is edges
    kModNone            // the level below shows through
  };
  // Resolves the states of the four priorities (priority n in bits 4n..4n+3) from priority 0
  // up; writes them into `resolved` (priority 0 in the high nibble) and answers the top one.
  // A base of none resolves nothing and answers none.
  static std::uint8_t resolveModifierStates(std::uint16_t nibbles, std::uint16_t& resolved);
  // Registers: those of the play the change comes from (none: the reader's own).
  void resetModifiersState(unsigned priority, std::uint8_t state, InprocRegisters* registers = nullptr);
  std::uint8_t modifiersState() const { return m_modifierFinal; }
  // The branch colours go through now: 0 faces, 1 edges, 2 and 3 converted colours, 4 none.
  unsigned modifierBranch() const { return m_modifierBranch; }
  // A modifier set or reset while playing reaches the colour and material drawn next.
  void setModifier(std::uint32_t branch, std::uint32_t process, std::uint32_t type, std::uint32_t mask,
                   HxSrRndRenderDataModifiers::DataVar value);
  void resetModifier(std::uint32_t branch, std::uint32_t process, std::uint32_t type, std::uint32_t mask);
  const HxSrRndRenderDataModifiers& modifiers() const { return m_modifiers; }
  // A colour converter every play passes its colours through (faces, edges and the neutral
  // branch, and with `highlightColors` the shading-override branch, the stipple gaps and the
  // highlight fading colour too); taken at the next `initiateDefaults`. Not owned.
  void setColorConverter(const HxSrRndColorUserFunction* converter, bool highlightColors = true)
  {
    m_colorConverter = converter;
    convertHighlightColors = highlightColors;
  }

  // Render states. A transition is computed once per pair of states and played forward when
  // the upper state is entered, backward when it is left.
  HxSrRndRenderSettings::TransitionPtr computeDifferentialTransition(const HxSrRndRenderState* from,
                                                                     const HxSrRndRenderState* to) override;
  void applyDifferentialTransition(const HxSrRndRenderSettings::TransitionPtr& transition, bool forward) override;
  // Settings that draw an effect cover the viewport with one quad in the current colour, drawn
  // as faces.
  void renderCurrentFX() override;
  // Re-derives what depends on drawing in 2D or in 3D: hardware colour modifiers, stencil and,
  // outside a transition, the 3D depth function and crease filter. Null settings: those in
  // force, the hardware modifiers left as they are.
  void update3dModeState(const HxSrRndRenderSettings* settings, bool mode3d, bool afterTransition);
  bool mode3d() const { return m_prev.readerFlags & kFlag3dMode; }
  // The settings of the current render state (the null settings outside a pass).
  const HxSrRndRenderSettings& settingsInForce() const;
  // Whether geometry of a type (a GeomMarker's) is drawn under the settings in force.
  bool geomTypeVisible(HxSrVisGeomType type) const;
  // Intersection geometry is drawn under the intersections pass of the layer-0 state's settings
  // where that pass draws it; the pass is left at the next geometry marker.
  void resetIntersectionsPass(InprocRegisters& registers, HxSrVisGeomType geometryType);
  // "UseColorModifiersShader": colour and alpha modifiers may run in the shaders.
  void setHardwareModifiersAllowed(bool on) { m_hardwareModifiersAllowed = on; }
  // The edge effects the settings in force ask for: overhang length, jitter amount and
  // repetitions (1: none).
  struct EdgeEffects
  {
    std::uint32_t overhang = 0;
    std::uint32_t jitter = 0;
    std::uint32_t repetitions = 1;
  };
  const EdgeEffects& edgeEffects() const { return m_edgeEffects; }
  // The line pattern in force: the highlight linetype while highlighting stipples lines, else
  // the render state's linetype override, else the records' pattern.
  unsigned effectiveLinePattern() const;
  // Stippling follows the pattern registers: while the effective line pattern or the polygon
  // pattern is non-zero, register bit 5 is set in the reader's registers and in `current`, so
  // that draws take the path that stipples; when both end, the bit is cleared in both and the
  // pattern's texture unit is given back. Records and highlighting call it after changing a
  // pattern; the pattern itself is bound by the draw that samples it.
  void updateStipplingState(InprocRegisters& readerRegisters, InprocRegisters* current);
  // Lineweight, linetype and linestyle overrides of the render state (register bits 6-8):
  // those in `mask` are applied where the render state asks for them, the rest undone.
  void resetLineDepOverrides(InprocRegisters& registers, std::uint32_t mask);
  enum LineOverrideBit : std::uint32_t
  {
    kWidthOverridden = 1u << 6,
    kLinetypeOverridden = 1u << 7,
    kLinestyleOverridden = 1u << 8,
    kLineOverrides = kWidthOverridden | kLinetypeOverridden | kLinestyleOverridden,
  };

private:
  class Play;
  friend class Play;
  friend class GPUSelection::HxSrRndNoGLMetafilReaderHelper;
  // The numbering of a draw's vertices in a selection pass that numbers primitives, with the
  // vertex array the draw reads: the de-indexed copy of an indexed draw's positions (array
  // `vertexArray` of `container`, read through `indices` at `indexPosition`), else the
  // positions as they are. False when there is nothing to number.
  bool setSelectionArrays(HxSrRndNoGLSelectionArrays& arrays, const HxBaseMetafileContainer& container,
                          const HxSrVisArrayWrapper* vertices, std::uint32_t vertexArray,
                          const HxSrVisArrayWrapper* indices, std::uint32_t indexPosition);
  friend class HxSrGL2MakeLinesAntialias;
  friend class HxSrRndNoGLReaderTransitions;
  friend class HxSrRndNoGLLineweightCache;
  friend class HxSrGL2SSWrapOptimizedPointOut;

  // Before a shader value changes: the program in use is left and exchanged at the next draw.
  void leaveProgramForNewValue();
  void initiateRenderStates(const PersistentState& persistent);
  void beginFlattening();
  void endFlattening();
  // Pushes (or pops) the highlighting style's own settings on layer 1 where it needs them.
  void resetHltSettings(bool on, InprocRegisters* registers);
  // The state highlighting draws over: from the current state down to the first of layer 0,
  // then on to the first that is no replayed pass.
  const HxSrRndRenderState* highlightBaseState() const;
  void finishRenderStates();
  // The render settings a pass without settings of its own draws under.
  HxSrRndRenderSettings::Ptr settingsFromOptions(const PersistentState& persistent);
  // The settings now in force were entered: what the reader reads of them directly follows.
  void takeSettingsInForce(const HxSrRndRenderSettings& settings);
  // 3D mode follows the geometry priority's kind and the culling kind.
  void update3dModeRule();

  const GLFunctions* gl() const;
  // Who asks for highlighting on or off: a switch between the lines and faces parts of a style
  // only (no render-state or anti-aliasing change), a record or a display-stream item, or a
  // marker change inside a draw (which also exchanges a program marked for it).
  enum HltStatePriority : std::uint8_t
  {
    kHltBranchSwitch = 0,
    kHltRequest = 1,
    kHltMarkerChange = 2
  };
  void resetHltState(bool on, InprocRegisters* registers, HltStatePriority priority);
  // Highlighting moves to the faces or the lines part of the style.
  void switchHltBranch(InprocRegisters* registers, bool faces);
  void resetHighlightStippling(bool on, HltStatePriority priority);
  void resetHighlightFading(bool on);
  // The fading colour, its opacity in the high byte.
  std::uint32_t fadingColor() const;
  enum FadingBit : std::uint8_t
  {
    kGeometryFading = 1u << 0,
    kHighlightFading = 1u << 1
  };
  // The style in force becomes `style` (null: the default), highlighting taken off and put on
  // again around the change at a request's priority, or a marker change's with `marker`.
  void setSelectionStyleImpl(const HighlightingStyle* style, InprocRegisters* registers, bool marker);
  // The delayed style, when there is one, comes in the same way and leaves its slot.
  void setSelectionStyleDelayed(InprocRegisters* registers, bool marker);
  bool filterHltBranch(unsigned mode, const InprocRegisters& registers);
  void initiateSampler(unsigned channel, const HxSrRndNoGLMetafileReaderCallback::TextureBinding& binding,
                       std::uint32_t wrapS, std::uint32_t wrapT);
  void uninitSampler(unsigned channel);
  void resetCullingState(std::uint8_t culling);
  void enableArray(unsigned type, const HxSrVisArrayWrapper& array);
  // Enables `values` (floats, or colour bytes) as array `type` for this draw only, kept in
  // `wrapper`: no buffer object is cached for it.
  template <typename T>
  void enableDrawArray(unsigned type, HxSrVisArrayWrapper& wrapper, HxSrVisArrayWrapper::Type kind,
                       const std::vector<T>& values);
  void disableArray(unsigned type);
  // The attribute that metafile arrays of `type` feed.
  static HxSrGL2ScGeneratedShaders::Attrib arrayAttrib(unsigned type);
  void drawArrays(unsigned mode, int first, int count);
  // Three vertices from first at one point.
  bool emptyTriangle(int first) const;
  void drawElements(unsigned mode, int count, const HxSrVisArrayWrapper& indexes, unsigned first);
  // An indexed draw from the static buffer kept with the index list, made on first use;
  // `indexEnd`: one past the list's largest index when known, else 0.
  void drawElementsVBO(unsigned mode, int count, const HxSrVisArrayWrapper& indexes, unsigned first,
                       std::uint32_t indexEnd);
  // Binds an array from the static buffer kept with it, made on first use.
  void enableArrayVBO(const HxSrVisArrayWrapper& array, HxSrRndNoGLBaseShaderState::VertexArray& bound);
  static std::uint32_t largestIndex(const HxSrVisArrayWrapper& indexes, unsigned first, unsigned count);
  // Draws indices [first, first + count) of the list in the bound element buffer, naming the
  // vertices they read where the list knows them.
  void drawIndexRanges(unsigned mode, unsigned count, const HxSrVisArrayWrapper& indexes, unsigned first) const;
  void drawPoint(unsigned mode, const void* data, int vertices, std::uint32_t glType);
  // Binds the vertices of a record as the positions; answers the array they stand in for.
  // An array given with a draw instead of the one enabled: its first element, the number of
  // values (three a vertex for positions) and the element size shift (2 floats, 3 doubles).
  struct DirectArrayData
  {
    const void* data = nullptr;
    std::uint32_t count = 0;
    std::uint32_t elementShift = 2;
  };
  HxSrRndNoGLBaseShaderState::VertexArray temporaryArraySwap(const void* data, int vertices, std::uint32_t glType);
  void temporaryArraySwapEnd(const HxSrRndNoGLBaseShaderState::VertexArray& saved);
  void drawIndexes(unsigned mode, const std::uint32_t* indexes, int count);
  // Points while thick lines are in force, handed to the rendition; false when they are drawn
  // as plain points.
  bool drawThickPoints(std::int64_t start, std::int64_t end, const HxSrVisArrayWrapper* indexes);
  // The points or segments of a draw handed to the rendition one at a time, with the
  // attributes of their vertices; false when the positions cannot be read.
  bool drawExtended(unsigned mode, std::int64_t start, std::int64_t end, const HxSrVisArrayWrapper* indexes);
  // The quads of a line draw for the lineweight vertex shader; `drawable` false (and null) when
  // the draw has arrays the quads cannot carry.
  std::unique_ptr<HxSrVisFlatMetafileContainer> buildLineQuads(unsigned mode, std::int64_t start, std::int64_t end,
                                                               const HxSrVisArrayWrapper* indexes, bool& drawable);
  // Lines of `count` vertices from `first`, or of `count` indices of `indices` from `offset`,
  // widened to the lineweight in force: false when they are to be drawn as plain lines.
  bool drawArrayLwd(unsigned mode, int first, int count, bool antiAliased);
  bool drawElementsLwd(unsigned mode, int count, const HxSrVisArrayWrapper& indices, unsigned offset, bool antiAliased);
  bool drawThickLines(unsigned mode, std::int64_t start, std::int64_t end, const HxSrVisArrayWrapper* indexes,
                      bool antiAliased);
  // Thick lines widened by the geometry shader; false when that path declines the draw.
  bool drawThickLinesGeometryShader(unsigned mode, std::int64_t start, std::int64_t end,
                                    const HxSrVisArrayWrapper* indexes, int lineweight, std::uint8_t style,
                                    bool antiAliased);
  // Whether the lineweight cache takes a line draw of `count` vertices at its turn
  // (`afterGeometryShader`: the geometry shader declined it).
  bool lwdCacheTakes(int count, int lineweight, std::uint8_t style, bool afterGeometryShader) const;
  // Draws the line draw from the lineweight cache, building its entry on first use; false when
  // the cache does not take it.
  bool drawArrayLwdCache(unsigned mode, int first, int count, int lineweight, std::uint8_t style,
                         bool afterGeometryShader);
  bool drawElementsLwdCache(unsigned mode, int count, const HxSrVisArrayWrapper& indices, unsigned offset,
                            int lineweight, std::uint8_t style, bool afterGeometryShader);
  void playCachedMetafile(const HxSrVisFlatMetafileContainer& cached, int lineweight);
  // The vertices of the positions [start, end) of a draw (through `indexes` when given) in drawing
  // order; false when one lies past `vertices`.
  static bool drawingOrder(std::int64_t start, std::int64_t end, const HxSrVisArrayWrapper* indexes,
                           std::size_t vertices, std::vector<std::uint32_t>& order);
  // Coordinate c of vertex v of float or double positions of three components.
  static double coordinate(const HxSrRndNoGLBaseShaderState::VertexArray& positions, std::uint32_t v, int c);
  // Stippling of a draw: lines take the pattern of the line pattern register at each
  // fragment's pixel distance from the start of its line, which the geometry stage works out
  // for line lists where it may (`flags`: the draw's registers), else each vertex carries;
  // faces take the fill pattern of the polygon pattern register tiled in window space.
  struct Stipple
  {
    int unit = -1;               // the pattern's texture unit, -1 when the draw is not stippled
    bool geometryShader = false; // the draw took the geometry shader for it
  };
  // Stippling of `count` vertices from `first`, or of `count` indices of `indices` from `offset`.
  Stipple prepareDrawArrayStippling(unsigned mode, int first, int count, std::uint32_t flags);
  Stipple prepareDrawElementsStippling(unsigned mode, int count, const HxSrVisArrayWrapper& indices, unsigned offset,
                                       std::uint32_t flags);
  Stipple prepareStippling(unsigned mode, std::int64_t start, std::int64_t end, const HxSrVisArrayWrapper* indexes,
                           std::uint32_t flags);
  void completeDrawStippling(const Stipple& stipple);
  // What a draw samples a pattern for: a linetype along the line by each vertex's stipple
  // coordinate, or a fill pattern tiled in window space (blank: fill pattern 0).
  enum StipplingState : std::uint8_t
  {
    kStipplingOff = 0,
    kStipplingLinetype = 1,
    kStipplingFilltype = 2,
    kStipplingFilltypeBlank = 3,
  };
  // Binds predefined pattern `index` of the state's kind and sends its size and sampling form,
  // unless that pattern is bound already; answers the texture unit, -1 when the pattern is
  // missing.
  int syncStipplingState(StipplingState state, unsigned index);
  // Binds the pattern on the stippling unit, taking the unit on first use.
  bool bindStipplePattern(StipplingState state, unsigned index);
  // Gives the stippling unit back at the end of a pass.
  void releaseStipplePattern();
  // What the gaps of a pattern show (red in the low byte, alpha 0 leaves them undrawn): nothing in
  // two-dimensional drawing order unless highlighting draws the lines, else the background
  // colour of the settings in force, so that patterned lines hide what lies behind them.
  std::uint32_t stippleGapColor() const;
  // Each vertex's pixel distance along its line, into `along` (indexed by vertex); false when
  // a vertex lies on the eye plane. Line lists restart at every segment, unless it starts where
  // the last one ended and EnableShading kind 4 is on; with overhang the pattern runs on into
  // both extensions.
  bool stippleDistances(unsigned mode, const HxSrRndNoGLBaseShaderState::VertexArray& positions,
                        const std::vector<std::uint32_t>& order, std::uint32_t flags, std::vector<float>& along) const;
  // Options-state bit of EnableShading kind 4: a line-list segment that starts where the last
  // one ended carries the pattern on.
  static constexpr std::uint32_t kContinuedLineLists = 1u << 20;
  // Whether a line list may be stippled and extended by the geometry shader under `flags`:
  // supported, asked for by the device (or held by the shadow pass), not widening lines, and
  // segments that restart their pattern (EnableShading kind 4 off).
  bool geometryShaderExtendsLines(std::uint32_t flags);
  // Takes the geometry shader for the stippling and overhang of a line list; false when this
  // draw already holds it.
  bool holdGeometryShaderForLines();
  void releaseGeometryShaderForLines();
  // Line extensions around one line-list draw: the shader options, uniforms and the direction
  // of each vertex's segment (towards its other end) as the secondary normal. Answers what to
  // undo: bit 0 the direction array, bit 1 the geometry shader taken.
  unsigned prepareDrawArrayLineExtensions(std::uint32_t flags, int first, int count);
  unsigned prepareDrawElementsLineExtensions(std::uint32_t flags, int count, const HxSrVisArrayWrapper& indices,
                                             unsigned offset);
  unsigned prepareLineExtensions(std::uint32_t flags, std::int64_t start, std::int64_t end,
                                 const HxSrVisArrayWrapper* indexes);
  void completeDrawLineExtensions(std::uint32_t flags, unsigned prepared);
  // Keeps `value` in `kept` while on; when the switch changes, sets or clears `bit` in both
  // register sets and, switching off, the shader option. Answers whether it changed.
  bool switchLineExtension(InprocRegisters& registers, InprocRegisters* mirror, std::uint32_t bit, bool on,
                           unsigned value, std::uint8_t& kept, unsigned option);
  // Smooths the lines of one draw while the registers' anti-aliasing bit is set: GL line
  // smoothing, its partly covered pixels blended over what lies below. Answers what to undo:
  // 0 nothing, 1 the smoothing, 2 the smoothing and the blending it pushed.
  int beginLineSmoothing(unsigned glMode, std::uint32_t registerFlags);
  void endLineSmoothing(int begun);
  void exchangeIfPending();
  void initiateLighting(const PersistentState& persistent);
  void sendLights();
  void initiateShadows(const PersistentState& persistent, const std::vector<float>& lights, unsigned slots);
  // The maps are sampled where the pass has them, its settings draw shadows and the metafile
  // receives them.
  void updateShadowMapsOption();
  void initiateSectioning(const PersistentState& persistent);
  // The camera as the shaders rebuild view directions from it.
  void sendViewPosition(const PersistentState& persistent);
  void sendEyeDepthSource(const PersistentState& persistent);
  void applyMaterialTextures(const HxSrRndMaterialEntry& material,
                             const HxSrRndNoGLMetafileReaderCallback::MtlCfgCtx* wraps);
  void holdBlendingForMaterial(bool transparent);
  void initiateModifiers(const PersistentState& persistent);
  void grabModifierBranch(unsigned branch);
  void holdBlendingForModifiers(float opacity);
  void releaseModifierBlending();
  void modifiersChanged(std::uint32_t changes);
  // The grabbed branch's hardware colour modifiers as the shaders take them.
  void sendHardwareModifiers();
  bool settingsOption(unsigned bit) const { return (m_settingsOptions >> bit) & 1u; }

  // Reader flags.
  enum ReaderFlag : std::uint32_t
  {
    kFlagLighting = 1u << 1,
    kFlagMaterialBlending = 1u << 2,
    kFlagChannel0 = 1u << 3, // and up, one per material texture channel
    kFlagTint = 1u << 7,
    kFlagFaceCulling = 1u << 8,
    kFlagCullingKind = 1u << 9,
    kFlag3dMode = 1u << 10,
    kFlagModifierBlending = 1u << 11,
    kFlagBlendingRequested = 1u << 12,
    kFlagPassBlending = 1u << 20, // held on by an order-independent transparency pass
  };
  // True when the transparency pass leaves out draws of the current blending.
  bool skippedByTransparencyPass();
  void beginTransparencyPass();
  void updateFadingState(bool force);

  HxSrRndNoGLMetafileReaderCallback* m_callback;
  HxSrRndNoGLSelectionRecorder* m_recorder = nullptr;
  HxSrGL2ScShadersRuntime* m_runtime = nullptr;
  HxSrRndLocalContext* m_context = nullptr;
  std::unique_ptr<HxSrRndNoGLBaseShaderState> m_base;
  std::unique_ptr<HxSrGL2ShaderState> m_shaderState;
  std::unique_ptr<HxSrRndNoGLUniformStates> m_uniforms;
  HxSrRndNoGLMultiBufOperation m_glStates;
  HxSrRndNoGLSamplersManager m_samplers;
  // The GL states and the samplers: every one takes the context `setup` is given. Declared after
  // them, so that it lets go of them first.
  HxSrRndNoGLContextHolderSetter contextHolders;
  // A material texture channel's sampler: its texture unit (-1 while none is bound), the shader
  // option that samples it and the channel's number.
  struct MaterialTextureChannel
  {
    int unit = -1;
    G::Option option = G::texture;
    unsigned channel = 0;
    // Channel t of the diffuse, opacity and bump-map textures and a fourth read as opacity,
    // unbound; any other t only drops the unit.
    void setForChannel(unsigned t);
  };
  // The registers of a playing pass, which setDefaults resets as a pass starts: the reader
  // state, the reader and options flags, whether markers hide the geometry, the material in use,
  // the culling in force, the pattern registers (the LStipple and PStipple values in the low
  // byte, a high byte standing for the highlight pattern), the fading registers (bit 0 geometry
  // fading, bit 1 highlight fading), the modifier nibbles and their resolution, the material
  // texture channels, the jitter texture unit and the pass's own render state.
  struct PrevState
  {
    HxSrRndMetafileReaderState readerState;
    std::uint32_t readerFlags = 0;
    std::uint32_t optionsState = 0;
    bool markerHidden = false;
    std::uint64_t materialId = ~std::uint64_t(0);
    // The GL cull face set last (1 back faces, 2 front faces) and the last culling kind a
    // CullFace record gave (its bits 2-3); whether faces are culled is reader flag 8.
    std::uint8_t cullMode = 1;
    std::uint8_t cullKind = 4;
    std::uint16_t linePattern = 0;
    std::uint16_t polygonPattern = 0;
    std::uint8_t fadingRequested = 0;
    std::uint8_t fadingApplied = 0;
    std::uint16_t modifierNibbles = 0x6666;
    std::uint16_t modifierResolved = 0x6666;
    std::array<MaterialTextureChannel, 4> channels;
    int jitterUnit = -1;
    // The stipple pattern bound on the one texture unit stippling keeps while the pass lasts:
    // its unit (-1 while none is taken), its state and its index.
    int stippleUnit = -1;
    std::uint8_t stippleState = 0;
    unsigned stippleIndex = 0;
    HxSrRndRenderState passState;

    // No flags, fading or highlight patterns, an empty transform stack.
    void setDefaults();
  };
  PrevState m_prev;
  InprocRegisters m_registers;
  std::uint64_t m_settingsOptions = 0;
  std::uint32_t m_fadingBackground = 0;
  unsigned m_renderMode = 0;
  float m_viewportPixels[2] = {0, 0};
  TransparencyPass m_transparencyPass = kAllDraws;
  std::uint64_t m_blendedDrawsHeld = 0;
  unsigned m_sectionPlanes = 0;
  // Counting cut faces: the colour is the count's, whatever the records ask for.
  bool m_accumulatingSections = false;
  // What the accumulation sets aside: the pass's own blending and transparency pass.
  bool m_passBlendingBeforeSections = false;
  TransparencyPass m_transparencyBeforeSections = kAllDraws;
  bool m_oitBeforeSections = false;
  bool m_layeredPass = false;
  bool m_layeredDesktop = false; // the layered pass switched "desktop" on
  HxSrVisArrayWrapper m_stippleCoords;
  HxSrVisArrayWrapper m_lineDirections;
  std::uint8_t m_overhangLength = 0;
  std::uint8_t m_jitterAmount = 0;
  std::uint8_t m_edgeRepetitions = 0;
  bool m_linesDesktop = false; // the stippling and overhang path switched "desktop" on
  HxSrRndRenderDataModifiers m_modifiers;
  const HxSrRndColorUserFunction* m_colorConverter = nullptr;
  std::uint8_t m_modifierFinal = kModNone;
  unsigned m_modifierBranch = 4;
  float m_facesOpacity = 1;
  float m_edgesOpacity = 1;
  bool m_flattening = false;
  HxSrRndRenderSettings::Ptr m_optionSettings;
  HxSrRndNoGLReaderTransitions m_transitionTarget{*this};
  bool m_hardwareModifiersAllowed = false;
  bool m_shadowsRequested = false;
  bool m_shadowsAvailable = false;
  bool m_receivesShadows = true;
  bool m_backgroundTexture = false;
  std::uint32_t m_backgroundTextureName = 0;
  int m_backgroundUnit = -1;
  bool m_hltSettingsPushed = false;
  bool m_passSettingsGiven = false;
  // The persistent state of the pass being played (its lights are sent when first needed).
  const PersistentState* m_passPersistent = nullptr;
  bool m_lightsSent = false;
  std::uint8_t m_linetypeOverride = 0;
  EdgeEffects m_edgeEffects;
  struct StreamingBuffer
  {
    std::uint32_t name = 0;
    std::uint64_t capacity = 0;
  };
  // A buffer the GL could not give its bytes goes again, unbound, before any array names it.
  void discardUnheldBuffer(std::uint32_t name);
  // Uploads the bytes into the buffer, growing it when they do not fit; leaves it bound. False
  // where the GL could not give it the bytes: it then holds none.
  bool stream(StreamingBuffer& buffer, std::uint32_t target, std::uint64_t bytes, const void* data);
  // Puts the array into a static buffer object, and with it every other array of the
  // container in play that draws from one and has none yet: one buffer for them all.
  void uploadStatic(const HxSrVisArrayWrapper& wanted);
  // An index list placed at `offset` in buffer `name`, with its end and, when long, its piece ranges.
  static void placeIndexes(HxSrVisArrayWrapper& indexes, std::uint32_t name, std::uint32_t offset);
  static bool sharesBytes(const HxSrVisArrayWrapper& array);
  void takeSharedIndexes(std::vector<HxSrVisArrayWrapper*>& members, bool mapping);
  // Whether an arena holds these bytes at the place, read from its mapping or its buffer.
  bool holdsBytes(const HxSrRndNoGLBufferArenas::Place& place, const void* bytes, std::uint32_t size) const;
  bool readBackWorks(const HxSrVisArrayWrapper& uploaded);
  // Where the GL draws client memory in place (a software GL), the arrays that other threads
  // read take a buffer each whose store is their own bytes; those it cannot pin stay in
  // `members`.
  void pinMembers(std::vector<HxSrVisArrayWrapper*>& members);
  // The smallest array of a small container that takes a pinned buffer of its own: a page.
  static constexpr std::uint32_t kPinnedAlone = 4096;
  bool pinsClientMemory();
  void retireCopy(void* copy, std::uint32_t bytes);
  // Copies retired, in bytes, that the end of a play frees at once when it can.
  static constexpr std::uint64_t kRetiredBytesFreed = std::uint64_t(1) << 20;
  // Counts the vertices drawn and, past a step, waits for the GL to finish the step before.
  void boundWorkInFlight(std::uint64_t vertices);

  bool m_streaming = false;
  HxSrRndNoGLGeometryShaderState m_geometryShader;
  HxSrRndNoGLLineweightCache m_lwdCache;
  HxSrRndNoGLLineweightCache::CachePoint m_cachePoint;
  std::array<StreamingBuffer, HxSrGL2ScGeneratedShaders::kNumAttribs> m_streams{};
  StreamingBuffer m_indexStream;
  bool m_staticBuffers = false;
  std::uint32_t m_staticLimit = 0;
  bool m_releaseUploaded = false;
  HxSrRndNoGLBufferArenas m_arenas;
  // Whether the container played shares arenas (not the lineweight cache's quads).
  bool m_shareArenas = true;
  bool m_releasedAny = false;
  std::function<bool(const HxSrVisFlatMetafileContainer&)> m_mapsArraysOf;
  bool m_mappedAny = false;
  std::vector<void*> m_retiredCopies;
  std::uint64_t m_retiredBytes = 0;
  // Where the copies are the C library's (no chunks are cut), they were made on the metafile
  // builders' threads, in heap arenas this thread does not allocate from: freed here, their
  // pages would stay mapped while the frame goes on and the GL maps new ones for the buffers.
  HxProcessHeap::FreedPages m_freedCopies{std::size_t(8) << 20};
  std::function<bool()> m_retiredFreeable;
  // Whether this context's buffers read back what went up: 0 not tried, 1 yes, 2 no.
  std::uint8_t m_readBackWorks = 0;
  // Whether its buffers take client memory as their store: 0 not asked, 1 yes, 2 no.
  std::uint8_t m_pinsClientMemory = 0;
  // The arrays of the container being played, which go into its static buffer together.
  const HxSrVisFlatMetafileContainer* m_playedArrays = nullptr;
  // The fence after the last whole step of draws, and the vertices drawn since.
  void* m_stepFence = nullptr;
  std::uint64_t m_verticesSinceFence = 0;
  std::uint64_t m_verticesInFlight = 0;
};
