/*
 * Writes each primitive as OBJ text the moment it arrives, keeping no geometry. Data lines (v, vt,
 * vn) go out first and the statement that uses them follows, naming them by line number. OBJ
 * numbers start at 1 and run through the whole stream, so the shared counters are incremented
 * before use and each data line must be counted exactly once; a missed one would shift the
 * references of all later statements. Shells count while writing the lines, whereas lists, curves
 * and faces count while naming them.
 */
#include "export/HxObjFileExporter.h"
#include "export/ObjBuffer.h"
#include "io/HxObjTextWriter.h"

#include "kit/HxError.h"

namespace ObjKit {
HxObjFileExporter::HxObjFileExporter() : m_pStream(ObjBuffer::instance(true, HxString(), nullptr))
{}

HxObjTextWriter HxObjFileExporter::out()
{
  return HxObjTextWriter(m_pStream.get());
}

void HxObjFileExporter::putV(const HxGePoint3d* point)
{
  out() << "v " << point->x << " " << point->y << " " << point->z << "\r\n";
}

void HxObjFileExporter::putV(const HxGePoint3d* point, double weight)
{
  out() << "v " << point->x << " " << point->y << " " << point->z << " " << weight << "\r\n";
}

void HxObjFileExporter::putVT(const HxGePoint2d* texCoord)
{
  out() << "vt " << texCoord->x << " " << texCoord->y << "\r\n";
}

void HxObjFileExporter::putVN(const HxGeVector3d* normal)
{
  out() << "vn " << normal->x << " " << normal->y << " " << normal->z << "\r\n";
}

// Counts the control points as it names them. With m_nV at 10 and four points already written, the
// line ends in 11 12 13 14 and m_nV is left at 14.
void HxObjFileExporter::putCurvParamsAndVertexes(int count, double start, double end)
{
  HxObjTextWriter o = out();
  o << "curv " << start << " " << end;
  for (int i = 0; i < count; ++i)
    o << " " << ++m_pCounters->m_nV;
  o << "\r\n";
}

void HxObjFileExporter::putKnots(const HxGeNurbCurve3d& curve)
{
  HxObjTextWriter o = out();
  o << "parm u";
  for (int i = 0; i < curve.numKnots(); ++i)
    o << " " << curve.knotAt(i);
  o << "\r\n";
}

void HxObjFileExporter::declareNewGroup(const HxString& name)
{
  out() << "g " << name << "\r\n\r\n";
}

void HxObjFileExporter::declareNewMaterial(const HxSmartPtr<HxMtlImpl>& pMaterial)
{
  HxObjVectorizer::declareNewMaterial(pMaterial);
  // A null material gets a usemtl line as well, since the faces that follow would otherwise stay
  // under the previous material.
  if (pMaterial.isNull())
    out() << "usemtl HX_Plain_White\r\n";
  else
    out() << "usemtl " << pMaterial->getName() << "\r\n";
}

// Writes the points and then one statement naming them: with m_nV at 5 and three points the lines
// become 6, 7 and 8 and the statement for "p" reads p 6 7 8. No points means no output and
// unchanged counters.
void HxObjFileExporter::putVertexList(const char* keyword, unsigned count, const HxGePoint3d* points)
{
  if (count == 0 || !points)
    return;
  for (unsigned i = 0; i < count; ++i)
    putV(&points[i]);
  HxObjTextWriter o = out();
  o << keyword;
  for (unsigned i = 0; i < count; ++i)
    o << " " << ++m_pCounters->m_nV;
  o << "\r\n\r\n";
}

void HxObjFileExporter::putPoints(unsigned count, const HxGePoint3d* points)
{
  putVertexList("p", count, points);
}

void HxObjFileExporter::putPolyline(unsigned count, const HxGePoint3d* points)
{
  putVertexList("l", count, points);
}

template <class Value, class Write>
void HxObjFileExporter::writeShellLines(int faceListSize, const int* faceList, int count, const Value* values,
                                        LineMap& lines, int& counter, Write write)
{
  for (int pos = 0; pos < faceListSize; pos += faceList[pos] + 1)
    for (int i = 1; i <= faceList[pos] && pos + i < faceListSize; ++i) {
      const int index = faceList[pos + i];
      if (lines.count(index))
        continue;
      if (index < 0 || index >= count)
        throw HxError_InvalidIndex();
      write(values[index]);
      lines[index] = ++counter;
    }
}

void HxObjFileExporter::putShell(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                                 const HxGiEdgeData*, const HxGiFaceData* pFaceData, const HxGiVertexData*,
                                 HxSmartPtr<HxMtlImpl> pMaterial, const HxArray<HxGePoint2d>* pTexCoords,
                                 const HxGeVector3d* pNormals)
{
  HxObjTextWriter o = out();
  LineMap vLines, vtLines, vnLines;
  writeShellLines(faceListSize, faceList, numVertices, vertices, vLines, m_pCounters->m_nV,
                  [this](const HxGePoint3d& p) { putV(&p); });
  const bool withTextures = pTexCoords && !pTexCoords->isEmpty();
  if (withTextures)
    writeShellLines(faceListSize, faceList, static_cast<int>(pTexCoords->size()), pTexCoords->getPtr(), vtLines,
                    m_pCounters->m_nVT, [this](const HxGePoint2d& t) { putVT(&t); });
  if (pNormals)
    writeShellLines(faceListSize, faceList, numVertices, pNormals, vnLines, m_pCounters->m_nVN,
                    [this](const HxGeVector3d& n) { putVN(&n); });
  HxDbStub* const* pFaceMaterials = pFaceData ? pFaceData->materials() : nullptr;
  if (!pFaceMaterials && pMaterial != m_pMtlDb->currentMaterial())
    declareNewMaterial(pMaterial);
  bool firstFace = true;
  HxDbStub* pLastId = nullptr;
  int face = 0;
  for (int pos = 0; pos < faceListSize; pos += faceList[pos] + 1, ++face) {
    const int n = faceList[pos];
    // firstFace forces a lookup for face 0 even when its id is null, which would otherwise look
    // equal to the initial pLastId and leave the old material in force.
    if (pFaceMaterials && (firstFace || pFaceMaterials[face] != pLastId)) {
      HxSmartPtr<HxMtlImpl> pFaceMaterial = materialOfId(pFaceMaterials[face]);
      if (pFaceMaterial != m_pMtlDb->currentMaterial())
        declareNewMaterial(pFaceMaterial);
      pLastId = pFaceMaterials[face];
      firstFace = false;
    }
    // An empty face writes no statement but still uses up a face number, which keeps the material
    // array in step.
    if (n == 0)
      continue;
    o << "f";
    for (int i = 1; i <= n && pos + i < faceListSize; ++i) {
      const int index = faceList[pos + i];
      // The maps were filled by walking the same list within the same bounds, so each lookup finds
      // its line. The forms are v, v/vt, v//vn and v/vt/vn; the double slash marks the absent
      // texture number.
      o << " " << vLines[index];
      if (withTextures)
        o << "/" << vtLines[index];
      if (pNormals)
        o << (withTextures ? "/" : "//") << vnLines[index];
    }
    o << "\r\n";
  }
  o << "\r\n";
}

void HxObjFileExporter::putNurbsCurve3d(const HxGeNurbCurve3d& curve)
{
  if (curve.numControlPoints() < 2)
    return;
  const bool rational = curve.isRational();
  for (int i = 0; i < curve.numControlPoints(); ++i) {
    const HxGePoint3d p = curve.controlPointAt(i);
    // A weight of 1.0 is neutral, so curves that are not rational keep their shape.
    putV(&p, rational ? curve.weightAt(i) : 1.0);
  }
  out() << (rational ? "cstype rat bspline\r\n" : "cstype bspline\r\n") << "deg " << curve.degree() << "\r\n";
  putCurvParamsAndVertexes(curve.numControlPoints(), curve.startParam(), curve.endParam());
  putKnots(curve);
  out() << "end\r\n\r\n";
}

void HxObjFileExporter::putFace(HxArray<HxGePoint3d> points, HxArray<HxGePoint2d> texCoords)
{
  for (unsigned i = 0; i < points.size(); ++i)
    putV(&points[i]);
  for (unsigned i = 0; i < texCoords.size(); ++i)
    putVT(&texCoords[i]);
  HxObjTextWriter o = out();
  // Written even if the material looks unchanged, because putRasterMaterial can switch the current
  // material without writing a usemtl line.
  declareNewMaterial(m_pMtlDb->currentMaterial());
  // Points and texture coordinates are paired one to one: with the counters at 20 and 8, four of
  // each give f 21/9 22/10 23/11 24/12. With unequal numbers no face is written, but the lines are
  // in the stream and have to be counted.
  if (points.size() == texCoords.size()) {
    o << "f";
    for (unsigned i = 0; i < points.size(); ++i)
      o << " " << ++m_pCounters->m_nV << "/" << ++m_pCounters->m_nVT;
  } else {
    m_pCounters->m_nV += static_cast<int>(points.size());
    m_pCounters->m_nVT += static_cast<int>(texCoords.size());
  }
  o << "\r\n";
}

} // namespace ObjKit
