// Sections: sectionable metafiles are drawn cut by the viewport's planes, and the faces the
// cuts open are closed with caps. The caps cover each plane inside the scene; a cap fragment
// stays only where the cut geometry under it shows more back faces than front faces, that is
// where the plane runs inside a closed solid.

#include "HxSrRndNoGLLocalRendition.h"

#include "HxSrRndNoGLOffscreenTarget.h"
#include "geometry/HxSrVisMetafileBuilder.h"
#include "insertion/HxSrVisColorRGBA.h"
#include "persistence/HxSrVisRenditionDefs.h"
#include "queries/HxSrRndSgPlanarSectionsBuilder.h"
#include "srvis/HxSrRndLocalContext.h"

#include <GL/gl.h>

using G = HxSrGL2ScGeneratedShaders;

namespace {

// The counts are steps of 1/255: a cap needs at least one more back face than front faces.
constexpr float kCapThreshold = 0.0019607844f;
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

void HxSrRndNoGLLocalRendition::presentSectionedMetafile(HxSrVisMetafileContainer* container, bool nested)
{
  struct Restore
  {
    HxSrRndNoGLMetafileReader& reader;
    bool was;
    ~Restore() { reader.setSectioned(was); }
  } restore{m_reader, m_reader.option(G::sectioning)};
  m_reader.setSectioned(true);
  HxSrRndBaseLocalRendition::presentMetafile(container, nested);
}

HxSrRndNoGLOffscreenTarget* HxSrRndNoGLLocalRendition::bindSectionsTarget()
{
  using Target = HxSrRndNoGLOffscreenTarget;
  const auto w = std::uint32_t(m_outputWidth), h = std::uint32_t(m_outputHeight);
  if (m_sectionsTarget && m_sectionsTarget->complete() && m_sectionsTarget->fits(w, h, m_sectionsFormat)) {
    m_sectionsTarget->bind();
    return m_sectionsTarget.get();
  }
  for (const Target::Format format : {Target::kRGBA16F, Target::kRGBA16, Target::kRGBA8}) {
    m_sectionsTarget.reset();
    m_sectionsTarget = std::make_unique<Target>(*m_localContext, w, h, format, 1);
    if (m_sectionsTarget->complete()) {
      m_sectionsFormat = format;
      return m_sectionsTarget.get();
    }
    m_sectionsTarget->restorePrevious();
  }
  m_sectionsTarget.reset();
  return nullptr;
}

// The cut geometry drawn once more into the sections target, counting faces per pixel.
const HxSrRndNoGLOffscreenTarget* HxSrRndNoGLLocalRendition::accumulateSectionsPass(OverlayPresentationContext& context,
                                                                                    OverlayRef* ref,
                                                                                    const HxGsDCRect& rect)
{
  const HxSrRndLocalContext& gl = *m_localContext;
  HxSrRndNoGLOffscreenTarget* counts = bindSectionsTarget();
  if (!counts)
    return nullptr;
  gl.noglClearColor(0, 0, 0, 1);
  gl.noglClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  struct Accumulating
  {
    bool& flag;
    ~Accumulating() { flag = false; }
  } accumulating{m_accumulatingSections = true};
  presentViewportContents(context, ref, rect);
  counts->restorePrevious();
  return counts;
}

// The caps of the viewport's planes, clipped by the scene's box, drawn in the fill colour
// where the counts show the inside of a solid. Played in the viewport's own pass, after its
// metafiles, so that they are tested against what is drawn.
void HxSrRndNoGLLocalRendition::presentSectionsPass(const HxSrRndNoGLOffscreenTarget& counts, const OverlayRef& ref)
{
  const HxSrVisExtentsDef& scene = ref.overlayExtents;
  const HxGeExtents3d& box = scene.extents[0].isValidExtents() ? scene.extents[0] : scene.extents[1];
  if (!box.isValidExtents())
    return;
  const HxSrVisSectionDef& sectioning = ref.viewport->sectioning;
  HxSrRndSgPlanarSectionsBuilder builder;
  for (const HxSrVisSectionPlane& each : sectioning.planes) {
    HxSrRndSgPlane plane;
    plane.set(HxGePoint3d(each.origin[0], each.origin[1], each.origin[2]),
              HxGeVector3d(each.normal[0], each.normal[1], each.normal[2]));
    builder.appendStructuralPlane(plane);
  }
  builder.clipByExtents(box);
  HxSmartPtr<HxSrVisMetafileBuilder> writer = HxSrVisMetafileBuilder::createObject();
  writer->beginMetafileBuilding(nullptr, 0, 0, false);
  writer->setGeometryMarker(3);
  writer->setMaterial(0);
  const std::uint32_t fill = sectioning.fillColor;
  HxSrVisColorRGBA color;
  color.red = std::uint8_t(fill);
  color.green = std::uint8_t(fill >> 8);
  color.blue = std::uint8_t(fill >> 16);
  color.alpha = std::uint8_t(fill >> 24);
  writer->setColor(color);
  HxSrVisMetafileDef caps;
  builder.buildPlanarFansMetafile(caps, writer.get());
  if (!caps.metafile)
    return;

  HxSrRndNoGLSamplersManager& samplers = m_reader.samplers();
  const int unit = samplers.activateTextureUnitForDraw(counts.colorTexture(0), 1, GL_TEXTURE_2D);
  if (unit < 0)
    return;
  // A pattern the rendition has no fill style for leaves the caps plain.
  const bool hatched = (sectioning.flags & HxSrVisSectionDef::kHatched) &&
                       sectioning.pattern < HxSrRndNoGLPredefinedTextures::kFilltypes;
  const int hatch = hatched ? beginCapsHatch(sectioning) : -1;
  m_reader.uniforms()->setInts(G::u_SectionAccumUnit, &unit, 1);
  const float range[4] = {kCapThreshold, kCapCeiling, 1.0f / float(m_outputWidth), 1.0f / float(m_outputHeight)};
  m_reader.uniforms()->setFloats(G::u_SectionApplyRange, range, 4);
  m_reader.setOption(G::sectionApply, true);
  HxSrRndNoGLMultiBufOperation& states = m_reader.glStates();
  states.depth.setFunction(GL_LEQUAL);
  states.depth.enable(1.0f);
  m_reader.play(caps.metafile.get(), false, true);
  m_reader.setOption(G::sectionApply, false);
  if (hatch >= 0) {
    m_reader.setOption(G::stippling, false);
    samplers.deactivateTextureUnit(hatch);
  }
  samplers.deactivateTextureUnit(unit);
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
  const float colors[8] = {1,
                           1,
                           1,
                           75.0f / 255.0f,
                           float(hatch & 0xFF) / 255.0f,
                           float((hatch >> 8) & 0xFF) / 255.0f,
                           float((hatch >> 16) & 0xFF) / 255.0f,
                           1};
  const float size[4] = {float(binding.paletteSize & 0xFFFF), float(binding.paletteSize >> 16), 0, 1};
  m_reader.uniforms()->setInts(G::u_StippleUnit, &unit, 1);
  m_reader.uniforms()->setFloats(G::u_StippleSize, size, 4);
  m_reader.uniforms()->setFloats(G::u_StippleColor, colors, 8);
  m_reader.setOption(G::stippling, true);
  return unit;
}
