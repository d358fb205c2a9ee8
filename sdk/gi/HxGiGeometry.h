#pragma once

#include "ge/HxGeNurbCurve3d.h"
#include "ge/HxGePoint2d.h"
#include "ge/HxGePoint3d.h"
#include "gi/HxGiPrimitiveData.h"

class HxGiRasterImage;

// The primitives a drawable draws with, in world coordinates.
class HxGiGeometry
{
public:
  virtual ~HxGiGeometry();
  virtual void polyline(int count, const HxGePoint3d* points) = 0;
  // A shell: a face list of (count, vertex indices...) entries; a negative count starts a hole.
  virtual void shell(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                     const HxGiEdgeData* pEdgeData = nullptr, const HxGiFaceData* pFaceData = nullptr,
                     const HxGiVertexData* pVertexData = nullptr) = 0;
  virtual void nurbs(const HxGeNurbCurve3d& curve) = 0;
  // An image whose pixel (0, 0) is the top-left one, placed by the origin and the pixel
  // vectors u (along a row) and v (down a column, upwards in the drawing).
  virtual void rasterImage(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                           const HxGiRasterImage* pImage, const HxGePoint2d* boundary = nullptr,
                           unsigned numBoundary = 0) = 0;
};
