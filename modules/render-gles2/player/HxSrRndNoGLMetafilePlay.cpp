#include "HxSrGL2MakeLinesAntialias.h"
#include "HxSrNoGLPlayMarkersStateProc.h"
#include "HxSrRndNoGLMetafilReaderHelper.h"
#include "HxSrRndNoGLMetafileReader.h"
#include "HxSrRndNoGLSelectionArrays.h"

#include "format/HxMetafileContainerIO.h"
#include "format/HxSrVisFlatMetafileContainer.h"
#include "format/HxSrVisMetafileParser.h"
#include "format/SrVisError.h"
#include "playback/HxSrVisTtfFontsCacheClient.h"
#include "transitions/HxSrRndTransitionSettings.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

// One play of one container: the parser position and the registers local to the play.
class HxSrRndNoGLMetafileReader::Play
{
public:
  using Parser = HxSrVisMetafileParser;
  using Registers = InprocRegisters;
  // The render-settings option "Draw anti-aliasing".
  static constexpr std::uint32_t kDrawAntiAliasing = 16;
  // The render-settings option "Skip image textures".
  static constexpr std::uint32_t kSkipImageTextures = 46;
  // The render-settings options "Use face normals" and "Disable VS override".
  static constexpr std::uint32_t kUseFaceNormals = 22;
  static constexpr std::uint32_t kDisableVsOverride = 40;

  Play(HxSrRndNoGLMetafileReader& reader, const HxBaseMetafileContainer& container, bool highlighted,
       bool inprocMarkers)
      : m_r(reader),
        m_cb(*reader.m_callback),
        m_container(container),
        m_arrays(dynamic_cast<const HxSrVisFlatMetafileContainer*>(&container)),
        m_inprocMarkers(inprocMarkers),
        m_highlighted(highlighted),
        m_regs(reader.m_registers)
  {
    // Text is written by character where the owner has a fonts cache, else by glyph metafile.
    m_fontsCached = m_cb.metafileTtfFontsCache() != nullptr;
    m_parser.initialize(&container, m_fontsCached ? Parser::kScheme0 : Parser::kScheme1);
    if (reader.m_recorder)
      m_selection.emplace(reader, container, *reader.m_recorder);
  }

  void run()
  {
    for (;;) {
      const Parser::VarState& s = m_parser.nextStep(Parser::kNextRecord);
      if (s.recType == kMrNumTypes)
        break;
      ++m_recordIndex;
      record(s.recType);
    }
    // Line overrides taken up by this play alone end with it.
    if (m_regs.flags & kLineOverrides)
      m_r.resetLineDepOverrides(m_regs, m_r.m_registers.flags & kLineOverrides);
  }

private:
  const Parser::VarState& field()
  {
    const Parser::VarState& s = m_parser.nextStep(Parser::kNextItem);
    if (s.kind <= 0)
      hxSrVisFailIndex();
    return s;
  }
  template <class T>
  T read()
  {
    T value;
    std::memcpy(&value, field().data, sizeof value);
    return value;
  }
  const HxSrVisArrayWrapper* arrayAt(std::uint32_t position) const
  {
    return m_arrays && position < m_arrays->numArrays() ? &m_arrays->array(position) : nullptr;
  }

