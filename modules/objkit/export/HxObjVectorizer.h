#pragma once

#include "export/HxMtlDbExporter.h"
#include "kit/HxStreamBuf.h"

#include <map>

class HxGiRasterImage;

namespace ObjKit {

// Turns the simplified geometry of a view into groups and output calls: every polyline,
// shell, NURBS curve and raster image becomes its own group "Object_<n>".
class HxObjVectorizer : public HxMtlDbExporter
{
public:
  void beginViewVectorization() override;
  virtual void declareNewGroup();
  virtual void declareNewGroup(const HxString& name) = 0;
  virtual void putPoints(unsigned count, const HxGePoint3d* points) = 0;
  virtual void putPolyline(unsigned count, const HxGePoint3d* points) = 0;
  virtual void putShell(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                        const HxGiEdgeData* pEdgeData, const HxGiFaceData* pFaceData, const HxGiVertexData* pVertexData,
                        HxSmartPtr<HxMtlImpl> pMaterial, const HxArray<HxGePoint2d>* pTexCoords,
                        const HxGeVector3d* pNormals) = 0;
  virtual void putNurbsCurve3d(const HxGeNurbCurve3d& curve) = 0;
  virtual void putFace(HxArray<HxGePoint3d> points, HxArray<HxGePoint2d> texCoords) = 0;

  void polylineOut(int count, const HxGePoint3d* points) override;
  void shellProc(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                 const HxGiEdgeData* pEdgeData, const HxGiFaceData* pFaceData,
                 const HxGiVertexData* pVertexData) override;
  void nurbsProc(const HxGeNurbCurve3d& curve) override;
  void rasterImageProc(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                       const HxGiRasterImage* pImage, const HxGePoint2d* boundary, unsigned numBoundary,
                       bool transparency, double brightness, double contrast, double fade) override;

  void putRasterMaterial(const HxGiRasterImage* pImage);
  void putMaterial(const HxString& texturePath);

protected:
  // "Object_" and the number: formatted into one string of the process, valid until the next
  // call.
  static const HxString& groupName(int number);
  // The material of a drawing material id, made through the framework when it is new.
  HxSmartPtr<HxMtlImpl> materialOfId(HxDbStub* pMaterialId);

  int m_nGroups = 0;

private:
  HxArray<HxGePoint2d> textureCoords(int numVertices, const HxGePoint3d* vertices, int faceListSize,
                                     const int* faceList, const HxGiFaceData* pFaceData,
                                     const HxGiVertexData* pVertexData);
  HxString writeTexture(const HxGiRasterImage* pImage, const HxString& name);
  static bool encodeJpeg(const HxGiRasterImage* pImage, HxStreamBuf* pStream);

  std::map<const HxGiRasterImage*, HxString> m_imageTextures;
};

} // namespace ObjKit
