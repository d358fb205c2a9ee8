#include "io/HxObjExportImpl.h"
#include "io/HxMtlExportImpl.h"
#include "io/HxObjFiles.h"
#include "io/HxObjPaths.h"
#include "io/HxObjTextWriter.h"
#include "module/HxObjKitResults.h"

namespace ObjKit {
namespace {
// Writes the pool entries an index list names that have no line yet, numbering them on.
template <class Pool, class Write>
void writeNew(const HxArray<unsigned>& indices, const Pool& pool, std::map<unsigned, unsigned>& lines, Write write)
{
  for (unsigned i = 0; i < indices.size(); ++i) {
    const unsigned index = indices[i];
    if (lines.count(index))
      continue;
    write(poolAt(pool, index));
    const unsigned line = static_cast<unsigned>(lines.size()) + 1;
    lines[index] = line;
  }
}

bool isTextureEntity(unsigned type)
{
  return type == kObjPolyline || type == kObjFace || type == kObjSurface;
}

bool isNormalEntity(unsigned type)
{
  return type == kObjFace || type == kObjSurface;
}

// The texture points of a polyline, face or surface, whose vt lines the file gets; not the
// placeholder alone that "v//n" corners leave, which would add texture points on reading back.
const HxArray<unsigned>* usedTextures(const HxObjGeomEntity& entity)
{
  if (!isTextureEntity(entity.type()))
    return nullptr;
  const HxArray<unsigned>& textures = static_cast<const HxObjTextureEntity&>(entity).m_textureIndices;
  for (unsigned index : textures)
    if (index != 0)
      return &textures;
  return nullptr;
}

// The normals of a face or surface, whose vn lines the file gets.
const HxArray<unsigned>* usedNormals(const HxObjGeomEntity& entity)
{
  return isNormalEntity(entity.type()) ? &static_cast<const HxObjNormalEntity&>(entity).m_normalIndices : nullptr;
}

// The indices a p, l or f statement writes beside its vertices: one per corner.
const HxArray<unsigned>* perCorner(const HxArray<unsigned>* pIndices, const HxObjGeomEntity& entity)
{
  return entity.type() != kObjSurface && pIndices && pIndices->size() == entity.m_vertexIndices.size() ? pIndices
                                                                                                       : nullptr;
}
} // namespace

HxObjExportImpl::HxObjExportImpl() : m_pObjDb(HxObjDbImpl::createObject())
{}

void HxObjExportImpl::setObjDb(HxSmartPtr<HxObjDb> pDb)
{
  m_pObjDb = pDb.isNull() ? HxSmartPtr<HxObjDbImpl>() : HxSmartPtr<HxObjDbImpl>(pDb);
}

unsigned HxObjExportImpl::exportFile(const HxString& path, const HxString& header)
{
  if (path.isEmpty())
    return kNoFileName;
  if (m_pObjDb.isNull() || m_pObjDb->isEmpty())
    return kNothingToWrite;
  const HxObjFiles::SplitPath parts = HxObjFiles::split(path);
  m_path = parts.full;
  m_folder = parts.folder;
  m_fileName = parts.fileName;
  if (m_fileName.isEmpty())
    return kNoFileName;
  HxSmartPtr<HxStreamBuf> pFile = HxObjFiles::createForWriting(m_path);
  if (pFile.isNull())
    return kFileAccessError;
  return exportFile(pFile, header);
}

unsigned HxObjExportImpl::exportFile(const HxSmartPtr<HxStreamBuf>& stream, const HxString& header)
{
  if (stream.isNull())
    return kNullPtr;
  if (m_pObjDb.isNull() || m_pObjDb->isEmpty())
    return kNothingToWrite;
  m_pStream = stream;
  m_writtenV.clear();
  m_writtenVT.clear();
  m_writtenVN.clear();
  m_writtenCurves2d = 0;
  try {
    HxObjTextWriter out(m_pStream.get());
    out << "# " << header << "\r\n\r\n";
    writeMaterialLibrary(out, header);
    m_pCurMaterial.release();
    HxSmartPtr<HxObjGroupIterator> pGroups = m_pObjDb->createGroupsIterator();
    for (pGroups->start(true); !pGroups->done(); pGroups->step(true))
      exportGroup(out, *m_pObjDb->m_groups[pGroups->item()]);
  } catch (...) {
    m_pStream.release();
    return kWriteFailed;
  }
  m_pStream.release();
  return kOk;
}

// The library goes beside the OBJ file; a library that cannot be written only drops the mtllib line.
void HxObjExportImpl::writeMaterialLibrary(HxObjTextWriter& out, const HxString& header)
{
  if (m_pObjDb->m_pMtlDb->getMaterialsCount() == 0 || m_path.isEmpty())
    return;
  HxSmartPtr<HxMtlExportImpl> pMtlExport = HxMtlExportImpl::createObject();
  pMtlExport->setMtlDb(m_pObjDb->getMtlDb());
  if (pMtlExport->exportFile(HxObjPaths::mtlPathFor(m_path), header) == kOk)
    out << "mtllib " << pMtlExport->getFileName() << "\r\n\r\n";
}

void HxObjExportImpl::exportGroup(HxObjTextWriter& out, HxObjGroupImpl& group)
{
  m_pObjDb->m_pCurGroup = HxSmartPtr<HxObjGroupImpl>(&group);
  group.m_pDb = m_pObjDb.get();
  if (group.m_entities.empty())
    return;
  out << "g " << group.m_name << "\r\n\r\n";
  writePools(out, group);
  for (const HxObjGeomEntity* pEntity : group.m_entities) {
    writeEntity(out, *pEntity);
    out << "\r\n";
  }
  out << "\r\n";
}

void HxObjExportImpl::writePools(HxObjTextWriter& out, const HxObjGroupImpl& group)
{
  const HxObjDbImpl& db = *m_pObjDb;
  for (const HxObjGeomEntity* pEntity : group.m_entities)
    writeNew(pEntity->m_vertexIndices, db.m_vertices, m_writtenV,
             [&out](const HxObjVertex& v) { out << "v " << v.x << " " << v.y << " " << v.z << " " << v.w << "\r\n"; });
  // Parameter vertices are named by their document index, so the pool is written whole.
  for (std::size_t i = 1; i < db.m_paramVertices.size(); ++i) {
    const HxObjVertexPoint& p = db.m_paramVertices[i];
    out << "vp " << p.u << " " << p.v << " " << p.w << "\r\n";
  }
  for (const HxObjGeomEntity* pEntity : group.m_entities)
    if (const HxArray<unsigned>* pTextures = usedTextures(*pEntity))
      writeNew(*pTextures, db.m_texCoords, m_writtenVT,
               [&out](const HxGePoint2d& t) { out << "vt " << t.x << " " << t.y << "\r\n"; });
  for (const HxObjGeomEntity* pEntity : group.m_entities)
    if (const HxArray<unsigned>* pNormals = usedNormals(*pEntity))
      writeNew(*pNormals, db.m_normals, m_writtenVN,
               [&out](const HxGeVector3d& n) { out << "vn " << n.x << " " << n.y << " " << n.z << "\r\n"; });
}

unsigned HxObjExportImpl::lineOf(const LineMap& lines, unsigned index) const
{
  const auto it = lines.find(index);
  if (it == lines.end())
    throw HxError_InvalidIndex();
  return it->second;
}

void HxObjExportImpl::writeEntity(HxObjTextWriter& out, const HxObjGeomEntity& entity)
{
  switch (entity.type()) {
  case kObjPoints: writeCorners(out, "p", entity); break;
  case kObjPolyline: writeCorners(out, "l", entity); break;
  case kObjFace:
    changeMaterial(out, static_cast<const HxObjFace&>(entity).m_pMaterial);
    writeCorners(out, "f", entity);
    break;
  case kObjCurve: exportCurve(out, static_cast<const HxObjCurve&>(entity)); break;
  case kObjSurface: exportSurface(out, static_cast<const HxObjSurface&>(entity)); break;
  default: break;
  }
}

// v, v/t, v//n or v/t/n per corner: a component is written when its list is complete.
void HxObjExportImpl::writeCorners(HxObjTextWriter& out, const char* keyword, const HxObjGeomEntity& entity)
{
  const HxArray<unsigned>& vertices = entity.m_vertexIndices;
  const HxArray<unsigned>* pTextures = perCorner(usedTextures(entity), entity);
  const HxArray<unsigned>* pNormals = entity.type() == kObjFace ? perCorner(usedNormals(entity), entity) : nullptr;
  const bool withTextures = pTextures != nullptr;
  const bool withNormals = pNormals != nullptr;
  out << keyword;
  for (unsigned i = 0; i < vertices.size(); ++i) {
    out << " " << lineOf(m_writtenV, vertices[i]);
    if (withTextures)
      out << "/" << lineOf(m_writtenVT, (*pTextures)[i]);
    if (withNormals)
      out << (withTextures ? "/" : "//") << lineOf(m_writtenVN, (*pNormals)[i]);
  }
}

void HxObjExportImpl::changeMaterial(HxObjTextWriter& out, const HxSmartPtr<HxMtl>& pMaterial)
{
  if (pMaterial.get() == m_pCurMaterial.get())
    return;
  if (pMaterial.isNull())
    out << "usemtl HX_Plain_White\r\n";
  else
    out << "usemtl " << pMaterial->getName() << "\r\n";
  m_pCurMaterial = pMaterial;
}

void HxObjExportImpl::writeKnots(HxObjTextWriter& out, const char* keyword, const HxArray<double>& knots)
{
  out << keyword;
  for (unsigned i = 0; i < knots.size(); ++i)
    out << " " << knots[i];
  out << "\r\n";
}

void HxObjExportImpl::exportCurve(HxObjTextWriter& out, const HxObjCurve& curve)
{
  out << (curve.m_rational ? "cstype rat bspline\r\n" : "cstype bspline\r\n");
  out << "deg " << static_cast<int>(curve.m_degree) << "\r\n";
  out << "curv " << curve.m_startParam << " " << curve.m_endParam;
  for (unsigned i = 0; i < curve.m_vertexIndices.size(); ++i)
    out << " " << lineOf(m_writtenV, curve.m_vertexIndices[i]);
  out << "\r\n";
  writeKnots(out, "parm u", curve.m_knots);
  out << "end";
}

// The trimming curves come first; each use writes its own curv2 block, and the trim and
// hole statements name the blocks in the order they were written.
void HxObjExportImpl::exportSurface(HxObjTextWriter& out, const HxObjSurface& surface)
{
  std::vector<std::vector<unsigned>> loopCurveLines;
  for (unsigned l = 0; l < surface.m_loops.size(); ++l) {
    loopCurveLines.emplace_back();
    const HxObjLoop& loop = *surface.m_loops[l];
    for (unsigned c = 0; c < loop.m_curves.size(); ++c) {
      const HxObjCurve2D& curve = *poolAt(m_pObjDb->m_curves2d, loop.m_curves[c]->m_curveIndex);
      out << (curve.m_rational ? "cstype rat bspline\r\n" : "cstype bspline\r\n");
      out << "deg " << static_cast<int>(curve.m_degree) << "\r\n";
      out << "curv2";
      for (unsigned i = 0; i < curve.m_paramIndices.size(); ++i)
        out << " " << curve.m_paramIndices[i];
      out << "\r\n";
      writeKnots(out, "parm u", curve.m_knots);
      out << "end\r\n";
      loopCurveLines.back().push_back(++m_writtenCurves2d);
    }
  }
  out << (surface.m_rational ? "cstype rat bspline\r\n" : "cstype bspline\r\n");
  out << "deg " << static_cast<int>(surface.m_degreeU) << " " << static_cast<int>(surface.m_degreeV) << "\r\n";
  out << "surf " << surface.m_startU << " " << surface.m_endU << " " << surface.m_startV << " " << surface.m_endV;
  for (unsigned i = 0; i < surface.m_vertexIndices.size(); ++i)
    out << " " << lineOf(m_writtenV, surface.m_vertexIndices[i]);
  out << "\r\n";
  writeKnots(out, "parm u", surface.m_knotsU);
  writeKnots(out, "parm v", surface.m_knotsV);
  for (unsigned l = 0; l < surface.m_loops.size(); ++l) {
    const HxObjLoop& loop = *surface.m_loops[l];
    out << (loop.m_kind == kLoopHole ? "hole" : "trim");
    for (unsigned c = 0; c < loop.m_curves.size(); ++c)
      out << " " << loop.m_curves[c]->m_startParam << " " << loop.m_curves[c]->m_endParam << " "
          << loopCurveLines[l][c];
    out << "\r\n";
  }
  out << "end";
}

} // namespace ObjKit