  void record(std::uint32_t type)
  {
    if (m_selection && m_selection->playChunk(m_recordIndex, HxSrVisMetaRecType(type), *this, m_inprocMarkers, m_regs))
      return;
    switch (type) {
    case kMrEnableOpt: enableOpt(read<std::uint8_t>()); break;
    case kMrDisableOpt: disableOpt(read<std::uint8_t>()); break;
    case kMrColor: {
      std::uint8_t rgba[4];
      for (std::uint8_t& c : rgba)
        c = read<std::uint8_t>();
      m_r.setColor(rgba);
      break;
    }
    case kMrEnableArray: {
      const auto arrayType = read<std::uint8_t>();
      if (const HxSrVisArrayWrapper* array = arrayAt(read<std::uint32_t>()))
        m_r.enableArray(arrayType, *array);
      break;
    }
    case kMrDisableArray: m_r.disableArray(read<std::uint8_t>()); break;
    case kMrDrawArrays: {
      const auto mode = read<std::uint8_t>();
      const auto first = read<std::int32_t>();
      const auto count = read<std::int32_t>();
      if (first >= 0 && count > 0)
        draw(mode, first, std::int64_t(first) + count, nullptr);
      break;
    }
    case kMrDrawElements: {
      const auto mode = read<std::uint8_t>();
      const auto count = read<std::int32_t>();
      const HxSrVisArrayWrapper* indexes = arrayAt(read<std::uint32_t>());
      if (indexes && count > 0)
        draw(mode, 0, count, indexes);
      break;
    }
    case kMrCullFace: m_r.resetCullingState(read<std::uint8_t>()); break;
    case kMrLStipple: linePattern(read<std::uint8_t>()); break;
    case kMrPStipple: polygonPattern(read<std::uint8_t>()); break;
    case kMrVPoint:
    case kMrDPoint: single(kPrimPoints, 1, type == kMrDPoint); break;
    case kMrVLine:
    case kMrDLine: single(kPrimLines, 2, type == kMrDLine); break;
    case kMrIPoint: {
      const std::uint32_t index[1] = {std::uint32_t(read<std::int32_t>())};
      if (!gated(kPrimPoints))
        break;
      if (m_regs.flags & kPointEffects)
        singleIndexed(kPrimPoints, index, 1);
      else
        m_r.drawIndexes(GL_POINTS, index, 1);
      break;
    }
    case kMrILine: {
      const std::uint32_t first = std::uint32_t(read<std::int32_t>());
      const std::uint32_t index[2] = {first, std::uint32_t(read<std::int32_t>())};
      if (!gated(kPrimLines))
        break;
      if (m_regs.flags & kExtendedDrawMask)
        singleIndexed(kPrimLines, index, 2);
      else
        m_r.drawIndexes(GL_LINES, index, 2);
      break;
    }
    case kMrEnableShading: enableShading(read<std::uint8_t>(), true); break;
    case kMrDisableShading: enableShading(read<std::uint8_t>(), false); break;
    case kMrUserEntry: userEntry(); break;
    case kMrInitTexture: initTexture(); break;
    case kMrUninitTexture:
      m_r.uninitSampler(HxSrRndNoGLMetafileReaderCallback::kDiffuse);
      if (texturesUnhighlight())
        m_r.resetHltState(true, &m_regs, kHltRequest);
      break;
    case kMrSelectionMarker: {
      const auto marker = read<std::uint64_t>();
      recordObject(marker ? Recorder::kMarker : Recorder::kNothing, marker);
      if (m_inprocMarkers) {
        m_regs.currentMarker = marker;
        markerRecord(m_cb.metafileCheckMarker(marker, currentState()));
      }
      break;
    }
    case kMrMetafileMarker: {
      const auto marker = read<std::uint64_t>();
      recordObject(marker ? Recorder::kMetafileMarker : Recorder::kNothing, marker);
      if (m_inprocMarkers)
        markerRecord(m_cb.metafileChangeMetafile(&m_container, marker, m_regs.currentMarker, currentState(), true));
      break;
    }
    case kMrEnableMarkerArray: enableMarkerArray(); break;
    case kMrDisableMarkerArray: {
      const auto slot = read<std::uint8_t>();
      // The draws that follow are no longer picked by the array's ranges.
      if (slot < 2)
        recordObject(slot ? Recorder::kMetafileMarkerArray : Recorder::kMarkerArray, Recorder::kArrayEnded);
      if (m_inprocMarkers && slot < 2)
        m_regs.markersEnabled &= std::uint8_t(~(1u << slot));
      break;
    }
    case kMrVisibilityFlags: {
      const std::uint8_t mask = std::uint8_t((shadedOrEdges() ? 0x40 : 0x10) | (m_highlighted ? 4 : 1));
      setRegister(kVisibilityHidden, (read<std::uint8_t>() & mask) != 0);
      break;
    }
    case kMrLinestyle: {
      const auto isDefault = read<std::uint8_t>();
      if (isDefault)
        m_cb.metafileProcessLinestyle(1, 2, 2, false);
      else {
        const auto cap = read<std::uint8_t>();
        m_cb.metafileProcessLinestyle(0, cap, read<std::uint8_t>(), false);
      }
      break;
    }
    case kMrPushMatrix: {
      HxGeMatrix3d m;
      if (read<std::uint8_t>() == kPushMatrix)
        std::memcpy(&m, field().data, sizeof m);
      m_r.playMetafilePushMatrix(m);
      break;
    }
    case kMrPopMatrix: m_r.playMetafilePopMatrix(); break;
    case kMrLineweight: lineweight(); break;
    case kMrTtfText: text(); break;
    case kMrMetafile: {
      const auto id = read<std::uint64_t>();
      nested([&] { m_cb.metafilePlayMetafile(id); });
      break;
    }
    case kMrExtensionObject: {
      const auto id = read<std::uint64_t>();
      nested([&] { m_cb.metafilePlayExtensionObject(id); });
      break;
    }
    case kMrGeomMarker: {
      const auto geometryType = HxSrVisGeomType(read<std::uint8_t>());
      m_r.resetIntersectionsPass(m_regs, geometryType);
      m_regs.geometryType = geometryType;
      setRegister(kGeomTypeHidden, !m_r.geomTypeVisible(geometryType));
      m_r.resetModifiersState(kModGeometry, geometryModifiersState(geometryType), &m_regs);
      break;
    }
    case kMrHLRStencil:
      m_r.resetModifiersState(kModGeometry, read<std::uint8_t>() ? kModFaces : kModNeutral, &m_regs);
      break;
    case kMrVisualStyle: visualStyle(read<std::uint64_t>()); break;
    case kMrSelectionStyle: selectionStyle(read<std::uint32_t>()); break;
    case kMrMaterial: m_r.playMaterial(read<std::uint64_t>()); break;
    default:
      // Programs take effect only with render settings that ask for them; their operands
      // are passed over.
      break;
    }
  }

  // Text as glyph metafiles (those of the fonts cache's characters where the text names a
  // font): each played nested under the glyph's matrix, the matrix moving along the direction
  // by the glyph's advance. Hidden text reads its operands and draws nothing.
  void text()
  {
    HxSrVisTtfFontsCacheClient* cache = m_cb.metafileBeginCachedTtfFont();
    struct End
    {
      HxSrRndNoGLMetafileReaderCallback& cb;
      HxSrVisTtfFontsCacheClient* cache;
      ~End() { cb.metafileEndCachedTtfFont(cache); }
    } end{m_cb, cache};
    void* font = nullptr;
    if (m_fontsCached) {
      const auto key1 = read<std::uint64_t>();
      const auto key2 = read<std::uint64_t>();
      font = cache ? cache->getFontCache(key1, key2) : nullptr;
    }
    HxGeMatrix3d m;
    std::memcpy(&m, field().data, sizeof m);
    HxGeVector3d direction;
    std::memcpy(&direction, field().data, sizeof direction);
    const auto count = read<std::uint32_t>();
    const bool hidden = (m_regs.flags & kSkipMask) || m_r.m_prev.markerHidden || (m_fontsCached && !font);
    for (std::uint32_t i = 0; i < count; ++i) {
      std::uint64_t glyph = 0;
      double advance = 0;
      if (m_fontsCached) {
        const auto code = read<std::uint32_t>();
        if (!hidden)
          glyph = cache->getCharMetafile(font, code, advance);
      } else {
        glyph = read<std::uint64_t>();
        advance = read<double>();
      }
      if (hidden)
        continue;
      m_r.playMetafilePushMatrix(m);
      struct Pop
      {
        HxSrRndNoGLMetafileReader& r;
        ~Pop() { r.playMetafilePopMatrix(); }
      } pop{m_r};
      nested([&] { m_cb.metafilePlayMetafile(glyph); });
      if (i + 1 < count)
        m = m * HxGeMatrix3d::translation(direction * advance);
    }
  }

