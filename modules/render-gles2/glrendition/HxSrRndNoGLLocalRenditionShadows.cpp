// Shadow maps: each light that casts shadows sees the viewport's shadow-casting overlays from
// its own position (an orthographic view for a distant light, a perspective one for a spot
// light, six cube faces turned into a sphere map for a point light) into a float map that the
// lit pass then samples. Maps stay until the light or its scene changes.
#include "HxSrRndNoGLLocalRendition.h"

#include "HxSrRndNoGLPaintDefaultShader.h"
#include "geometry/HxSrVisCamera.h"
#include "srvis/HxSrRndNoGLExtensionsRegistry.h"
#include "srvis/HxSrRndLocalContext.h"
#include "transitions/HxSrRndTransitionSettings.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

using G = HxSrGL2ScGeneratedShaders;
using S = HxSrRndTransitionSettings;

constexpr unsigned kLightFloats = 16;
// Extended light block: map side, softness, far distance, shadows on.
constexpr unsigned kExtMapSide = 8, kExtSoftness = 9, kExtFarDistance = 10;
constexpr std::uint16_t kOverlayCastsShadows = HxSrVisOverlayDef::kLightsDependOnContent;
constexpr std::uint16_t kOverlayReceivesShadows = 0x80;
// The flags of a viewport's overlay reference that its copy seen from a light keeps: not
// transparency deferred, occlusion or anti-aliasing.
constexpr std::uint16_t kShadowPassRefFlags = 0xFF2E;
// "ShadowsRenderMode" bits.
constexpr unsigned kShadowsOn = 0x1, kVarianceMaps = 0x2, kCubeMaps = 0x4, kLayeredCube = 0x8, kSoftShadows = 0x10;
// The display flags a metafile needs to cast: visible and casting shadows.
constexpr std::uint16_t kCastingMetafile = 0x1 | HxSrVisShadowsDef::kCastsShadowsMetafile;
// Fragments more transparent than this cast no shadow.
constexpr float kCastingAlpha = 0.25f;

// Binds again, when the scope ends, the frame buffer bound before the shadow target was.
struct RestorePrevious
{
  const HxSrRndNoGLShadowTarget& target;
  ~RestorePrevious() { target.restorePrevious(); }
};

// A level of the viewport state held for a scope.
struct ViewportLevel
{
  explicit ViewportLevel(HxSrRndNoGLViewportState& state) : state(state) { state.push(); }
  ~ViewportLevel() { state.pop(); }
  ViewportLevel(const ViewportLevel&) = delete;
  ViewportLevel& operator=(const ViewportLevel&) = delete;
  HxSrRndNoGLViewportState& state;
};

std::uint64_t bit(unsigned option)
{
  return std::uint64_t(1) << option;
}

// Window scale and offset after the light's projection: clip space to texture space.
HxSrVisMatrix4x4Impl<float> biased(const HxSrVisMatrix4x4Impl<float>& matrix)
{
  HxSrVisMatrix4x4Impl<float> bias;
  for (int i = 0; i < 3; ++i) {
    bias.at(i, i) = 0.5f;
    bias.at(i, 3) = 0.5f;
  }
  bias.at(3, 3) = 1.0f;
  return bias * matrix;
}

HxSrVisMatrix4x4Impl<float> identity()
{
  HxSrVisMatrix4x4Impl<float> m;
  for (int i = 0; i < 4; ++i)
    m.at(i, i) = 1.0f;
  return m;
}

// The world-to-clip matrix of cube face `face` (+x, -x, +y, -y, +z, -z of the cube map, whose
// axes are those the sphere map is read along: its x is the world's x, its y the world's -z
// and its z the world's y): the light's face projection that looks the same way, the faces
// along the world's z and -z taking each other's place.
HxSrVisMatrix4x4Impl<float> cubeFaceMatrix(const HxSrRndLight& light, const HxSrVisExtentsDef& extents, unsigned face)
{
  static const int kLightFace[6] = {0, 1, 3, 2, 4, 5};
  HxSrVisViewBasis basis;
  HxSrVisMatrix4x4Impl<float> matrix;
  hxSrRndSetupPerspectiveLightProjection(light, extents, basis, &matrix, nullptr, kLightFace[face]);
  return matrix;
}

} // namespace

