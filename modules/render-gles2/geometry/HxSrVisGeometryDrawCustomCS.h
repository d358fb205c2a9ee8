/*
 * Extends world-coordinate drawing with a conversion matrix and a second drawing object that
 * receives the result. Direct primitives, text, the start and end of indexed mode and the extents
 * hooks are overridden here, while the indexed primitives themselves are not redeclared. Scratch
 * arrays live in a growing allocator, and indexed mode has vectors of its own because its vertices
 * must stay readable across several calls. Objects are obtained from createObject, since
 * construction is protected.
 */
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
  // Values start at 1, so a zero-initialised value matches none of the four systems.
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

  // The buffers converted points and normals go into, kept from one drawing call to the
  // next so that repeated drawing allocates only for a larger primitive. A buffer only
  // grows: a larger request frees it and allocates exactly the count asked, zero-filled.
  class ArrayAllocator
  {
  public:
    ArrayAllocator() = default;
    // The buffers are owned through raw pointers, so a copied allocator would delete the same
    // arrays a second time.
    ArrayAllocator(const ArrayAllocator&) = delete;
    ArrayAllocator& operator=(const ArrayAllocator&) = delete;
    ~ArrayAllocator() { reset(); }

    // The result is valid until a larger request or a reset frees it. Reused memory is not
    // cleared: after a call for 8 points, one for 5 returns the same buffer with the old values in
    // it, and the capacity stays 8.
    HxGePoint3d* allocatePts(std::uint32_t count) { return grown(m_points, m_pointsCapacity, count); }
    // Each normals type has its own buffer, so primary and secondary normals can be held at the
    // same time. The type is used directly as a subscript and must be below kNumNormalArrays.
    HxGeVector3d* allocateNormals(HxSrVisVertexData::NormalsArrayType type, std::uint32_t count)
    {
      return grown(m_normals[type], m_normalsCapacity[type], count);
    }
    void resetPts() { release(m_points, m_pointsCapacity); }
    void resetNormals(HxSrVisVertexData::NormalsArrayType type) { release(m_normals[type], m_normalsCapacity[type]); }
    void reset();

    std::uint32_t pointsCapacity() const { return m_pointsCapacity; }
    std::uint32_t normalsCapacity(HxSrVisVertexData::NormalsArrayType type) const { return m_normalsCapacity[type]; }

  private:
    template <class T>
    static T* grown(T*& buffer, std::uint32_t& capacity, std::uint32_t count)
    {
      // A count of 0 on an empty buffer also ends here and returns null, since 0 >= 0.
      if (capacity >= count)
        return buffer;
      // Releasing first leaves a null pointer and capacity 0 if the allocation throws, so the
      // destructor does not delete freed memory. Nothing is carried over from the old buffer.
      release(buffer, capacity);
      buffer = new T[count]();
      capacity = count;
      return buffer;
    }
    template <class T>
    static void release(T*& buffer, std::uint32_t& capacity)
    {
      delete[] buffer;
      buffer = nullptr;
      capacity = 0;
    }

    HxGePoint3d* m_points = nullptr;
    std::uint32_t m_pointsCapacity = 0;
    HxGeVector3d* m_normals[HxSrVisVertexData::kNumNormalArrays] = {};
    std::uint32_t m_normalsCapacity[HxSrVisVertexData::kNumNormalArrays] = {};
  };

  const HxGeMatrix3d& matrix() const { return m_matrix; }
  const ArrayAllocator& arrays() const { return m_arrays; }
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

  // Not a constructor argument, so it is null until set after construction. Being a plain pointer,
  // it does not by itself keep the target alive.
  HxSrVisGeometryDraw* m_pTarget = nullptr;
  HxGeMatrix3d m_matrix;
  ArrayAllocator m_arrays;
  // World-coordinate indexed mode keeps the pointer passed to beginIndexedMode and reads it again
  // on later primitives. Points meant for such a target therefore need storage that survives until
  // endIndexedMode, which m_arrays cannot promise once another conversion reuses or frees its
  // buffer.
  std::vector<HxGePoint3d> m_indexedPoints;
  std::vector<HxGeVector3d> m_indexedNormals[HxSrVisVertexData::kNumNormalArrays];
};