  // A pattern record changes the low byte of its register; the stippling follows where the
  // pattern in force changed (a linetype override or highlighting may keep it as it was).
  void linePattern(std::uint8_t pattern)
  {
    const unsigned before = m_r.effectiveLinePattern();
    m_r.m_prev.linePattern = std::uint16_t((m_r.m_prev.linePattern & 0xFF00) | pattern);
    if (m_r.effectiveLinePattern() != before)
      m_r.updateStipplingState(m_r.m_registers, &m_regs);
  }
  void polygonPattern(std::uint8_t pattern)
  {
    const std::uint16_t before = m_r.m_prev.polygonPattern;
    m_r.m_prev.polygonPattern = std::uint16_t((before & 0xFF00) | pattern);
    if (m_r.m_prev.polygonPattern != before)
      m_r.updateStipplingState(m_r.m_registers, &m_regs);
  }

  // Drawing-unit and scaled lineweights carry a double, the others a 16-bit integer.
  void lineweight()
  {
    const auto kind = read<std::uint8_t>();
    const Parser::VarState& value = field();
    std::uint64_t bits = 0;
    if (kind == 1 || kind == 3)
      std::memcpy(&bits, value.data, sizeof bits);
    else {
      std::int16_t integer = 0;
      std::memcpy(&integer, value.data, sizeof integer);
      bits = std::uint64_t(std::int64_t(integer));
    }
    setRegister(kLineweight, m_cb.metafileProcessLineweight(bits, kind, false));
  }

  // Faces (3, 4) draw through the faces modifiers, edges (7, 9, 12) and isolines (8) through
  // the edges modifiers.
  static std::uint8_t geometryModifiersState(HxSrVisGeomType geometryType)
  {
    switch (geometryType) {
    case kGeomType3dFacets:
    case kGeomType3dFacetsUnordered: return kModFaces;
    case kGeomType3dWireframes:
    case kGeomTypeEdges:
    case kGeomTypeIntersections: return kModEdges;
    case kGeomTypeIsolines: return kModOtherEdges;
    default: return kModNeutral;
    }
  }

  // The render mode in force draws hidden lines, edges or shaded faces: a visual style pushed by
  // the metafiles counts as much as the viewport's own mode.
  bool shadedOrEdges() const
  {
    const HxSrRndRenderState* state = m_r.current() ? m_r.current() : m_r.base();
    if (!state)
      return false;
    const HxSrVisRenderMode& mode = state->renderMode;
    return mode.hiddenLine || mode.edges || mode.shaded;
  }

  void setRegister(std::uint32_t bit, bool on) { m_regs.flags = on ? m_regs.flags | bit : m_regs.flags & ~bit; }

  // Bit 0 highlighted, bit 1 hidden by a marker.
  std::uint8_t currentState() const
  {
    return std::uint8_t((m_r.m_prev.readerFlags & 1u) | (m_r.m_prev.markerHidden ? 2u : 0u));
  }

  void enableOpt(std::uint8_t attribute)
  {
    if (attribute > 3 || (m_r.m_prev.optionsState >> attribute) & 1u)
      return;
    switch (attribute) {
    case kAttrNoDepthTest: m_r.m_glStates.depth.disable(false); break;
    case kAttrBlending:
      if (!(m_r.m_prev.readerFlags & (kFlagBlendingHeld)))
        m_r.m_glStates.blending.enable();
      break;
    case kAttrLighting:
      m_r.resetLightingState(true);
      m_r.resetModifiersState(kModGeometry, kModFaces, &m_regs);
      break;
    case kAttrHighlighting:
      if (m_r.m_prev.readerState.styles[0]->index)
        m_cb.metafileSwitchSelectionStyle(0);
      m_r.resetHltState(true, &m_regs, kHltRequest);
      break;
    }
    m_r.m_prev.optionsState |= 1u << attribute;
  }

  void disableOpt(std::uint8_t attribute)
  {
    if (attribute > 3 || !((m_r.m_prev.optionsState >> attribute) & 1u))
      return;
    switch (attribute) {
    case kAttrNoDepthTest: m_r.m_glStates.depth.enable(1.0f); break;
    case kAttrBlending:
      m_r.m_prev.optionsState &= ~(1u << attribute);
      if (!(m_r.m_prev.readerFlags & kFlagBlendingHeld))
        m_r.m_glStates.blending.disable();
      break;
    case kAttrLighting:
      m_r.resetLightingState(false);
      m_r.resetModifiersState(kModGeometry, kModNeutral, &m_regs);
      break;
    case kAttrHighlighting: m_r.resetHltState(false, &m_regs, kHltRequest); break;
    }
    m_r.m_prev.optionsState &= ~(1u << attribute);
  }

  void enableShading(std::uint8_t kind, bool on)
  {
    const std::uint32_t bit = 1u << (16 + (kind & 15));
    if (bool(m_r.m_prev.optionsState & bit) == on)
      return;
    // Vertex colours are not bound in the selection pass.
    if (kind == 0)
      m_r.setOption(G::colors, on && !m_r.m_recorder && !m_r.m_accumulatingSections);
    else if (kind == 1)
      m_r.setOption(G::secondaryNormal, on && m_r.settingsInForce().option(kUseFaceNormals));
    else if (kind == 2)
      setRegister(kLineweightSuppressed, on && m_r.settingsInForce().option(HxSrRndTransitionSettings::kDrawOrder2d));
    else if (kind == 3)
      m_r.resetModifiersState(kModShading, on ? kModShadingOverride : kModNone, &m_regs);
    m_r.m_prev.optionsState = on ? m_r.m_prev.optionsState | bit : m_r.m_prev.optionsState & ~bit;
  }

  void userEntry()
  {
    const auto size = read<std::uint32_t>();
    const std::uint8_t* bytes = nullptr;
    if (size) {
      bytes = field().data; // the bytes lie one after another in the stream
      for (std::uint32_t i = 1; i < size; ++i)
        field();
    }
    m_cb.metafileProcessUserEntry(size, bytes);
  }

  bool texturesUnhighlight() const
  {
    return m_highlighted && !(m_r.m_prev.readerState.flags & kStateHltTexturedGeometry);
  }

  // Settings that paint faces in a colour of their own (a highlighting style's) leave the
  // textures of raster images unbound, so that the images take that colour.
  bool skipsImageTextures() const { return m_r.settingsInForce().option(kSkipImageTextures); }

