// Sections: sectionable metafiles are drawn cut by the viewport's planes, and the faces the
// cuts open are closed with caps. The caps cover each plane inside the scene; a cap fragment
// stays only where the cut geometry under it shows more back faces than front faces, that is
// where the plane runs inside a closed solid.

#include "HxSrRndNoGLLocalRendition.h"

#include "geometry/HxSrVisCamera.h"
#include "geometry/HxSrVisMetafileBuilder.h"
#include "insertion/HxSrVisColorRGBA.h"
#include "persistence/HxSrVisRenditionDefs.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "queries/HxSrRndSgCameraQueryBuilder.h"
#include "queries/HxSrRndSgPlanarSectionsBuilder.h"
#include "streams/HxSrRndSgStream.h"
#include "userfunc/HxSrRndUserFunctionMetafile.h"
#include "srvis/HxSrRndLocalContext.h"

#include <GL/gl.h>

using G = HxSrGL2ScGeneratedShaders;

namespace {

// Above it the counts overflowed (the buffer is cleared to opaque black, one count past full).
constexpr float kCapCeiling = 1.0019608f;

bool sectioningOn(const HxSrVisSectionDef& sectioning)
{
  return (sectioning.flags & HxSrVisSectionDef::kEnabled) && !sectioning.planes.empty();
}

} // namespace

std::vector<float> HxSrRndNoGLLocalRendition::sectionPlanes(const ViewportRec& viewport)
{
  std::vector<float> planes;
  if (!sectioningOn(viewport.sectioning))
    return planes;
  for (const HxSrVisSectionPlane& plane : viewport.sectioning.planes) {
    planes.insert(planes.end(), plane.origin, plane.origin + 3);
    planes.insert(planes.end(), plane.normal, plane.normal + 3);
    planes.insert(planes.end(), plane.extra, plane.extra + 3);
  }
  return planes;
}

// A fill without alpha leaves the cuts open.
bool HxSrRndNoGLLocalRendition::capsSections(const ViewportRec& viewport) const
{
  return sectioningOn(viewport.sectioning) && viewport.sectioning.fillColor > 0xFFFFFF && !m_selection.recording;
}

bool HxSrRndNoGLLocalRendition::presentsSectioned(const HxSrVisMetafileContainer* container) const
{
  return container && (container->displayFlags() & HxSrVisSectionDef::kSectionableMetafile) &&
         m_reader.hasSectionPlanes();
}

void HxSrRndNoGLLocalRendition::presentSectionedMetafile(HxSrVisMetafileContainer* container, bool topLevel,
                                                         bool highlighted, bool withMarkers)
{
  struct Restore
  {
    HxSrRndNoGLMetafileReader& reader;
    bool was;
    ~Restore() { reader.setSectioned(was); }
  } restore{m_reader, m_reader.option(G::sectioning)};
  m_reader.setSectioned(true);
  HxSrRndBaseLocalRendition::presentMetafile(container, topLevel, highlighted, withMarkers);
  storeSectioned(container);
}

// Caps go on before the blended draws: drawn after them, a cap behind a see-through face
// would fail the depth test against it.
void HxSrRndNoGLLocalRendition::presentViewportCapped(OverlayPresentationContextGL2& context, OverlayRef* ref,
                                                      const HxGsDCRect& rect)
{
  using Reader = HxSrRndNoGLMetafileReader;
  struct AllDraws
  {
    Reader& reader;
    ~AllDraws() { reader.setTransparencyPass(Reader::kAllDraws); }
  } allDraws{m_reader};
  const std::uint64_t heldBefore = m_reader.blendedDrawsHeld();
  m_reader.setTransparencyPass(Reader::kOpaqueDraws);
  presentViewportContents(context, ref, rect);
  if (m_reader.blendedDrawsHeld() == heldBefore)
    return;
  m_reader.setTransparencyPass(Reader::kBlendedDraws);
  presentViewportContents(context, ref, rect);
}

void HxSrRndNoGLLocalRendition::beginSectionsPass(const ViewportRec& viewport, const HxGsDCRect& rect)
{
  using Pass = SectionRenderPass;
  sectionPass.stored.clearRecording();
  sectionPass.flags &= std::uint16_t(~(Pass::kRequested | Pass::kAcceptStores | Pass::kAccumulated));
  if (!capsSections(viewport) || m_normalsPass || m_shadowPass)
    return;
  sectionPass.flags |= Pass::kRequested | Pass::kAcceptStores;
  sectionPass.rect = rect;
}

// A metafile drawn at the list's level, cut: kept with its transform for the face counts.
// Nested metafiles are counted with the metafile that holds them; one whose cuts stay open
// is not counted.
void HxSrRndNoGLLocalRendition::storeSectioned(HxSrVisMetafileContainer* container)
{
  if (!(sectionPass.flags & SectionRenderPass::kAcceptStores) || (nestLevel() & 0x00ffffffu) > 1 ||
      (container->displayFlags() & HxSrVisSectionDef::kUncappedMetafile))
    return;
  storeMetafileForNextPass(sectionPass.stored, container, false, false);
}