LightRef* HxSrRndNoGLLocalRendition::newLightRef(LightRec* record, std::uint64_t viewportId, const HxSrVisLightDef& def,
                                                 std::uint32_t index, std::uint32_t overrideMask)
{
  return new LightRefGL2(contextHolders, record, viewportId, def, index, overrideMask);
}

void HxSrRndNoGLLocalRendition::updateLightRef(LightRef* ref)
{
  if (ref)
    shadowOf(*ref).update |= HxSrRndNoGLShadowMaps::kRenderAgain;
}

void HxSrRndNoGLLocalRendition::finalizeLightRef(LightRef* ref)
{
  if (!ref)
    return;
  const GLFunctions* gl = m_localContext && m_localContext->isContextCreated() ? m_localContext.get() : nullptr;
  HxSrRndNoGLShadowMaps::Light& shadow = shadowOf(*ref);
  shadow.map.release(gl);
  shadow.update = 0;
}

// Given up with the context while it is still current; a map made in another context holds
// names that are no longer ours.
void HxSrRndNoGLLocalRendition::LightRefGL2::Holder::contextChanged(const GLFunctions* previous)
{
  m_ref.shadow.map.release(context() ? nullptr : previous);
  m_ref.shadow.update = 0;
}

std::vector<const HxSrRndNoGLShadowMaps::Light*> HxSrRndNoGLLocalRendition::shadowLights() const
{
  std::vector<const HxSrRndNoGLShadowMaps::Light*> made;
  for (const TPtr<ViewportRec>& viewport : viewports())
    for (const LightsBranch* branch : {&viewport->defaultLights, &viewport->attachedLights})
      for (const auto& [key, ref] : branch->lights)
        if (ref && shadowOf(*ref).update)
          made.push_back(&shadowOf(*ref));
  return made;
}

// The overlay receives shadows, some light casts them, the device and the render settings ask
// for them; never while picking or drawing normals.
bool HxSrRndNoGLLocalRendition::drawsShadows(const HxSrRndNoGLMetafileReader::PersistentState& state,
                                             const OverlayRef& ref) const
{
  const OverlayRec* overlay = findOverlay(ref.overlayId);
  const bool lit = (state.settingsOptions & bit(S::kDrawLighting)) && (state.settingsOptions & bit(S::kDrawShadows));
  return overlay && (overlay->def.flags & kOverlayReceivesShadows) && lit &&
         (m_properties.shadowsRenderMode & kShadowsOn) && !m_selection.recording && !m_normalsPass && !m_shadowPass &&
         (ref.viewport->lightsBranch(true, false).branchFlags & LightsBranch::kCastsShadows);
}

void HxSrRndNoGLLocalRendition::renderShadowMaps(OverlayRef& ref)
{
  HxGsDCRect rect{{0, 0}, {m_outputWidth, m_outputHeight}};
  if (!drawsShadows(persistentState(ref, rect), ref))
    return;
  LightsBranch& branch = ref.viewport->lightsBranch(true, false);
  for (std::size_t i = 0; i < branch.packedLights.size() && i < branch.sourceIndices.size(); ++i) {
    const LightsBranch::Block& packed = branch.packedLights[i];
    const LightsBranch::Block& extended = branch.extendedLights[i];
    if (packed[3] <= 0.5f || extended[HxSrRndLight::kCastsShadows] <= 0.5f ||
        branch.sourceIndices[i] >= branch.lights.size())
      continue;
    const LightRef* lightRef = std::next(branch.lights.begin(), std::ptrdiff_t(branch.sourceIndices[i]))->second.get();
    HxSrRndNoGLShadowMaps::Light& shadow = shadowOf(*lightRef);
    // A map made under other settings (its kind, softness or size), or for the light where it
    // was before, is made again.
    const std::array<std::uint32_t, 3> settings = {m_properties.shadowsRenderMode & (kVarianceMaps | kSoftShadows),
                                                   m_properties.shadowMapSoftnessOverride,
                                                   m_properties.shadowMapSizeOverride};
    if (shadow.current(settings, packed))
      continue;
    shadow.madeUnder = settings;
    shadow.madeFor = packed;
    // The light in world space, as the shaders take it.
    HxSrRndLight light;
    std::copy(packed.begin(), packed.end(), light.block);
    std::copy(extended.begin(), extended.end(), light.extended);
    const bool rendered = prepareLight(ref, light, shadow);
    shadow.update =
        rendered ? (shadow.update | HxSrRndNoGLShadowMaps::kValid) : (shadow.update & ~HxSrRndNoGLShadowMaps::kValid);
    shadow.update &= ~HxSrRndNoGLShadowMaps::kRenderAgain;
  }
}