  void initTexture()
  {
    const auto id = read<std::uint64_t>();
    const auto flags = read<std::uint8_t>();
    if (!skipsImageTextures())
      bindDiffuseTexture(id, flags);
    if (texturesUnhighlight())
      m_r.resetHltState(false, &m_regs, kHltRequest);
  }

  void bindDiffuseTexture(std::uint64_t id, std::uint8_t flags)
  {
    HxSrRndNoGLMetafileReaderCallback::TextureBinding binding;
    m_cb.metafileGetTextureBinding(HxSrRndNoGLMetafileReaderCallback::kDiffuse, id, binding);
    const HxSrRndNoGLMetafileReaderCallback::MtlCfgCtx* wraps = nullptr;
    m_cb.metafileGetMaterial(0, &wraps);
    const std::uint32_t wrap = wraps ? wraps->wraps[(flags & 1) ? 0 : 1] : ((flags & 1) ? GL_REPEAT : 0x812F);
    m_r.initiateSampler(HxSrRndNoGLMetafileReaderCallback::kDiffuse, binding, wrap, wrap);
  }

  void enableMarkerArray()
  {
    const auto slot = read<std::uint8_t>();
    const auto position = read<std::int32_t>();
    if (slot < 2)
      recordObject(position < 0 ? Recorder::kNothing
                   : slot       ? Recorder::kMetafileMarkerArray
                                : Recorder::kMarkerArray,
                   std::uint64_t(std::int64_t(position)));
    const HxSrVisArrayWrapper* array = position < 0 ? nullptr : arrayAt(std::uint32_t(position));
    if (!m_inprocMarkers || slot > 1 || !array || array->type() != HxSrVisArrayWrapper::kMarkers ||
        array->dataSize() != HxSrVisArrayWrapper::kDs128)
      return;
    m_regs.cursor[slot] = array->dataAs<HxSrVisMarker>();
    m_regs.count[slot] = array->count();
    m_regs.markersEnabled |= std::uint8_t(1u << slot);
  }

  void markerRecord(std::uint8_t state)
  {
    m_r.setSelectionStyleDelayed(&m_regs, false);
    m_r.resetHltState(state & 1, &m_regs, kHltRequest);
    m_r.m_prev.markerHidden = state & 2;
  }

  void visualStyle(std::uint64_t id)
  {
    if (id == 0) {
      m_r.m_registers = m_regs;
      return;
    }
    // Passes that draw every metafile alike (shadow maps) keep the metafiles' styles out.
    if (m_r.settingsInForce().option(kDisableVsOverride))
      return;
    const bool accepted = id == ~std::uint64_t(0) ? m_cb.metafilePopVisualStyle() : m_cb.metafilePushVisualStyle(id);
    setRegister(kStyleRefused, !accepted);
    // The style's settings may bring line extensions of their own or end those of the style
    // below; they decide anew whether the current kind of geometry is drawn, and in what
    // colour and material.
    if (accepted)
      m_r.takeLineExtensions(m_regs);
    updateContextStates();
  }

  // After a style change the current kind of geometry may be drawn or not, and the material
  // and colour come out differently: a small play of the current material, with the
  // material forgotten, applies them again and hands its registers back.
  void updateContextStates()
  {
    // The refresh is played from the stack: nothing is allocated for it.
    class StaticMetafileContainer : public HxSrVisFlatMetafileContainer
    {
    public:
      StaticMetafileContainer(std::uint8_t* data, std::uint32_t size) { borrowBuffer(data, size); }
      ~StaticMetafileContainer() override { detachBuffer(); }
    };
    std::uint8_t records[32] = {}; // empty records around a Material and a register hand-back
    records[7] = kMrMaterial;
    std::memcpy(records + 8, &m_r.m_prev.materialId, sizeof m_r.m_prev.materialId);
    records[23] = kMrVisualStyle;
    StaticMetafileContainer refresh(records, sizeof records);

    const bool visible = m_r.geomTypeVisible(m_regs.geometryType);
    setRegister(kGeomTypeHidden, !visible);
    if (visible)
      m_r.resetModifiersState(kModBase, kModNeutral, &m_regs);
    nested([&] {
      m_r.m_prev.materialId = ~std::uint64_t(0);
      m_r.play(&refresh, m_r.m_prev.readerFlags & 1u, false);
      m_r.m_uniforms->resend(G::u_ColorVec);
      m_r.m_uniforms->sendColor(false);
      m_regs = m_r.m_registers;
    });
  }

  void selectionStyle(std::uint32_t index)
  {
    const bool highlighted = m_r.m_prev.readerFlags & 1u;
    if (index) {
      if (index != m_r.m_prev.readerState.styles[0]->index) {
        if (highlighted)
          m_r.resetHltState(false, &m_regs, kHltRequest);
        m_cb.metafileSwitchSelectionStyle(index);
      }
      m_r.resetHltState(true, &m_regs, kHltRequest);
      return;
    }
    m_r.resetHltState(m_r.m_prev.optionsState & (1u << kAttrHighlighting), &m_regs, kHltRequest);
    if (m_r.m_prev.readerState.styles[0]->index) {
      const bool on = m_r.m_prev.readerFlags & 1u;
      if (on)
        m_r.resetHltState(false, &m_regs, kHltRequest);
      m_cb.metafileSwitchSelectionStyle(0);
      if (on)
        m_r.resetHltState(true, &m_regs, kHltRequest);
    }
  }

  // Nested plays start from the current registers; the reader's own come back afterwards,
  // but for the bits a nested play may leave behind.
  template <class Fn>
  void nested(Fn&& call)
  {
    struct Restore
    {
      HxSrRndNoGLMetafileReader& r;
      Registers saved;
      ~Restore()
      {
        const std::uint32_t kept = r.m_registers.flags & kKeptAfterNesting;
        r.m_registers = saved;
        r.m_registers.flags = (saved.flags & ~kKeptAfterNesting) | kept;
      }
    } restore{m_r, m_r.m_registers};
    m_r.m_registers = m_regs;
    call();
  }