void HxSrRndNoGLLocalRendition::finishMetafileList(OverlayRef& ref)
{
  if (!(sectionPass.flags & SectionRenderPass::kAcceptStores))
    return;
  sectionPass.flags &= std::uint16_t(~SectionRenderPass::kAcceptStores);
  storeMetafileForNextPass(sectionPass.stored, nullptr, false, false); // closes its transform
  if (sectionPass.stored.displayStream.empty() || !accumulateSectionsPass())
    return;
  sectionPass.ref = &ref;
  if (!sectionPass.userFunction)
    sectionPass.userFunction = hxSrRndBuildUserFunctionMetafile(&presentSectionsPassFcn, this);
  presentMetafile(sectionPass.userFunction.get(), true, false, false);
}

// The caps live for one list: the next one may see other planes, extents or camera.
void HxSrRndNoGLLocalRendition::endSectionsPass()
{
  sectionPass.flags &= std::uint16_t(~(SectionRenderPass::kRequested | SectionRenderPass::kAcceptStores));
  sectionPass.stored.clearRecording();
  sectionPass.ref = nullptr;
  if (!sectionPass.caps)
    return;
  HxSrVisMetafileContainer* caps = sectionPass.caps.get();
  sceneGraph().detachStreamExpand(static_cast<HxSrRndSgStream*>(caps));
  finalizeStream(caps);
  sectionPass.caps = HxSmartPtr<HxSrVisMetafileContainer>();
}

// The kept sectioned metafiles drawn once more into the sections buffer, counting faces per
// pixel. False where the context can draw into none of the buffer's formats.
bool HxSrRndNoGLLocalRendition::accumulateSectionsPass()
{
  if (!sectionPass.buffer)
    sectionPass.buffer = std::make_unique<HxSrRndNoGLSectionsBuffer>(*m_localContext);
  HxSrRndNoGLSectionsBuffer& buffer = *sectionPass.buffer;
  if (!buffer.bind(std::uint32_t(m_outputWidth), std::uint32_t(m_outputHeight)))
    return false;
  sectionPass.flags |= SectionRenderPass::kBufferConfigured;
  HxSrRndNoGLMultiBufOperation& states = m_reader.glStates();
  states.push();
  // A pass that writes depths alone still counts faces: its caps write depths too.
  const bool colorLocked = states.color.locked();
  states.color.lock(false);
  states.color.setColorMask(0x0F);
  HxSrRndNoGLMultiBufOperation::clear(&states.color, nullptr, nullptr, 0xFF000000u, 1.0f, 0);
  float range[4];
  buffer.accumulationRange(range);
  struct Accumulating
  {
    HxSrRndNoGLLocalRendition& r;
    bool colorLocked;
    ~Accumulating()
    {
      r.m_reader.endSectionsAccumulation();
      r.m_accumulatingSections = false;
      r.m_reader.glStates().pop(false);
      r.m_reader.glStates().color.lock(colorLocked);
      r.sectionPass.buffer->restorePrevious();
    }
  } accumulating{*this, colorLocked};
  const bool passPushed = pushSectionsAccumulationPass();
  struct PopPass
  {
    HxSrRndNoGLMetafileReader& reader;
    bool pushed;
    ~PopPass()
    {
      if (pushed)
        reader.popRenderState(0);
    }
  } popPass{m_reader, passPushed};
  m_accumulatingSections = true;
  m_reader.beginSectionsAccumulation(range);
  const std::vector<std::uint64_t> stored = sectionPass.stored.displayStream;
  presentMetafilesList(stored.data(), std::uint32_t(stored.size()));
  sectionPass.flags |= SectionRenderPass::kAccumulated;
  return true;
}

// The faces are counted under settings of their own, the sections pass of the settings in
// force: every face drawn, in the front count's colour whatever a style paints it, without
// depth test or effects.
bool HxSrRndNoGLLocalRendition::pushSectionsAccumulationPass()
{
  using Settings = HxSrRndRenderSettings;
  HxSrRndRenderState* current = m_reader.current();
  if (!current || !current->settings)
    return false;
  Settings::Ptr& settings = sectionPass.accumulationSettings;
  if (!settings) {
    constexpr std::int32_t kSectionsRenderMode = 7;
    constexpr std::uint32_t k3dFacets = 1, kDrawOrder2d = 10, kFacesColorOverride = 19, kOpacityOverride = 20,
                            kDrawFx = 38;
    settings = std::make_shared<Settings>(kSectionsRenderMode, kRSReactorsSkip);
    settings->setOption(kDrawOrder2d, true);
    settings->setOption(kDrawFx, false);
    settings->setOption(k3dFacets, true);
    settings->setOption(kFacesColorOverride, true);
    settings->setColor(Settings::kFacesColor, {Settings::kColorSourceRgba, 0xFF010100u});
    settings->setOption(kOpacityOverride, true);
    settings->setFloatValue(Settings::kFacesOpacity, -1.0f);
  }
  if (!current->settings->nextPass(Settings::kMultiPassSections))
    current->settings->setNextPass(Settings::kMultiPassSections, settings, kRSReactorsDefault);
  return m_reader.pushRenderState(Settings::kMultiPassSections, 0);
}