bool HxSrRndNoGLLocalRendition::prepareLight(const OverlayRef& ref, const HxSrRndLight& light,
                                             HxSrRndNoGLShadowMaps::Light& shadow)
{
  // The union of the scene boxes of the viewport's shadow-casting overlays.
  HxSrVisExtentsDef extents;
  for (const auto& [id, each] : ref.viewport->overlayRefs) {
    const OverlayRec* overlay = findOverlay(each->overlayId);
    const HxSrVisExtentsDef& e = each->overlayExtents;
    if (overlay && (overlay->def.flags & kOverlayCastsShadows))
      extents.extents[0].addExt(e.extents[0].isValidExtents() ? e.extents[0] : e.extents[1]);
  }
  if (!extents.extents[0].isValidExtents())
    return false;
  HxSrVisRendition::ClientSettings settings;
  obtainClientSettings(settings);
  const std::uint32_t largest = settings.maxTextureSize ? settings.maxTextureSize : 2048;
  // Maps are drawn into, never repeated nor mipmapped: any size serves where the context takes
  // such textures of any size (client flag 0x1; on ES always).
  const std::uint32_t side = HxSrRndNoGLShadowMaps::mapSide(light.shadowMapSize(), m_properties.shadowMapSizeOverride,
                                                            !(settings.featureFlags & 0x1), largest);
  m_lightView = lightQueryView(light, extents, side);
  // The map's viewport is the viewport state's level above the frame's, given back however the
  // map's making ends; a full stack fails the frame (error 28) before anything is drawn.
  const ViewportLevel level{m_reader.glStates().viewport};
  const std::uint32_t type = light.lightType(); // 0 distant, 1 point, 2 spot
  // Without float colour maps a spot light's map holds window depth in a depth texture, as a
  // distant light's does; a point light's sphere map of distances has no such stand-in.
  const bool floatMaps = rendersIntoFloatTextures();
  if (type == 1 && !floatMaps)
    return false;
  const bool variance = (m_properties.shadowsRenderMode & kVarianceMaps) && floatMaps;
  const bool depthOnly = !variance && (type == 0 || (type == 2 && !floatMaps));
  shadow.update =
      variance ? shadow.update | HxSrRndNoGLShadowMaps::kVariance : shadow.update & ~HxSrRndNoGLShadowMaps::kVariance;
  const unsigned passes = type == 1 ? 6 : 1;
  // A distant light's map holds window depth; the others hold the distance from the light over
  // the farthest distance, the same for every face of a point light.
  double farDistance = 0;
  for (unsigned pass = 0; type != 0 && !depthOnly && pass < passes; ++pass) {
    HxSrVisViewBasis basis;
    const int face = type == 2 ? -1 : int(pass);
    farDistance =
        std::max(farDistance, hxSrRndSetupPerspectiveLightProjection(light, extents, basis, nullptr, nullptr, face));
  }
  if (type == 1 && usesCubeMaps())
    return renderCubeShadowMap(ref, light, extents, shadow, side, farDistance, variance);
  for (unsigned pass = 0; pass < passes; ++pass) {
    HxSrVisViewBasis basis;
    HxSrVisMatrix4x4Impl<float> matrix;
    if (type == 0)
      hxSrRndSetupOrthogonalLightProjection(light, extents, basis, &matrix, nullptr);
    else
      hxSrRndSetupPerspectiveLightProjection(light, extents, basis, &matrix, nullptr, type == 2 ? -1 : int(pass));
    HxSrRndNoGLShadowMap& target = type == 1 ? m_shadows.face(pass) : shadow.map;
    if (!target.bind(*m_localContext, side, side, depthOnly))
      return false;
    {
      const RestorePrevious restore{target};
      drawShadowPass(ref, matrix, light, farDistance, side, variance, nullptr, depthOnly);
    }
    if (softRadius(light, variance) && type != 1)
      blurShadowMap(target, softRadius(light, variance));
    shadow.matrix = matrix;
    shadow.farDistance = farDistance;
  }
  return type != 1 || convertToSphereMap(shadow, side, softRadius(light, variance), false);
}

