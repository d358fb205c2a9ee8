// The metafile builder: one container per build, a writer kept or given, drawing objects
// for world, eye and screen coordinates.
#include "geometry/HxSrVisMetafileBuilder.h"

#include "geometry/HxSrVisCamera.h"
#include "geometry/HxSrVisGeometryDrawCustomCS.h"
#include "kit/HxRxObjectImpl.h"
#include "writer/HxSrVisMetafileWriter.h"

namespace {

// Runs one metafile build at a time. A begin call makes a container and opens the writer on it,
// drawing objects and trait calls then write through that writer, and the end call closes what is
// still open and hands container and extents to the definition. The container pointer marks a
// running build; trait and transform calls outside one do nothing. The writer and the drawing
// objects can outlast a build, until a rollback with release drops them.
constexpr std::uint32_t kDepthTestOff = 0;
constexpr std::uint32_t kBlending = 1;
constexpr std::uint32_t kPushMatrixType = 1;
constexpr std::uint16_t kBuiltDisplayFlags = 5;

class HxSrVisMetafileBuilderImpl : public HxSrVisMetafileBuilder {
public:
  explicit HxSrVisMetafileBuilderImpl(ContainerMaker makeContainer) : m_makeContainer(makeContainer) {}
  // Frees an unfinished container and a writer made here; a given writer is left to its owner.
  ~HxSrVisMetafileBuilderImpl() override { rollback(true); }

  bool inProcess() const { return m_pContainer && m_pWriter; }

  void beginMetafileBuilding(const HxSrVisCamera* camera, std::uint64_t viewportId, std::uint64_t overlayId,
                             bool depthOff) override
  {
    // A writer left by an earlier build is used again, be it made here or given.
    if (!m_pWriter) {
      m_pWriter = new HxSrVisMetafileWriter();
      m_bWriterOwned = true;
    }
    begin(camera, viewportId, overlayId, depthOff);
  }

  void beginMetafileBuilding(HxSrVisMetafileWriter* writer, const HxSrVisCamera* camera, std::uint64_t viewportId,
                             std::uint64_t overlayId, bool depthOff) override
  {
    // Just a writer made here is deleted. The given one must not be null, because begin uses it
    // unchecked.
    if (m_bWriterOwned)
      delete m_pWriter;
    m_pWriter = writer;
    m_bWriterOwned = false;
    begin(camera, viewportId, overlayId, depthOff);
  }

  void endMetafileBuilding(HxSrVisMetafileDef& def, bool release) override
  {
    if (!m_pContainer)
      return;
    // Balances pushes the caller left open, so the finished metafile does not end inside a
    // transform.
    for (; m_openTransforms > 0; --m_openTransforms)
      m_pWriter->appendPopMatrix();
    if (m_bBlendingByColor)
      writeAttribute(kBlending, false);
    if (!m_bDepthKept)
      writeAttribute(kDepthTestOff, false);
    // The closing entries have to be appended before this, and while m_pContainer is still set,
    // since writeAttribute checks it.
    m_pWriter->completeWriting(false);
    def.extents = m_extents;
    def.id = ~std::uint64_t(0);
    def.metafile = m_pContainer; // the definition takes its own reference
    // Cleared so that the rollback below does not delete the container just handed over.
    m_pContainer = nullptr;
    rollback(release);
  }

  HxSrVisMetafileWriter* underlyingMetafileWriter() const override { return m_pWriter; }

  void rollback(bool release) override
  {
    if (release && m_pWriter) {
      if (m_bWriterOwned)
        delete m_pWriter;
      m_pWriter = nullptr;
      m_bWriterOwned = false;
    }
    delete m_pContainer;
    m_pContainer = nullptr;
    if (release)
      m_world = m_eye = m_screen = m_base = nullptr;
    // Assigned in place, because the drawing objects were given the address of m_extents.
    m_extents = HxGeExtents3d();
  }

  void writeAttribute(std::uint32_t attribute, bool enable) override
  {
    if (!inProcess())
      return;
    if (enable)
      m_pWriter->enableAttribute(nullptr, attribute);
    else
      m_pWriter->disableAttribute(nullptr, attribute);
  }

  void writeShading(HxSrVisShading shading, bool enable) override
  {
    if (!inProcess())
      return;
    if (enable)
      m_pWriter->enableShading(nullptr, HxSrVisShading(shading));
    else
      m_pWriter->disableShading(nullptr, HxSrVisShading(shading));
  }

  void pushTransform(const HxGeMatrix3d& matrix) override
  {
    if (!inProcess())
      return;
    ++m_openTransforms;
    double elements[16];
    // Flattened row by row: matrix(1, 3) goes to elements[7].
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
        elements[r * 4 + c] = matrix(r, c);
    m_pWriter->appendPushMatrix(kPushMatrixType, elements);
  }

  void popTransform() override
  {
    // A pop without an open push is dropped, so the count cannot fall below zero.
    if (!inProcess() || m_openTransforms <= 0)
      return;
    --m_openTransforms;
    m_pWriter->appendPopMatrix();
  }