void HxSrRndNoGLLocalRendition::presentSectionsPassFcn(void* rendition)
{
  static_cast<HxSrRndNoGLLocalRendition*>(rendition)->presentSectionsPass();
}

void HxSrRndNoGLLocalRendition::metafileProcessUserEntry(unsigned size, const std::uint8_t* data)
{
  HxSrRndExecuteMetafileFunction(data, size);
}

HxSrVisMetafileContainer* HxSrRndNoGLLocalRendition::capsMetafile(const OverlayRef& ref)
{
  if (sectionPass.caps)
    return sectionPass.caps.get();
  const HxSrVisExtentsDef& scene = ref.overlayExtents;
  const HxGeExtents3d& box = scene.extents[0].isValidExtents() ? scene.extents[0] : scene.extents[1];
  if (!box.isValidExtents())
    return nullptr;
  const HxSrVisSectionDef& sectioning = ref.viewport->sectioning;
  HxSrRndSgPlanarSectionsBuilder builder;
  for (const HxSrVisSectionPlane& each : sectioning.planes) {
    HxSrRndSgPlane plane;
    plane.set(HxGePoint3d(each.origin[0], each.origin[1], each.origin[2]),
              HxGeVector3d(each.normal[0], each.normal[1], each.normal[2]));
    builder.appendStructuralPlane(plane);
  }
  builder.clipByExtents(box);
  // Clipped by what is seen as well: a cap across a scene far larger than the view keeps its
  // vertices near the view, where float positions and depths stay exact.
  HxSrVisCamera camera;
  camera.setViewParams(viewParamsOf(ref), false);
  camera.attachSurface(&surfaceDef().deviceRect);
  HxSrRndSgCameraQueryBuilder volumeBuilder;
  const HxSrRndSgQuery* query = activeQuery() ? activeQuery() : volumeBuilder.setCamera(camera, &sectionPass.rect);
  const HxSrRndSgShape* volume = query ? query->basicShape() : nullptr;
  if (volume && volume->shapeType() == HxSrRndSgShape::kVolumeShape)
    builder.clipByShape(static_cast<const HxSrRndSgVolume*>(volume));

  // A stream, as the scene graph keeps its extents.
  HxSmartPtr<HxSrVisMetafileBuilder> writer =
      HxSrVisMetafileBuilder::createObject([]() -> HxSrVisMetafileContainer* { return new HxSrRndSgStream(); });
  writer->beginMetafileBuilding(nullptr, 0, 0, false);
  writer->setGeometryMarker(kGeomType3dFacets);
  writer->setMaterial(0);
  const std::uint32_t fill = sectioning.fillColor;
  HxSrVisColorRGBA color;
  color.red = std::uint8_t(fill);
  color.green = std::uint8_t(fill >> 8);
  color.blue = std::uint8_t(fill >> 16);
  color.alpha = std::uint8_t(fill >> 24);
  writer->setColor(color);
  HxSrVisMetafileDef caps;
  caps.extents.set({1e20, 1e20, 1e20}, {-1e20, -1e20, -1e20});
  builder.buildPlanarFansMetafile(caps, writer.get());
  if (!caps.metafile)
    return nullptr;
  sectionPass.caps = caps.metafile;
  sceneGraph().setExtents(static_cast<HxSrRndSgStream*>(caps.metafile.get()), caps.extents);
  return sectionPass.caps.get();
}