// The scene's box seen along the light, as a camera reads it: eye space is the light's basis
// about the box's centre, and the `side` pixels of the map span the box across the light. For
// a distant light this is the volume its map covers; a spot or point light sees no caster
// outside it either, since every caster lies in the scene's box.
HxSrVisViewParamsDef HxSrRndNoGLLocalRendition::lightQueryView(const HxSrRndLight& light,
                                                               const HxSrVisExtentsDef& extents,
                                                               std::uint32_t side) const
{
  HxSrVisViewParamsDef view;
  HxSrVisViewBasis basis;
  hxSrRndSetupOrthogonalLightProjection(light, extents, basis, nullptr, &view);
  HxGeMatrix3d eyeToWorld;
  eyeToWorld.setCoordSystem(basis.origin, basis.axes[0], basis.axes[1], basis.axes[2]);
  HxGeMatrix3d worldToEye;
  eyeToWorld.inverse(worldToEye, 1e-300);
  view.matrices[HxSrVisCamera::kView] = worldToEye;
  view.matrices[HxSrVisCamera::kMetafileView] = worldToEye;
  // A scene flat across the light still spans a pixel.
  const double width = std::max(view.values[0], 1e-9), height = std::max(view.values[1], 1e-9);
  const HxGsDCRect& surface = surfaceDef().deviceRect;
  const double surfaceHeight = double(std::llabs(surface.m_max.y - surface.m_min.y));
  HxGeMatrix3d& screen = view.matrices[HxSrVisCamera::kScreen];
  screen(0, 0) = side / width;
  screen(1, 1) = side / height;
  screen(0, 3) = side / 2.0;
  screen(1, 3) = surfaceHeight - side / 2.0;
  return view;
}

// Faces, flat drawings and raster images cast; only metafiles whose display flags hold every
// bit of the filter, visible and casting shadows.
const HxSrRndRenderSettings::Ptr& HxSrRndNoGLLocalRendition::shadowSettings()
{
  if (m_shadowSettings)
    return m_shadowSettings;
  constexpr std::uint32_t kDrawFx = 38, k2dFacets = 2, kRasterImages = 3, kDisableStyleOverride = 40;
  m_shadowSettings = std::make_shared<HxSrRndRenderSettings>(7, kRSReactorsSkip);
  m_shadowSettings->setOption(kDrawFx, false);
  for (std::uint32_t option : {std::uint32_t(S::k3dFacets), k2dFacets, kRasterImages, kDisableStyleOverride})
    m_shadowSettings->setOption(option, true);
  m_shadowSettings->setIntValue(HxSrRndRenderSettings::kMetafilesFilter, kCastingMetafile);
  return m_shadowSettings;
}

// "ShadowsRenderMode" bit 3: the six faces in one pass, a geometry stage sending each
// triangle to every face; false (nothing drawn) where the context cannot.
bool HxSrRndNoGLLocalRendition::renderLayeredCube(const OverlayRef& ref, const HxSrRndLight& light,
                                                  const HxSrVisExtentsDef& extents, std::uint32_t side,
                                                  double farDistance, bool variance)
{
  HxSrRndNoGLShadowCube& cube = m_shadows.cube();
  if (!hasGeometryShaders(*m_localContext) || !cube.bindLayered(*m_localContext, side))
    return false;
  const RestorePrevious restore{cube};
  float transforms[96];
  for (unsigned face = 0; face < 6; ++face) {
    const HxSrVisMatrix4x4Impl<float> matrix = cubeFaceMatrix(light, extents, face);
    std::copy(matrix.m, matrix.m + 16, transforms + 16 * face);
  }
  return drawShadowPass(ref, identity(), light, farDistance, side, variance, transforms);
}

bool HxSrRndNoGLLocalRendition::rendersIntoFloatTextures() const
{
  HxSrRndNoGLExtensionsRegistry* registry = m_localContext->extensionsRegistry();
  return registry && registry->isExtensionSupported(HxSrRndNoGLExtensionsRegistry::TextureFloat);
}