  // Single points and lines carried in the record.
  void single(unsigned mode, int vertices, bool doubles)
  {
    const std::uint8_t* data = field().data;
    if (vertices == 2)
      field();
    if (!gated(mode))
      return;
    const std::uint32_t glType = doubles ? GL_DOUBLE : GL_FLOAT;
    if (!(m_regs.flags & (mode == kPrimLines ? kExtendedDrawMask : kPointEffects))) {
      m_r.drawPoint(mode, data, vertices, glType);
      return;
    }
    // A single point or line takes the effects of its registers, over the record's own vertices.
    const DirectArrayData direct{data, std::uint32_t(3 * vertices), doubles ? 3u : 2u};
    keyLineweightCache();
    drawArrayExt(mode, 0, vertices, &direct);
  }

  // Points take only lineweights and stippling of the effects of the registers.
  static constexpr std::uint32_t kPointEffects = kLineweight | kStippling;

  // A single indexed point or line with effects, drawn through a list of its indexes.
  void singleIndexed(unsigned mode, const std::uint32_t* index, std::uint32_t count)
  {
    HxSrVisArrayWrapper list;
    list.setArray(HxSrVisArrayWrapper::kIndexes, index, count, HxSrVisArrayWrapper::kDs32);
    keyLineweightCache();
    drawTemporaryList(mode, list);
  }

  // A list made for one draw.
  void drawTemporaryList(unsigned mode, const HxSrVisArrayWrapper& list)
  {
    // The list lives for this draw only: no buffer object is cached for it.
    struct NoStaticBuffers
    {
      bool& on;
      const bool saved = on;
      ~NoStaticBuffers() { on = saved; }
    } noStaticBuffers{m_r.m_staticBuffers};
    m_r.m_staticBuffers = false;
    drawElementsExt(mode, int(list.count()), list, 0);
  }

  // The lineweight cache knows a draw by its record, the marker that selects its range and
  // its positions.
  void keyLineweightCache()
  {
    m_r.m_lwdCache.setContainer(&m_container);
    m_r.m_cachePoint = {m_recordIndex, m_regs.currentMarker,
                        reinterpret_cast<std::uintptr_t>(m_r.m_base->binding(G::a_VertPosition).data)};
  }

  bool gated(unsigned mode)
  {
    return !(m_regs.flags & kSkipMask) && (!m_r.m_layeredPass || mode >= kPrimTriangles) &&
           m_r.filterHltBranch(mode, m_regs);
  }

  void draw(unsigned mode, std::int64_t start, std::int64_t end, const HxSrVisArrayWrapper* indexes)
  {
    keyLineweightCache();
    const bool splitting = m_regs.markersEnabled && m_inprocMarkers;
    if (splitting) {
      splitAtMarkers(mode, start, end, indexes);
      return;
    }
    if (!gated(mode)) {
      if (m_regs.markersEnabled)
        annihilateInprocMarkers(m_regs, start, end - start);
    } else if (indexes) {
      drawElementsExt(mode, int(end - start), *indexes, unsigned(start));
    } else {
      drawArrayExt(mode, int(start), int(end - start));
    }
  }

  // `count` vertices from `first`, or `count` indices of `indices` from `offset`, with the line
  // effects the registers ask for.
  // `direct`: vertex positions given with the draw, in place of the array enabled, for its length.
  void drawArrayExt(unsigned mode, int first, int count, const DirectArrayData* direct = nullptr)
  {
    if (!direct) {
      drawRange(mode, first, std::int64_t(first) + count, nullptr);
      return;
    }
    struct Swapped
    {
      HxSrRndNoGLMetafileReader& r;
      const HxSrRndNoGLBaseShaderState::VertexArray saved;
      ~Swapped() { r.temporaryArraySwapEnd(saved); }
    } swapped{m_r, m_r.temporaryArraySwap(direct->data, int(direct->count / 3),
                                          direct->elementShift == 3 ? GL_DOUBLE : GL_FLOAT)};
    drawRange(mode, first, std::int64_t(first) + count, nullptr);
  }
  void drawElementsExt(unsigned mode, int count, const HxSrVisArrayWrapper& indices, unsigned offset)
  {
    drawRange(mode, offset, std::int64_t(offset) + count, &indices);
  }
  // Both: positions [start, end) of the vertices or of `indexes`. `deindexed`: the selection
  // pass draws an indexed range over the de-indexed copy.
  void drawRange(unsigned mode, std::int64_t start, std::int64_t end, const HxSrVisArrayWrapper* indexes,
                 bool deindexed = false)
  {
    // Lineweights suppressed for this geometry: the lineweight bit is off for the draw.
    const std::uint32_t saved = m_regs.flags;
    const FlagsRestore restore{m_regs.flags, saved};
    if (m_regs.flags & kLineweightSuppressed)
      m_regs.flags &= ~kLineweight;
    // Lines are smoothed only where the render settings draw anti-aliasing, or highlighted.
    if ((m_regs.flags & kLinesAntiAlias) && m_r.linesAntiAliasingMode() != 2 &&
        !m_r.settingsInForce().option(kDrawAntiAliasing))
      m_regs.flags &= ~kLinesAntiAlias;
    const HxSrVisArrayWrapper* order = deindexed ? nullptr : indexes;
    const bool batched =
        mode == kPrimLines && order && perVertexLineAttributes() && drawElementsSubdivide(start, end, *order);
    if (!batched && mode == kPrimLines && (m_regs.flags & kLineExtensions))
      drawExtendedLines(start, end, order);
    else if (!batched)
      drawLineEffects(mode, start, end, order);
  }

  // Draws a range in the selection pass, each GL draw reported at its own first position: the
  // reader draws an indexed triangle list in the pieces of kIndexPiece indices it keeps ranges
  // for, and the GL numbers each draw's primitives from 0.
  void drawSelectionPieces(unsigned mode, std::int64_t start, std::int64_t end, const HxSrVisArrayWrapper* indexes,
                           bool deindexed)
  {
    constexpr std::int64_t kPiece = HxSrVisArrayWrapper::kIndexPiece;
    const bool pieces = mode == kPrimTriangles && indexes && !deindexed;
    for (std::int64_t from = start; from < end;) {
      const std::int64_t to = pieces ? std::min(end, (from / kPiece + 1) * kPiece) : end;
      m_r.m_recorder->selectionDraw(std::uint64_t(from));
      drawRange(mode, from, to, indexes, deindexed);
      from = to;
    }
  }

