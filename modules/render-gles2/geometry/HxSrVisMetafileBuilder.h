#pragma once
// Builds one metafile from drawing calls: begin for a camera and viewport, draw through
// the world, eye or screen drawing object, set traits and transforms, and end with the
// finished metafile definition (container and extents).

#include "ge/HxGeMatrix3d.h"
#include "geometry/HxSrVisGeometryDraw.h"
#include "metafile/format/HxSrVisMetaRecType.h"
#include "persistence/HxSrVisRenditionDefs.h"

class HxSrVisCamera;
class HxSrVisMetafileWriter;

class HxSrVisMetafileBuilder : public HxRxObject {
public:
  // Makes the empty container a build writes into; a builder without one makes plain
  // containers. Callers whose metafiles a scene graph may hold pass a maker of streams.
  using ContainerMaker = HxSrVisMetafileContainer* (*)();

  static HxSmartPtr<HxSrVisMetafileBuilder> createObject(ContainerMaker makeContainer = nullptr);

  virtual void beginMetafileBuilding(const HxSrVisCamera* camera, std::uint64_t viewportId, std::uint64_t overlayId,
                                     bool depthOff) = 0;
  virtual void beginMetafileBuilding(HxSrVisMetafileWriter* writer, const HxSrVisCamera* camera,
                                     std::uint64_t viewportId, std::uint64_t overlayId, bool depthOff) = 0;
  // Hands the container and the drawn extents to def; nothing outside a build.
  virtual void endMetafileBuilding(HxSrVisMetafileDef& def, bool release) = 0;
  virtual HxSrVisMetafileWriter* underlyingMetafileWriter() const = 0;
  virtual void rollback(bool release) = 0;
  virtual void writeAttribute(std::uint32_t attribute, bool enable) = 0;
  virtual void writeShading(HxSrVisShading shading, bool enable) = 0;
  virtual void pushTransform(const HxGeMatrix3d& matrix) = 0;
  virtual void popTransform() = 0;
  virtual void addMetafile(std::uint64_t metafileId) = 0;
  virtual void setGeometryMarker(HxSrVisGeomType marker) = 0;
  virtual void setMaterial(std::uint64_t materialId) = 0;
  virtual HxSrVisGeometryDraw* wcsGeometry() = 0;
  virtual HxSrVisGeometryDraw* ecsGeometry() = 0;
  virtual HxSrVisGeometryDraw* scsGeometry() = 0;
  virtual void setColor(const HxSrVisColorRGBA& color) = 0;
  virtual void setLineweight(std::int32_t lineweight) = 0;
  virtual std::uint64_t viewportId() const = 0;
  virtual std::uint64_t overlayId() const = 0;
};