// "ShadowsRenderMode" bit 2, on a context with float cube maps.
bool HxSrRndNoGLLocalRendition::usesCubeMaps() const
{
  if (!(m_properties.shadowsRenderMode & kCubeMaps))
    return false;
  HxSrRndNoGLExtensionsRegistry* registry = m_localContext->extensionsRegistry();
  return registry && registry->isExtensionSupported(HxSrRndNoGLExtensionsRegistry::DepthTextureCubeMap);
}

// A point light's six faces drawn into the faces of one cube map, then read along the sphere
// map's directions.
bool HxSrRndNoGLLocalRendition::renderCubeShadowMap(const OverlayRef& ref, const HxSrRndLight& light,
                                                    const HxSrVisExtentsDef& extents,
                                                    HxSrRndNoGLShadowMaps::Light& shadow, std::uint32_t side,
                                                    double farDistance, bool variance)
{
  HxSrRndNoGLShadowCube& cube = m_shadows.cube();
  if ((m_properties.shadowsRenderMode & kLayeredCube) &&
      renderLayeredCube(ref, light, extents, side, farDistance, variance)) {
    shadow.farDistance = farDistance;
    return convertToSphereMap(shadow, side, softRadius(light, variance), true);
  }
  for (unsigned face = 0; face < 6; ++face) {
    if (!cube.bindFace(*m_localContext, side, face))
      return false;
    const RestorePrevious restore{cube};
    drawShadowPass(ref, cubeFaceMatrix(light, extents, face), light, farDistance, side, variance);
  }
  shadow.farDistance = farDistance;
  return convertToSphereMap(shadow, side, softRadius(light, variance), true);
}

// Soft variance maps are blurred by the softness override, else by the light's own softness.
unsigned HxSrRndNoGLLocalRendition::softRadius(const HxSrRndLight& light, bool variance) const
{
  if (!variance || !(m_properties.shadowsRenderMode & kSoftShadows))
    return 0;
  return m_properties.shadowMapSoftnessOverride ? m_properties.shadowMapSoftnessOverride : light.shadowMapSoftness();
}

// A separable blur through the kept work map.
void HxSrRndNoGLLocalRendition::blurShadowMap(HxSrRndNoGLShadowMap& map, unsigned radius)
{
  HxSrRndNoGLPaintDefaultShader::blurFbo(m_reader, radius, 1.0f, map, m_shadows.blurWork(), true, desktopOption());
  setViewport(0, 0, m_outputWidth, m_outputHeight);
}