  // Puts the register flags back when a draw ends, also through an exception.
  struct FlagsRestore
  {
    std::uint32_t& flags;
    std::uint32_t saved;
    ~FlagsRestore() { flags = saved; }
  };

  // Whether a line list gets attributes worked out per vertex: pattern distances or segment
  // directions (thick and smoothed lines take other paths).
  bool perVertexLineAttributes() const
  {
    if (m_regs.flags & (kLineweight | kLinesAntiAlias))
      return false;
    return (m_regs.flags & (kOverhang | kJitter)) || (m_r.effectiveLinePattern() != 0 && !m_r.m_recorder);
  }

  // An indexed line list whose segments share vertices is drawn in batches in which no vertex
  // occurs twice, segments keeping their order within each batch, so that what is worked out
  // per vertex belongs to one segment. False when no vertex is shared: the list is drawn whole.
  bool drawElementsSubdivide(std::int64_t start, std::int64_t end, const HxSrVisArrayWrapper& indexes)
  {
    // A list naming a vertex past the positions is left to the whole draw, which refuses it.
    std::vector<std::uint32_t> pending;
    const std::size_t vertices = m_r.m_base->binding(G::a_VertPosition).elements();
    if (!drawingOrder(start, end, &indexes, vertices, pending) || pending.size() < 4)
      return false;
    pending.resize(pending.size() & ~std::size_t(1));
    std::vector<bool> marked(*std::max_element(pending.begin(), pending.end()) + std::size_t(1));
    std::vector<std::uint32_t> batch, deferred;
    for (bool first = true; !pending.empty(); first = false) {
      std::fill(marked.begin(), marked.end(), false);
      batch.clear();
      deferred.clear();
      for (std::size_t k = 0; k < pending.size(); k += 2) {
        const std::uint32_t a = pending[k], b = pending[k + 1];
        std::vector<std::uint32_t>& to = marked[a] || marked[b] ? deferred : batch;
        to.insert(to.end(), {a, b});
        if (&to == &batch)
          marked[a] = marked[b] = true;
      }
      if (first && deferred.empty())
        return false;
      HxSrVisArrayWrapper list;
      list.setArray(HxSrVisArrayWrapper::kIndexes, batch.data(), std::uint32_t(batch.size()),
                    HxSrVisArrayWrapper::kDs32);
      drawTemporaryList(kPrimLines, list);
      pending.swap(deferred);
    }
    return true;
  }

  // A line list under the line extensions of the visual style: lengthened, jittered and drawn
  // once per edge repetition, each pass with its own number.
  void drawExtendedLines(std::int64_t start, std::int64_t end, const HxSrVisArrayWrapper* order)
  {
    struct Extensions
    {
      HxSrRndNoGLMetafileReader& r;
      std::uint32_t flags;
      unsigned prepared;
      Extensions(HxSrRndNoGLMetafileReader& reader, std::uint32_t registerFlags, std::int64_t start, std::int64_t end,
                 const HxSrVisArrayWrapper* order)
          : r(reader),
            flags(registerFlags),
            prepared(order ? reader.prepareDrawElementsLineExtensions(registerFlags, int(end - start), *order,
                                                                      unsigned(start))
                           : reader.prepareDrawArrayLineExtensions(registerFlags, int(start), int(end - start)))
      {}
      ~Extensions()
      {
        r.setOption(G::multipass, false);
        r.completeDrawLineExtensions(flags, prepared);
      }
    } extensions(m_r, m_regs.flags, start, end, order);
    if (!(m_regs.flags & kEdgeRepetitions)) {
      drawLineEffects(kPrimLines, start, end, order);
      return;
    }
    m_r.setOption(G::multipass, true);
    m_regs.flags |= kRepetitionPass;
    for (int pass = 0; pass < int(m_r.m_edgeRepetitions); ++pass) {
      m_r.m_uniforms->setInts(G::u_CurrentPass, &pass, 1);
      drawLineEffects(kPrimLines, start, end, order);
    }
    m_regs.flags &= ~kRepetitionPass;
  }

  // Thick, stippled and smoothed lines, stippled faces, or the draw as it is.
  void drawLineEffects(unsigned mode, std::int64_t start, std::int64_t end, const HxSrVisArrayWrapper* order)
  {
    const bool antiAliased = m_regs.flags & kLinesAntiAlias;
    // Only lines are widened: faces take their stippling once, below.
    const bool lines = mode >= kPrimLines && mode <= kPrimLineStrip;
    if (mode == kPrimPoints && (m_regs.flags & kLineweight) && m_r.drawThickPoints(start, end, order))
      return;
    if (lines && (m_regs.flags & (kLineweight | kLinesAntiAlias))) {
      // The geometry stage that widens lines carries each vertex's pattern distance along.
      const StippleScope stipple(m_r, prepareStippling(mode, start, end, order));
      if (order ? m_r.drawElementsLwd(mode, int(end - start), *order, unsigned(start), antiAliased)
                : m_r.drawArrayLwd(mode, int(start), int(end - start), antiAliased))
        return;
    }
    const StippleScope stipple(m_r, prepareStippling(mode, start, end, order));
    if (order)
      drawElementsAntiAlias(mode, start, end, *order);
    else
      drawArrayAntiAlias(mode, start, end);
  }

  // Smoothed where the registers ask for it, undone also when the draw throws.
  void drawArrayAntiAlias(unsigned mode, std::int64_t start, std::int64_t end)
  {
    HxSrGL2MakeLinesAntialias smoothing(m_r);
    smoothing.enable(mode, m_regs.flags);
    drawArrayAsIs(mode, start, end);
  }
  void drawElementsAntiAlias(unsigned mode, std::int64_t start, std::int64_t end, const HxSrVisArrayWrapper& order)
  {
    HxSrGL2MakeLinesAntialias smoothing(m_r);
    smoothing.enable(mode, m_regs.flags);
    drawElementsAsIs(mode, start, end, order);
  }
  void drawArrayAsIs(unsigned mode, std::int64_t start, std::int64_t end)
  {
    m_r.drawArrays(mode, int(start), int(end - start));
  }
  void drawElementsAsIs(unsigned mode, std::int64_t start, std::int64_t end, const HxSrVisArrayWrapper& order)
  {
    m_r.drawElements(mode, int(end - start), order, unsigned(start));
  }