// The caps of the viewport's planes drawn in the fill colour where the counts show the inside
// of a solid; played as a metafile of the list, so that they are tested against what is
// drawn and take part in its transparency and highlighting passes.
void HxSrRndNoGLLocalRendition::presentSectionsPass()
{
  const OverlayRef* ref = sectionPass.ref;
  if (!ref || !(sectionPass.flags & SectionRenderPass::kAccumulated) || !sectionPass.buffer)
    return;
  HxSrVisMetafileContainer* caps = capsMetafile(*ref);
  if (!caps)
    return;
  const HxSrVisSectionDef& sectioning = ref->viewport->sectioning;
  HxSrRndNoGLSamplersManager& samplers = m_reader.samplers();
  const int unit = samplers.activateTextureUnitForDraw(sectionPass.buffer->colorTexture(), 1, GL_TEXTURE_2D);
  if (unit < 0)
    return;
  // A pattern the rendition has no fill style for leaves the caps plain.
  const bool hatched = (sectioning.flags & HxSrVisSectionDef::kHatched) &&
                       sectioning.pattern < HxSrRndNoGLPredefinedTextures::kFilltypes;
  const int hatch = hatched ? beginCapsHatch(sectioning) : -1;
  struct Release
  {
    HxSrRndNoGLLocalRendition& r;
    int unit, hatch;
    ~Release()
    {
      r.m_reader.setOption(G::sectionApply, false);
      if (hatch >= 0) {
        r.m_reader.setOption(G::stippling, false);
        r.m_reader.samplers().deactivateTextureUnit(hatch);
      }
      r.m_reader.samplers().deactivateTextureUnit(unit);
    }
  } release{*this, unit, hatch};
  const bool settingsPushed = pushCapsSettings(sectioning.fillColor);
  struct PopSettings
  {
    HxSrRndNoGLMetafileReader& reader;
    bool pushed;
    ~PopSettings()
    {
      if (pushed)
        reader.popRenderState(0);
    }
  } popSettings{m_reader, settingsPushed};
  m_reader.uniforms()->setInts(G::u_SectionAccumUnit, &unit, 1);
  const float range[4] = {sectionPass.buffer->applyThreshold(), kCapCeiling, 1.0f / float(m_outputWidth),
                          1.0f / float(m_outputHeight)};
  m_reader.uniforms()->setFloats(G::u_SectionApplyRange, range, 4);
  m_reader.setOption(G::sectionApply, true);
  HxSrRndNoGLMultiBufOperation& states = m_reader.glStates();
  states.depth.setFunction(HxSrRndNoGLBufDefs::kLequal);
  states.depth.enable(1.0f);
  // Through the base presentation, not the GL one: the caps take part in the list's passes
  // and highlighting but are neither sectioned nor filed into the GL passes again.
  HxSrRndBaseLocalRendition::presentMetafile(caps, true, false, false);
}

// The caps draw under the settings in force with the fill as their faces colour and opacity,
// and without materials or textures: a style's own colour or opacity for faces leaves them.
// The settings are kept and refreshed at every application.
bool HxSrRndNoGLLocalRendition::pushCapsSettings(std::uint32_t fill)
{
  using Settings = HxSrRndRenderSettings;
  const HxSrRndRenderState* current = m_reader.current();
  if (!current || !current->settings)
    return false;
  Settings::Ptr& settings = sectionPass.applicationSettings;
  if (settings)
    *settings = *current->settings;
  else
    settings = std::make_shared<Settings>(*current->settings);
  constexpr std::uint32_t kDrawMaterials = 17, kDrawTextures = 18, kFacesColorOverride = 19, kOpacityOverride = 20;
  settings->setOption(kFacesColorOverride, true);
  settings->setColor(Settings::kFacesColor, {Settings::kColorSourceRgba, fill | 0xFF000000u});
  settings->setOption(kOpacityOverride, true);
  settings->setFloatValue(Settings::kFacesOpacity, float(fill >> 24) * 0.003921569f);
  settings->setOption(kDrawMaterials, false);
  settings->setOption(kDrawTextures, false);
  HxSrRndRenderState state;
  state.renderMode = current->renderMode;
  state.settings = settings;
  return m_reader.pushRenderState(&state);
}

// The fill style pattern over the caps in window pixels: its set texels in the hatch colour,
// the others leave the fill. The unit the pattern is bound to, or -1 without it.
int HxSrRndNoGLLocalRendition::beginCapsHatch(const HxSrVisSectionDef& sectioning)
{
  TextureBinding binding;
  metafileGetPredefinedTextureBinding(kFilltype, sectioning.pattern, binding);
  const int unit = binding.name ? m_reader.samplers().activateTextureUnitForDraw(binding.name, 1, GL_TEXTURE_2D) : -1;
  if (unit < 0)
    return -1;
  const std::uint32_t hatch = sectioning.patternColor;
  const unsigned char fill[4] = {255, 255, 255, 75};
  const unsigned char lines[4] = {(unsigned char)(hatch & 0xFF), (unsigned char)((hatch >> 8) & 0xFF),
                                  (unsigned char)((hatch >> 16) & 0xFF), 255};
  m_reader.uniforms()->setInts(G::u_StippleUnit, &unit, 1);
  m_reader.uniforms()->setStipplingState(int(binding.paletteSize & 0xFFFF), int(binding.paletteSize >> 16), false,
                                         true);
  m_reader.uniforms()->setStipplingPattern(fill, lines);
  m_reader.setOption(G::stippling, true);
  return unit;
}
