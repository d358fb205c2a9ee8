#pragma once

#include "export/HxObjVectorizer.h"
#include "kit/HxStreamBuf.h"

#include <map>
#include <memory>

namespace ObjKit {

class HxObjTextWriter;

// The numbers of the vertex, texture-coordinate and normal lines written to one OBJ
// stream, shared by all views of an export so that every view's statements name the
// right lines.
struct HxObjLineCounters
{
  int m_nV = 0;
  int m_nVT = 0;
  int m_nVN = 0;
};

// The export view that writes OBJ statements straight into the export's OBJ stream.
// Statements name vertex, texture and normal lines by their number among the lines of
// their kind this view has written.
class HxObjFileExporter : public HxObjVectorizer
{
public:
  // The view writes into the OBJ output stream that its export has opened.
  HxObjFileExporter();

  void declareNewGroup(const HxString& name) override;
  using HxObjVectorizer::declareNewGroup;
  void declareNewMaterial(const HxSmartPtr<HxMtlImpl>& pMaterial) override;
  void putPoints(unsigned count, const HxGePoint3d* points) override;
  void putPolyline(unsigned count, const HxGePoint3d* points) override;
  void putShell(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                const HxGiEdgeData* pEdgeData, const HxGiFaceData* pFaceData, const HxGiVertexData* pVertexData,
                HxSmartPtr<HxMtlImpl> pMaterial, const HxArray<HxGePoint2d>* pTexCoords,
                const HxGeVector3d* pNormals) override;
  void putNurbsCurve3d(const HxGeNurbCurve3d& curve) override;
  void putFace(HxArray<HxGePoint3d> points, HxArray<HxGePoint2d> texCoords) override;

private:
  typedef std::map<int, int> LineMap;

  HxObjTextWriter out();
  // One line each: a vertex, a weighted vertex, a texture coordinate, a normal. The
  // callers count the lines.
  void putV(const HxGePoint3d* point);
  void putV(const HxGePoint3d* point, double weight);
  void putVT(const HxGePoint2d* texCoord);
  void putVN(const HxGeVector3d* normal);
  // A curve's parameter range, naming the `count` vertex lines written last.
  void putCurvParamsAndVertexes(int count, double start, double end);
  void putKnots(const HxGeNurbCurve3d& curve);
  void putVertexList(const char* keyword, unsigned count, const HxGePoint3d* points);
  // Writes the lines of the shell's vertices (or texture coordinates, or normals) that
  // its faces name, once each, and maps shell indices to line numbers.
  template <class Value, class Write>
  void writeShellLines(int faceListSize, const int* faceList, int count, const Value* values, LineMap& lines,
                       int& counter, Write write);

public:
  HxSmartPtr<HxStreamBuf> m_pStream;
  std::shared_ptr<HxObjLineCounters> m_pCounters = std::make_shared<HxObjLineCounters>();
};

} // namespace ObjKit