  Stipple prepareStippling(unsigned mode, std::int64_t start, std::int64_t end, const HxSrVisArrayWrapper* order)
  {
    if (m_r.m_recorder)
      return Stipple();
    if (order)
      return m_r.prepareDrawElementsStippling(mode, int(end - start), *order, unsigned(start), m_regs.flags);
    return m_r.prepareDrawArrayStippling(mode, int(start), int(end - start), m_regs.flags);
  }

  // The stippling of one draw, undone when it ends.
  struct StippleScope : Stipple
  {
    StippleScope(HxSrRndNoGLMetafileReader& reader, const Stipple& stipple) : Stipple(stipple), r(reader) {}
    ~StippleScope() { r.completeDrawStippling(*this); }
    StippleScope(const StippleScope&) = delete;
    StippleScope& operator=(const StippleScope&) = delete;
    HxSrRndNoGLMetafileReader& r;
  };

  // The smallest marker position in [from, end) among the enabled arrays, and which hit it.
  bool nextHit(std::int64_t from, std::int64_t end, std::int64_t& at, bool hit[2]) const
  {
    bool any = false;
    for (int s = 0; s < 2; ++s) {
      hit[s] = false;
      if (!(m_regs.markersEnabled & (1u << s)) || !m_regs.count[s])
        continue;
      const std::int64_t position = m_regs.cursor[s]->position;
      if (position < from || position >= end)
        continue;
      if (!any || position < at)
        at = position;
      any = true;
    }
    for (int s = 0; any && s < 2; ++s)
      hit[s] = (m_regs.markersEnabled & (1u << s)) && m_regs.count[s] && std::int64_t(m_regs.cursor[s]->position) == at;
    return any;
  }

  // In the selection pass each range drawn is reported with its own first position, and
  // neither highlighting nor the skip bits decide what is drawn.
  void splitAtMarkers(unsigned mode, std::int64_t start, std::int64_t end, const HxSrVisArrayWrapper* indexes,
                      bool deindexed = false)
  {
    const bool selection = m_r.m_recorder != nullptr;
    std::int64_t pending = start;
    std::uint8_t state = currentState();
    auto drawPending = [&](std::int64_t to) {
      if (selection) {
        if (to > pending && !(state & 2))
          drawSelectionPieces(mode, pending, to, indexes, deindexed);
        return;
      }
      if (to > pending && !(state & 2) && !(m_regs.flags & kSkipMask) && m_r.filterHltBranch(mode, m_regs))
        drawRange(mode, pending, to, indexes);
    };
    // The branches' own marker lists answer for the selection markers where the owner gives
    // them; a new part of the metafile may be under other branches.
    HxSrNoGLPlayMarkersStateProc branchMarkers(m_cb);
    branchMarkers.initAccessors();
    std::int64_t at = start;
    bool hit[2];
    while (nextHit(at, end, at, hit)) {
      std::uint8_t next = state;
      if (hit[1]) {
        next = m_cb.metafileChangeMetafile(&m_container, m_regs.cursor[1]->marker, m_regs.currentMarker, next, true);
        branchMarkers.initAccessors();
      }
      if (hit[0]) {
        m_regs.currentMarker = m_regs.cursor[0]->marker;
        next = branchMarkers.hasAccessors() ? branchMarkers.markerState(m_regs.currentMarker, next)
                                            : m_cb.metafileCheckMarker(m_regs.currentMarker, next);
      }
      if (((next ^ state) & 3) || m_r.m_prev.readerState.styles[1]) {
        drawPending(at);
        if (!selection)
          m_r.setSelectionStyleDelayed(&m_regs, true);
        m_r.resetHltState(!selection && (next & 1), &m_regs, kHltMarkerChange);
        m_r.m_prev.markerHidden = next & 2;
        state = currentState();
        pending = at;
      }
      for (int s = 0; s < 2; ++s)
        if (hit[s]) {
          ++m_regs.cursor[s];
          --m_regs.count[s];
        }
    }
    drawPending(end);
  }

  // Selection pass: the companion records the objects met.
  using Recorder = HxSrRndNoGLSelectionRecorder;
  void recordObject(Recorder::Kind kind, std::uint64_t value)
  {
    if (m_selection)
      m_selection->recordObject(kind, value);
  }

public:
  // Consumes the marker entries of a skipped range, in ascending position across both arrays.
  static void annihilateInprocMarkers(Registers& r, std::int64_t first, std::int64_t count)
  {
    const std::int64_t end = first + count;
    while (first < end) {
      bool any = false;
      std::int64_t at = end;
      for (int s = 0; s < 2; ++s) {
        if (!(r.markersEnabled & (1u << s)) || !r.count[s])
          continue;
        const std::int64_t position = r.cursor[s]->position;
        if (position >= first && position < end && position < at) {
          at = position;
          any = true;
        }
      }
      if (!any)
        return;
      first = at;
      for (int s = 0; s < 2; ++s)
        if ((r.markersEnabled & (1u << s)) && r.count[s] && std::int64_t(r.cursor[s]->position) == at) {
          ++r.cursor[s];
          --r.count[s];
        }
    }
  }

private:
  static constexpr std::uint32_t kFlagBlendingHeld = kFlagMaterialBlending | kFlagModifierBlending | kFlagPassBlending;

  HxSrRndNoGLMetafileReader& m_r;
  HxSrRndNoGLMetafileReaderCallback& m_cb;
  const HxBaseMetafileContainer& m_container;
  const HxSrVisFlatMetafileContainer* m_arrays;
  bool m_inprocMarkers;
  bool m_highlighted;
  // The owner has a fonts cache: text records name font keys and character codes.
  bool m_fontsCached = false;
  Registers m_regs;
  std::uint64_t m_recordIndex = 0;
  Parser m_parser;
  // The selection pass's companion for this metafile, in that pass only.
  std::optional<GPUSelection::HxSrRndNoGLMetafilReaderHelper> m_selection;
  friend class GPUSelection::HxSrRndNoGLMetafilReaderHelper;
};

// Selection pass ---------------------------------------------------------------------------

