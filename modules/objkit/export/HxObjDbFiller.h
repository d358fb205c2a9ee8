#pragma once

#include "document/HxObjDbImpl.h"
#include "export/HxObjVectorizer.h"
#include "objtoolkit/HxObjExport.h"

namespace ObjKit {

// The export view that collects the drawing into an OBJ document and writes the document
// when the vectorization ends.
class HxObjDbFiller : public HxObjVectorizer
{
public:
  void beginViewVectorization() override;
  void endViewVectorization() override;
  void declareNewGroup() override;
  void declareNewGroup(const HxString& name) override;
  void putPoints(unsigned count, const HxGePoint3d* points) override;
  void putPolyline(unsigned count, const HxGePoint3d* points) override;
  void putShell(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                const HxGiEdgeData* pEdgeData, const HxGiFaceData* pFaceData, const HxGiVertexData* pVertexData,
                HxSmartPtr<HxMtlImpl> pMaterial, const HxArray<HxGePoint2d>* pTexCoords,
                const HxGeVector3d* pNormals) override;
  void putNurbsCurve3d(const HxGeNurbCurve3d& curve) override;
  void putFace(HxArray<HxGePoint3d> points, HxArray<HxGePoint2d> texCoords) override;

  HxObjDbImpl* document() const { return m_pObjDb.get(); }

private:
  template <class Entity>
  void putVertexEntity(unsigned count, const HxGePoint3d* points);

  HxSmartPtr<HxObjDbImpl> m_pObjDb;
};

// A new OBJ writer from the toolkit's own module, loaded by name; null when it does not load.
HxSmartPtr<HxObjExport> createObjExporter();

} // namespace ObjKit