// The viewport's shadow-casting overlays seen from the light, each fragment writing its depth
// (or the depth and its square) into the bound map.
bool HxSrRndNoGLLocalRendition::drawShadowPass(const OverlayRef& ref, const HxSrVisMatrix4x4Impl<float>& matrix,
                                               const HxSrRndLight& light, double farDistance, std::uint32_t side,
                                               bool variance, const float* layerTransforms, bool depthOnly)
{
  const HxSrRndLocalContext& gl = *m_localContext;
  setViewport(0, 0, int(side), int(side));
  gl.noglClearColor(1.0f, 1.0f, 1.0f, 1.0f);
  gl.noglClearDepthf(1.0f);
  gl.noglClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  HxSrRndNoGLMetafileReader::PersistentState state;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      state.deviceTransform(r, c) = double(matrix.at(r, c));
  state.viewportSize[0] = state.viewportSize[1] = float(side);
  state.windowSize[0] = state.windowSize[1] = float(side);
  state.renderMode = 3; // shaded faces
  state.renderSettings = shadowSettings();
  state.settingsOptions = state.renderSettings->optionWord();

  const auto savedPass = m_reader.transparencyPass();
  m_reader.setTransparencyPass(HxSrRndNoGLMetafileReader::kAllDraws);
  m_reader.initiateDefaults(state);
  m_shadowPass = true;
  struct Leave
  {
    HxSrRndNoGLLocalRendition& r;
    HxSrRndNoGLMetafileReader::TransparencyPass pass;
    ~Leave()
    {
      r.m_reader.endLayeredPass();
      r.m_shadowPass = false;
      r.m_reader.disembodyDefaults();
      r.m_reader.setTransparencyPass(pass);
      r.setViewport(0, 0, r.m_outputWidth, r.m_outputHeight);
    }
  } leave{*this, savedPass};
  const float discard[2] = {kCastingAlpha, 1.1f};
  m_reader.uniforms()->setFloats(G::u_TransparencyDiscardFunc, discard, 2);
  const float source[4] = {light.block[0], light.block[1], light.block[2], float(farDistance)};
  m_reader.uniforms()->setFloats(G::u_DepthSourcePosition, source, 4);
  m_reader.setOption(G::discardTransparency, true);
  m_reader.setOption(G::depthColor, !depthOnly);
  m_reader.setOption(G::vsmShadows, variance);
  if (layerTransforms && !m_reader.beginLayeredPass(layerTransforms))
    return false;

  // Highlighting does not change what casts a shadow.
  std::uint16_t& readerFlags = m_reader.metafileReaderState().flags;
  struct RestoreHighlighting
  {
    std::uint16_t& flags;
    std::uint16_t allowed;
    ~RestoreHighlighting() { flags = std::uint16_t(flags | allowed); }
  } restoreHighlighting{readerFlags, std::uint16_t(readerFlags & HxSrRndNoGLMetafileReader::kStateHighlightingAllowed)};
  readerFlags = std::uint16_t(readerFlags & ~HxSrRndNoGLMetafileReader::kStateHighlightingAllowed);
  const HxGsDCRect rect{{0, 0}, {std::int64_t(side), std::int64_t(side)}};
  for (const auto& [id, each] : ref.viewport->overlayRefs) {
    OverlayRec* overlay = findOverlay(each->overlayId);
    if (!overlay || !(overlay->def.flags & kOverlayCastsShadows))
      continue;
    OverlayPresentationContextGL2 context;
    constructOverlayPresentationContext(context, overlay, nullptr, 0);
    // A copy of the reference seen from the light: its scene graph is solved in the light's
    // view, so that what lies outside the viewer's view still casts. Only the reference's
    // placing flags go with it.
    OverlayRefGL2 fromLight(static_cast<const OverlayRefGL2&>(*each));
    fromLight.setEffects(0);
    fromLight.viewParams = m_lightView;
    fromLight.refFlags = std::uint16_t((fromLight.refFlags & kShadowPassRefFlags) | OverlayRef::kOwnViewParams);
    const CurrentOverlayScope current(*this, &fromLight);
    HxSrRndBaseLocalRendition::presentViewport(context, &fromLight, rect);
  }
  return true;
}

// A point light's six faces become one map of longitude (across) and latitude (up), twice as
// wide as it is high, which its shaders sample by the direction from the light.
bool HxSrRndNoGLLocalRendition::convertToSphereMap(HxSrRndNoGLShadowMaps::Light& shadow, std::uint32_t side,
                                                   unsigned softRadius, bool fromCube)
{
  HxSrVisRendition::ClientSettings settings;
  obtainClientSettings(settings);
  const std::uint32_t largest = settings.maxTextureSize ? settings.maxTextureSize : 2048;
  const std::uint32_t width = std::min(4 * side, largest), height = std::min(2 * side, largest);
  // The panorama's axes are the light's x, z and y, its x turned: its faces +x, -x, +y, -y, +z,
  // -z are the light's cube faces -x, +x, +z, -z, +y, -y.
  static const unsigned kFaceOfPanorama[6] = {1, 0, 2, 3, 4, 5};
  std::uint32_t faces[6] = {m_shadows.cube().texture(), 0, 0, 0, 0, 0};
  if (!fromCube)
    for (unsigned i = 0; i < 6; ++i)
      faces[i] = m_shadows.face(kFaceOfPanorama[i]).texture();
  const bool drawn = HxSrRndNoGLPaintDefaultShader::sphereMapFbo(m_reader, shadow.map, width, height, faces, side,
                                                                 fromCube, true, desktopOption());
  setViewport(0, 0, m_outputWidth, m_outputHeight);
  if (drawn && softRadius)
    blurShadowMap(shadow.map, softRadius);
  shadow.matrix = identity();
  return drawn;
}

