#pragma once
// Drawing in one coordinate system (metafile, world, eye or screen) handed, converted,
// to a target drawing object in another. The conversion matrix is taken from the camera
// once, at creation.

#include <vector>

#include "geometry/HxSrVisGeometryDrawWCS.h"

class HxSrVisCamera;

class HxSrVisGeometryDrawCustomCS : public HxSrVisGeometryDrawWCS
{
public:
  enum CoordinateSystem : std::uint32_t
  {
    kWorldCS = 1,
    kMetafileCS = 2,
    kEyeCS = 3,
    kScreenCS = 4
  };

  static HxSmartPtr<HxSrVisGeometryDraw> createObject(HxSrVisMetafileContainer* container,
                                                      HxSrVisMetafileWriter* writer, HxGeExtents3d* extents,
                                                      const HxSrVisCamera* camera, CoordinateSystem source,
                                                      CoordinateSystem destination, HxSrVisGeometryDraw* target,
                                                      bool accumulateExtents);
  // Source-to-destination matrix for the camera (identity without one).
  static HxGeMatrix3d conversionMatrix(const HxSrVisCamera* camera, CoordinateSystem source,
                                       CoordinateSystem destination);

  void polypoint(std::uint32_t count, const HxGePoint3d* points) override;
  void polypoint(std::uint32_t count, const HxGePoint3d* points, const HxSrVisVertexData& data) override;
  void polyline(std::uint32_t count, const HxGePoint3d* points, LinesPrimType type) override;
  void polyline(std::uint32_t count, const HxGePoint3d* points, LinesPrimType type,
                const HxSrVisVertexData& data) override;
  void triangle(std::uint32_t count, const HxGePoint3d* points, TrianglesPrimType type) override;
  void triangle(std::uint32_t count, const HxGePoint3d* points, TrianglesPrimType type,
                const HxSrVisVertexData& data) override;
  void polygon(std::uint32_t count, const HxGePoint3d* points) override;
  void polygon(std::uint32_t count, const HxGePoint3d* points, const HxSrVisVertexData& data) override;
  void arc(const HxGePoint3d& center, double radius, const HxGeVector3d& normal, std::uint32_t segments,
           const HxGeVector3d& startVector, double startAngle, double endAngle) override;
  void circle(const HxGePoint3d& center, double radius, const HxGeVector3d& normal, std::uint32_t segments) override;
  void curve2d(const HxGeCurve2d& curve) override;
  void curve3d(const HxGeCurve3d& curve) override;
  void beginIndexedMode(std::uint32_t count, const HxGePoint3d* points, const HxSrVisVertexData& data) override;
  void endIndexedMode() override;
  void text(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& normal, const char* string,
            const HxSrVisFont* font) override;
  void pointsForExtents(std::uint32_t count, const HxGePoint3d* points) override;
  void getTransformedPoints(std::uint32_t count, const HxGePoint3d* in, HxGePoint3d* out) override;
  void getTransformedVector(HxGeVector3d& v) override;

  const HxGeMatrix3d& matrix() const { return m_matrix; }
  HxGePoint3d transformPoint(const HxGePoint3d& p) const { return m_matrix.transformPoint(p); }
  void transformPoints(std::uint32_t count, const HxGePoint3d* in, HxGePoint3d* out) const;
  // The caller's colours and texture coordinates, converted normals, no depths.
  HxSrVisVertexData transformVertexData(std::uint32_t count, const HxSrVisVertexData& data);

protected:
  HxSrVisGeometryDrawCustomCS(HxSrVisMetafileContainer* container, HxSrVisMetafileWriter* writer,
                              HxGeExtents3d* extents, bool accumulateExtents);
  ~HxSrVisGeometryDrawCustomCS() override;
  friend class HxRxObjectImpl<HxSrVisGeometryDrawCustomCS, HxSrVisGeometryDraw>;

private:
  bool ready(std::uint32_t count, const HxGePoint3d* points) const
  {
    return m_pContainer && m_pWriter && count && points;
  }
  const HxGePoint3d* convert(std::uint32_t count, const HxGePoint3d* points);
  void growExtents(std::uint32_t count, const HxGePoint3d* points);
  bool rescalesNormals() const;
  double convertedRadius(double radius, const HxGeVector3d& normal) const;
  HxSrVisGeometryDrawWCS* targetWCS() const;

  // The buffers converted points and normals go into, kept from one drawing call to the
  // next; a buffer only grows.
  class ArrayAllocator
  {
  public:
    HxGePoint3d* allocatePts(std::uint32_t count) { return grown(m_points, count); }
    HxGeVector3d* allocateNormals(HxSrVisVertexData::NormalsArrayType type, std::uint32_t count)
    {
      return grown(m_normals[type], count);
    }

  private:
    template <class T>
    static T* grown(std::vector<T>& buffer, std::uint32_t count)
    {
      if (buffer.size() < count)
        buffer.resize(count);
      return buffer.data();
    }
    std::vector<HxGePoint3d> m_points;
    std::vector<HxGeVector3d> m_normals[HxSrVisVertexData::kNumNormalArrays];
  };

  HxSrVisGeometryDraw* m_pTarget = nullptr;
  HxGeMatrix3d m_matrix;
  ArrayAllocator m_arrays;
  std::vector<HxGePoint3d> m_indexedPoints;
  std::vector<HxGeVector3d> m_indexedNormals[HxSrVisVertexData::kNumNormalArrays];
};