  void addMetafile(std::uint64_t id) override
  {
    if (inProcess())
      m_pWriter->appendMetafile(id);
  }
  void setGeometryMarker(HxSrVisGeomType marker) override
  {
    if (inProcess())
      m_pWriter->setGeometryMarker(nullptr, marker);
  }
  void setMaterial(std::uint64_t id) override
  {
    if (inProcess())
      m_pWriter->setMaterial(nullptr, id);
  }
  void setColor(const HxSrVisColorRGBA& color) override
  {
    if (!inProcess())
      return;
    m_pWriter->setColor(nullptr, color);
    // The fourth byte is compared with 255: a colour with 128 there turns blending on. No later
    // colour turns it off again; the end call does, guided by the flag.
    if (reinterpret_cast<const std::uint8_t*>(&color)[3] != 255) {
      m_pWriter->enableAttribute(nullptr, kBlending);
      m_bBlendingByColor = true;
    }
  }
  void setLineweight(std::int32_t lineweight) override
  {
    if (inProcess())
      m_pWriter->setLineweight(nullptr, lineweight);
  }

  HxSrVisGeometryDraw* wcsGeometry() override { return m_world.get(); }
  HxSrVisGeometryDraw* ecsGeometry() override { return m_eye.get(); }
  HxSrVisGeometryDraw* scsGeometry() override { return m_screen.get(); }
  std::uint64_t viewportId() const override { return m_viewportId; }
  std::uint64_t overlayId() const override { return m_overlayId; }

private:
  void begin(const HxSrVisCamera* camera, std::uint64_t viewportId, std::uint64_t overlayId, bool depthOff)
  {
    delete m_pContainer;
    m_pContainer = m_makeContainer ? m_makeContainer() : new HxSrVisMetafileContainer();
    m_pContainer->setDisplayFlags(kBuiltDisplayFlags);
    // The writer must be open on the new container before the first attribute is written below.
    m_pWriter->beginWriting(m_pContainer, false);
    if (depthOff)
      writeAttribute(kDepthTestOff, true);
    m_bDepthKept = !depthOff;
    m_bBlendingByColor = false;
    createDrawingObjects(camera);
    m_openTransforms = 0;
    m_viewportId = viewportId;
    m_overlayId = overlayId;
  }

  void createDrawingObjects(const HxSrVisCamera* camera)
  {
    using Custom = HxSrVisGeometryDrawCustomCS;
    // With no camera, or with an identity metafile matrix, world drawing needs no conversion and
    // goes to the writer directly.
    if (!camera || camera->matrix(HxSrVisCamera::kMetafile).isEqualTo(HxGeMatrix3d::kIdentity)) {
      m_world = HxSrVisGeometryDrawWCS::createObject(m_pContainer, m_pWriter, &m_extents, true);
      m_base = m_world;
      if (!camera) {
        // There is no camera to convert with, so ecsGeometry and scsGeometry return null for this
        // build and callers have to expect it.
        m_eye = m_screen = nullptr;
        return;
      }
    } else {
      // Created without extents accumulation, so the box is not grown here by points already
      // converted to the metafile system.
      m_base = HxSrVisGeometryDrawWCS::createObject(m_pContainer, m_pWriter, &m_extents, false);
      m_world = Custom::createObject(m_pContainer, m_pWriter, &m_extents, camera, Custom::kWorldCS,
                                     Custom::kMetafileCS, m_base.get(), true);
    }
    // Eye and screen drawing is converted to world coordinates and goes on through m_world, which
    // therefore has to exist first.
    m_eye = Custom::createObject(m_pContainer, m_pWriter, &m_extents, camera, Custom::kEyeCS, Custom::kWorldCS,
                                 m_world.get(), false);
    m_screen = Custom::createObject(m_pContainer, m_pWriter, &m_extents, camera, Custom::kScreenCS, Custom::kWorldCS,
                                    m_world.get(), false);
  }

  HxSmartPtr<HxSrVisGeometryDraw> m_world, m_eye, m_screen, m_base;
  ContainerMaker m_makeContainer = nullptr;
  HxSrVisMetafileContainer* m_pContainer = nullptr;
  HxSrVisMetafileWriter* m_pWriter = nullptr;
  bool m_bBlendingByColor = false;
  bool m_bDepthKept = true;
  HxGeExtents3d m_extents;
  bool m_bWriterOwned = false;
  std::int32_t m_openTransforms = 0;
  std::uint64_t m_viewportId = 0;
  std::uint64_t m_overlayId = 0;
};

} // namespace

HxSmartPtr<HxSrVisMetafileBuilder> HxSrVisMetafileBuilder::createObject(ContainerMaker makeContainer)
{
  return HxRxObjectImpl<HxSrVisMetafileBuilderImpl, HxSrVisMetafileBuilder>::createObject(makeContainer);
}