bool GPUSelection::HxSrRndNoGLMetafilReaderHelper::playChunk(std::uint64_t, HxSrVisMetaRecType type,
                                                             Reader::Play& cursor, bool inprocMarkers,
                                                             Reader::InprocRegisters& registers)
{
  // Highlighting never changes what the selection pass draws.
  m_reader.resetHltState(false, &registers, Reader::kHltRequest);
  switch (type) {
  case kMrColor:
    for (int c = 0; c < 4; ++c)
      cursor.read<std::uint8_t>();
    return true;
  case kMrHLRStencil: cursor.read<std::uint8_t>(); return true;
  // Textures do not decide what covers a pixel, and the selection shaders read no texture
  // coordinates.
  case kMrInitTexture:
    cursor.read<std::uint64_t>();
    cursor.read<std::uint8_t>();
    return true;
  case kMrUninitTexture: return true;
  case kMrEnableArray: {
    // Only positions decide what covers a pixel.
    const auto arrayType = cursor.read<std::uint8_t>();
    const auto position = cursor.read<std::uint32_t>();
    const HxSrVisArrayWrapper* array = cursor.arrayAt(position);
    if (array && array->type() == HxSrVisArrayWrapper::kVertexes) {
      m_reader.enableArray(arrayType, *array);
      m_vertexArray = position;
    }
    return true;
  }
  case kMrDrawArrays: {
    const auto mode = cursor.read<std::uint8_t>();
    const auto first = cursor.read<std::int32_t>();
    const auto count = cursor.read<std::int32_t>();
    if (first >= 0 && count > 0)
      draw(cursor, mode, first, std::int64_t(first) + count, -1, inprocMarkers, registers);
    return true;
  }
  case kMrDrawElements: {
    const auto mode = cursor.read<std::uint8_t>();
    const auto count = cursor.read<std::int32_t>();
    const auto position = cursor.read<std::uint32_t>();
    const HxSrVisArrayWrapper* indexes = cursor.arrayAt(position);
    if (indexes && count > 0 && std::uint32_t(count) <= indexes->count())
      draw(cursor, mode, 0, count, position, inprocMarkers, registers);
    return true;
  }
  default: return false;
  }
}

void GPUSelection::HxSrRndNoGLMetafilReaderHelper::draw(Reader::Play& play, unsigned mode, std::int64_t start,
                                                        std::int64_t end, std::int64_t indexPosition,
                                                        bool inprocMarkers, Reader::InprocRegisters& registers)
{
  // The entry comes first, also for a draw that is then skipped, so that the list matches
  // the records whichever draws are hidden.
  m_recorder.selectionDraw(indexPosition < 0 ? std::uint64_t(start) : 0);
  const HxSrVisArrayWrapper* indexes = indexPosition < 0 ? nullptr : play.arrayAt(std::uint32_t(indexPosition));
  const HxSrVisArrayWrapper* vertices = m_vertexArray < 0 ? nullptr : play.arrayAt(std::uint32_t(m_vertexArray));
  HxSrRndNoGLSelectionArrays* arrays = m_recorder.selectionArrays();
  const bool numbered =
      arrays && m_reader.setSelectionArrays(*arrays, m_container, vertices, std::uint32_t(m_vertexArray), indexes,
                                            std::uint32_t(indexPosition));
  if ((registers.flags & Reader::kSkipMask) || (arrays && !numbered)) {
    if (registers.markersEnabled)
      Reader::Play::annihilateInprocMarkers(registers, start, end - start);
  } else if (registers.markersEnabled && inprocMarkers) {
    play.splitAtMarkers(mode, start, end, indexes, numbered && indexes);
  } else if (!m_reader.m_prev.markerHidden) {
    play.drawSelectionPieces(mode, start, end, indexes, numbered && indexes);
  }
  if (numbered) {
    m_reader.disableArray(kArrSelectionIds);
    // A later draw of the same positions without indexes reads the original array again.
    if (indexes && vertices)
      m_reader.enableArray(kArrVertexes, *vertices);
  }
}

// Without a position array met yet there is nothing to number: the draw is refused rather
// than reading array -1.
bool HxSrRndNoGLMetafileReader::setSelectionArrays(HxSrRndNoGLSelectionArrays& arrays,
                                                   const HxBaseMetafileContainer& container,
                                                   const HxSrVisArrayWrapper* vertices, std::uint32_t vertexArray,
                                                   const HxSrVisArrayWrapper* indices, std::uint32_t indexPosition)
{
  if (!vertices)
    return false;
  if (indices) {
    vertices = arrays.deindexed(&container, vertexArray, indexPosition, *vertices, *indices);
    if (!vertices)
      return false;
    enableArray(kArrVertexes, *vertices);
  }
  enableArray(kArrSelectionIds, arrays.numbering(vertices->byteSize() / 12));
  return true;
}

void HxSrRndNoGLMetafileReader::play(const HxBaseMetafileContainer* container, bool highlighted, bool inprocMarkers)
{
  if (!container || container->size() == 0 || !m_base)
    return;
  // What reads released arrays on the processor during the play reads them from this context.
  const HxSrVisArrayWrapper::BufferReaderScope readsBuffers(this);
  resetHltState(highlighted, nullptr, kHltRequest);
  const bool started = highlighted && (m_prev.readerState.flags & kStateHighlightingAllowed);
  // A play may start another (a metafile changed inside it): each uploads its own arrays.
  const HxSrVisFlatMetafileContainer* outer =
      std::exchange(m_playedArrays, dynamic_cast<const HxSrVisFlatMetafileContainer*>(container));
  try {
    Play(*this, *container, started, inprocMarkers).run();
  } catch (...) {
    m_playedArrays = outer;
    throw;
  }
  m_playedArrays = outer;
  // Past the outermost play nothing on this thread holds an array's bytes.
  if (!outer && m_retiredBytes >= kRetiredBytesFreed && m_retiredFreeable && m_retiredFreeable())
    freeRetiredCopies();
}

void HxSrRndNoGLMetafileReader::annihilateInprocMarkers(InprocRegisters& registers, std::int64_t first,
                                                        std::int64_t count)
{
  Play::annihilateInprocMarkers(registers, first, count);
}
