// Fuzz entry over ObjKit: the bytes are read as an OBJ file, and every group of the document is
// then made a shell, given normals and, for its surfaces, a boundary representation, and the
// document is written back; the bytes are read as an MTL library too. Whatever the bytes, each
// call answers or fails with the toolkit's errors for an index that names nothing; never a
// crash, a hang or another exception.
#include "document/HxObjDbImpl.h"
#include "io/HxMtlImportImpl.h"
#include "io/HxObjExportImpl.h"
#include "io/HxObjFiles.h"
#include "io/HxObjImportImpl.h"
#include "module/HxObjKitClasses.h"

#include "br/HxBrBrep.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

using namespace ObjKit;

namespace {
HxSmartPtr<HxStreamBuf> streamOf(const std::uint8_t* data, std::size_t size)
{
  HxSmartPtr<HxStreamBuf> pStream = HxObjFiles::newMemoryStream();
  pStream->putBytes(data, static_cast<std::uint32_t>(size));
  pStream->rewind();
  return pStream;
}

// Runs the call; an index that names nothing is an answer too.
template <class Call>
void tolerateBadIndices(Call call)
{
  try {
    call();
  } catch (const std::out_of_range&) {
  } catch (const HxError& e) {
    if (e.code() != kInvalidIndex)
      throw;
  }
}

void readDocument(HxObjDbImpl& db)
{
  for (const HxSmartPtr<HxObjGroupImpl>& pGroup : std::vector<HxSmartPtr<HxObjGroupImpl>>(db.m_groups)) {
    const HxSmartPtr<HxObjGroup> group(pGroup.get());
    HxArray<HxGePoint3d> vertices;
    HxArray<HxGePoint2d> texCoords;
    HxArray<HxGeVector3d> normals;
    HxArray<unsigned> faces;
    HxArray<HxSmartPtr<HxMtl>> materials;
    tolerateBadIndices([&] { db.getGroupShell(group, vertices, texCoords, normals, faces, materials); });
    tolerateBadIndices([&] { db.calculateVertexNormals(group); });
    for (const HxObjGeomEntity* pEntity : pGroup->m_entities)
      if (pEntity->type() == kObjSurface) {
        HxBrBrep brep;
        tolerateBadIndices([&] { db.getBrep(brep, static_cast<const HxObjSurface*>(pEntity)); });
      }
  }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static const bool registered = (registerObjKitClasses(), true);
  (void)registered;
  if (size > (1u << 20))
    return 0;
  HxSmartPtr<HxObjImportImpl> pImporter = HxObjImportImpl::createObject();
  tolerateBadIndices([&] { pImporter->importFile(streamOf(data, size), nullptr); });
  HxSmartPtr<HxObjDbImpl> pDb(pImporter->getObjDb());
  readDocument(*pDb);
  HxSmartPtr<HxObjExportImpl> pWriter = HxObjExportImpl::createObject();
  pWriter->setObjDb(HxSmartPtr<HxObjDb>(pDb.get()));
  pWriter->exportFile(HxObjFiles::newMemoryStream(), HxString());
  HxSmartPtr<HxMtlImportImpl> pMtl = HxMtlImportImpl::createObject();
  pMtl->importFile(streamOf(data, size));
  return 0;
}