// Lights that reach only between two distances need their extended blocks in the shaders
// whether or not shadows are drawn.
void HxSrRndNoGLLocalRendition::bindAttenuationLimits(HxSrRndNoGLMetafileReader::PersistentState& state,
                                                      const OverlayRef& ref)
{
  if (!(state.settingsOptions & bit(S::kDrawLighting)) || m_selection.recording || m_normalsPass || m_shadowPass)
    return;
  const LightsBranch& branch = ref.viewport->lightsBranch(true, false);
  if (!(branch.branchFlags & LightsBranch::kLimitsOn))
    return;
  const std::size_t count = state.lights.size() / kLightFloats;
  std::vector<float> extended;
  for (std::size_t i = 0; i < count; ++i) {
    const LightsBranch::Block block =
        i < branch.extendedLights.size() ? branch.extendedLights[i] : LightsBranch::Block{};
    extended.insert(extended.end(), block.begin(), block.end());
  }
  state.extendedLights = extended;
  state.attenuationLimits = true;
}

void HxSrRndNoGLLocalRendition::bindShadowMaps(HxSrRndNoGLMetafileReader::PersistentState& state, const OverlayRef& ref)
{
  if (!drawsShadows(state, ref)) {
    bindAttenuationLimits(state, ref);
    return;
  }
  LightsBranch& branch = ref.viewport->lightsBranch(true, false);
  const std::size_t count = state.lights.size() / kLightFloats;
  std::vector<int> units(count, -1);
  std::vector<float> matrices;
  std::vector<float> extended;
  bool variance = false;
  // Per-vertex lighting samples the maps in the vertex stage.
  const unsigned stage = (state.settingsOptions & bit(S::kPerVertexLighting)) ? 0 : 1;
  for (std::size_t i = 0; i < count; ++i) {
    LightsBranch::Block block = i < branch.extendedLights.size() ? branch.extendedLights[i] : LightsBranch::Block{};
    HxSrVisMatrix4x4Impl<float> matrix = identity();
    const bool casts = i < branch.sourceIndices.size() && branch.sourceIndices[i] < branch.lights.size() &&
                       state.lights[i * kLightFloats + 3] > 0.5f && block[HxSrRndLight::kCastsShadows] > 0.5f;
    if (casts) {
      const LightRef* lightRef =
          std::next(branch.lights.begin(), std::ptrdiff_t(branch.sourceIndices[i]))->second.get();
      HxSrRndNoGLShadowMaps::Light& shadow = shadowOf(*lightRef);
      if (shadow.update & HxSrRndNoGLShadowMaps::kValid) {
        units[i] = m_reader.samplers().activateTextureUnitForDraw(shadow.map.texture(), stage, GL_TEXTURE_2D);
        if (units[i] >= 0)
          m_shadowUnits.push_back(units[i]);
        const bool sphereMap = shadow.farDistance != 0 && state.lights[i * kLightFloats + 3] < 2.5f;
        matrix = sphereMap ? identity() : biased(shadow.matrix);
        block[kExtFarDistance] = float(shadow.farDistance);
        block[kExtSoftness] = !(m_properties.shadowsRenderMode & kSoftShadows) ? 0.0f
                              : m_properties.shadowMapSoftnessOverride ? float(m_properties.shadowMapSoftnessOverride)
                                                                       : block[kExtSoftness];
        if (m_properties.shadowMapSizeOverride)
          block[kExtMapSide] = float(m_properties.shadowMapSizeOverride);
        variance = variance || (shadow.update & HxSrRndNoGLShadowMaps::kVariance);
      }
    }
    matrices.insert(matrices.end(), matrix.m, matrix.m + 16);
    extended.insert(extended.end(), block.begin(), block.end());
  }
  state.extendedLights = extended;
  state.attenuationLimits = branch.branchFlags & LightsBranch::kLimitsOn;
  if (!HxSrRndNoGLShadowMaps::shareUnits(units))
    return;
  state.shadowUnits = units;
  state.shadowMatrices = matrices;
  state.varianceShadows = variance;
  state.vsmShadowsAmount = float(m_properties.vsmShadowsAmount);
}

void HxSrRndNoGLLocalRendition::finalizeLights()
{
  for (int unit : m_shadowUnits)
    m_reader.samplers().deactivateTextureUnit(unit);
  m_shadowUnits.clear();
}
