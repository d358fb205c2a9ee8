/*
 * Turns the simplifier's callbacks for polylines, curves, shells and raster images into the put
 * calls that derived exporters implement. Each callback opens a new group before its put call, so
 * the geometry lands in a group of its own. Shells and images also settle their material and
 * texture coordinates on the way, through the material database shared with the base class. Images
 * without a source file are saved as JPEG textures, and their names are remembered per image.
 */
#include "export/HxObjVectorizer.h"
#include "io/HxObjFiles.h"
#include "io/HxObjPaths.h"

#include "gi/HxGiRasterImage.h"
#include "kit/HxRxDynamicLinker.h"
#include "rasterkit/HxRxRasterKit.h"

#include <cstdio>
#include <vector>

namespace ObjKit {
namespace {
// The length of the list's leading whole faces: a count that runs past the list's end
// ends it, so that the writers never step outside it.
int wholeFacesSize(int faceListSize, const int* faceList)
{
  // Comparing with the room left avoids adding an unchecked count to pos. For {3,0,1,2,4,0,1} the
  // first face fits and moves pos to 4; the next asks for 4 indices where 2 remain, so the result
  // is 4. Counts must not be negative here, which shellProc ensures.
  int pos = 0;
  while (pos < faceListSize && faceList[pos] <= faceListSize - pos - 1)
    pos += faceList[pos] + 1;
  return pos;
}
} // namespace

void HxObjVectorizer::beginViewVectorization()
{
  HxMtlDbExporter::beginViewVectorization();
  // Numbering restarts with each view, so the first group it names is Object_1.
  m_nGroups = 0;
}

// The result refers to one static string that the next call overwrites, so a caller that keeps the
// name must copy it.
const HxString& HxObjVectorizer::groupName(int number)
{
  static HxString sGroupName;
  sGroupName = HxString(L"Object_") + HxString(std::to_string(number).c_str());
  return sGroupName;
}

void HxObjVectorizer::declareNewGroup()
{
  declareNewGroup(groupName(++m_nGroups));
}

void HxObjVectorizer::polylineOut(int count, const HxGePoint3d* points)
{
  declareNewGroup();
  // A negative count becomes 0, as the cast alone would turn it into a huge unsigned number.
  putPolyline(count > 0 ? static_cast<unsigned>(count) : 0, points);
}

void HxObjVectorizer::nurbsProc(const HxGeNurbCurve3d& curve)
{
  declareNewGroup();
  putNurbsCurve3d(curve);
}

// Finds the material of an id, or null for a null id. An id not yet in the map is set on the
// entity traits and the traits handler is run, which gives the base class the chance to register
// it; then the map is asked again. The traits keep the new id afterwards.
HxSmartPtr<HxMtlImpl> HxObjVectorizer::materialOfId(HxDbStub* pMaterialId)
{
  if (!pMaterialId)
    return HxSmartPtr<HxMtlImpl>();
  HxSmartPtr<HxMtl> pFound = m_pMtlDb->materialMapFind(pMaterialId);
  if (pFound.isNull()) {
    subEntityTraits().setMaterial(pMaterialId);
    onTraitsModified();
    pFound = m_pMtlDb->materialMapFind(pMaterialId);
  }
  return pFound.isNull() ? HxSmartPtr<HxMtlImpl>() : HxSmartPtr<HxMtlImpl>(pFound);
}

// The shell's own mapping coordinates, as (s, -t); else those the current material's mapper
// gives its texture; else none.
HxArray<HxGePoint2d> HxObjVectorizer::textureCoords(int numVertices, const HxGePoint3d* vertices, int faceListSize,
                                                    const int* faceList, const HxGiFaceData* pFaceData,
                                                    const HxGiVertexData* pVertexData)
{
  HxArray<HxGePoint2d> texCoords;
  if (pVertexData && pVertexData->mappingCoords()) {
    texCoords.reserve(numVertices);
    for (int i = 0; i < numVertices; ++i)
      texCoords.push_back(HxGePoint2d(pVertexData->mappingCoords()[i].x, -pVertexData->mappingCoords()[i].y));
    return texCoords;
  }
  const HxGiMapperItem* pMapper = currentMapper(true);
  const HxGiMapperItemEntry* pEntry = pMapper ? pMapper->diffuseEntry() : nullptr;
  // The empty list tells putShell to write no texture coordinates.
  if (!pEntry)
    return texCoords;
  texCoords.resize(static_cast<unsigned>(numVertices) + 1);
  pEntry->mapCoords(numVertices, vertices, texCoords.asArrayPtr(), faceListSize, faceList, 2, nullptr,
                    pFaceData ? pFaceData->normals() : nullptr, pVertexData ? pVertexData->normals() : nullptr,
                    pVertexData ? pVertexData->orientationFlag() : 0);
  return texCoords;
}

void HxObjVectorizer::shellProc(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                                const HxGiEdgeData* pEdgeData, const HxGiFaceData* pFaceData,
                                const HxGiVertexData* pVertexData)
{
  if (numVertices <= 0 || !vertices || (faceListSize > 0 && !faceList))
    return;
  // The put functions step through the list by adding each count, so a count of -4 would move them
  // backwards by 3. A negative number anywhere therefore sends the whole shell to the base
  // simplifier.
  for (int i = 0; i < faceListSize; ++i)
    if (faceList[i] < 0) {
      HxGiGeometrySimplifier::shellProc(numVertices, vertices, faceListSize, faceList, pEdgeData, pFaceData,
                                        pVertexData);
      return;
    }
  faceListSize = wholeFacesSize(faceListSize, faceList);
  HxSmartPtr<HxMtlImpl> pMaterial;
  // The material stays null when the id is not in the map; nothing is registered at this point.
  if (HxDbStub* pId = currentMaterialId()) {
    HxSmartPtr<HxMtl> pFound = m_pMtlDb->materialMapFind(pId);
    if (!pFound.isNull())
      pMaterial = HxSmartPtr<HxMtlImpl>(pFound);
  }
  HxArray<HxGePoint2d> texCoords;
  const bool perFaceMaterials = pFaceData && pFaceData->materials();
  // Texture coordinates serve no purpose without a material, so they are worked out just when the
  // shell or its faces have one.
  if (!pMaterial.isNull() || perFaceMaterials)
    texCoords = textureCoords(numVertices, vertices, faceListSize, faceList, pFaceData, pVertexData);
  const HxGeVector3d* pNormals = pVertexData ? pVertexData->normals() : nullptr;
  // A first normal of zero length is taken to mean that the array holds no usable normals.
  if (pNormals && pNormals[0].length() == 0.0)
    pNormals = nullptr;
  declareNewGroup();
  putShell(numVertices, vertices, faceListSize, faceList, pEdgeData, pFaceData, pVertexData, pMaterial, &texCoords,
           pNormals);
}

void HxObjVectorizer::rasterImageProc(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                                      const HxGiRasterImage* pImage, const HxGePoint2d* boundary, unsigned numBoundary,
                                      bool, double, double, double)
{
  if (!pImage || pImage->pixelWidth() == 0 || pImage->pixelHeight() == 0)
    return;
  declareNewGroup();
  // Has to come before putFace, which uses the current material.
  putRasterMaterial(pImage);
  const double width = pImage->pixelWidth();
  const double height = pImage->pixelHeight();
  std::vector<HxGePoint2d> corners;
  if (boundary && numBoundary > 0)
    corners.assign(boundary, boundary + numBoundary);
  else
    corners = {HxGePoint2d(-0.5, -0.5), HxGePoint2d(width - 0.5, height - 0.5)};
  // Two points are opposite corners of a rectangle and are expanded to four, starting at a and
  // going by way of (a.x, b.y).
  if (corners.size() == 2) {
    const HxGePoint2d a = corners[0];
    const HxGePoint2d b = corners[1];
    corners = {a, HxGePoint2d(a.x, b.y), b, HxGePoint2d(b.x, a.y)};
  }
  // Rows count downwards from the top row in pixel space, upwards along v in the drawing.
  HxArray<HxGePoint3d> points;
  // Pixel centres lie on whole numbers, hence the half-pixel shifts. For an image 4 wide and 2
  // high, the corner (-0.5, -0.5) maps to origin + 2v, the top left, and (3.5, 1.5) to origin +
  // 4u, the bottom right.
  for (const HxGePoint2d& c : corners)
    points.push_back(origin + u * (c.x + 0.5) + v * (height - 0.5 - c.y));
  HxArray<HxGePoint2d> texCoords;
  // The order matches the expanded rectangle: top left, bottom left, bottom right, top right.
  for (const HxGePoint2d& t : {HxGePoint2d(0, 1), HxGePoint2d(0, 0), HxGePoint2d(1, 0), HxGePoint2d(1, 1)})
    texCoords.push_back(t);
  putFace(points, texCoords);
}

// Makes the image's material current or adds one. An image without a source file is written out
// once, as texture3.jpg if there are 3 materials, and its name is stored under the image's
// address. Later uses take the stored name and search the materials for that path, so the same
// texture does not get a second material.
void HxObjVectorizer::putRasterMaterial(const HxGiRasterImage* pImage)
{
  if (!pImage)
    return;
  HxString name = pImage->sourceFileName();
  if (name.isEmpty()) {
    const auto known = m_imageTextures.find(pImage);
    if (known == m_imageTextures.end()) {
      char bare[32];
      std::snprintf(bare, sizeof(bare), "texture%u.jpg", m_pMtlDb->getMaterialsCount());
      name = writeTexture(pImage, HxString(bare));
      m_imageTextures[pImage] = name;
      putMaterial(name);
      return;
    }
    name = known->second;
  }
  for (const auto& entry : m_pMtlDb->materials())
    if (!entry.second.isNull() && entry.second->getPath() == name) {
      m_pMtlDb->setCurrentMaterial(entry.second);
      return;
    }
  putMaterial(name);
}

void HxObjVectorizer::putMaterial(const HxString& texturePath)
{
  HxString base = texturePath;
  // Both kinds of slash are unified before the file name is cut off, and dots give way to
  // underscores: img\wall.jpg contributes wall_jpg to the material name.
  base.replace(L'\\', L'/');
  base = HxObjPaths::fileNameOf(base);
  base.replace(L'.', L'_');
  HxSmartPtr<HxMtlImpl> pMaterial =
      m_pMtlDb->addMaterial(materialName(m_pMtlDb->getMaterialsCount() + 1, &base), texturePath);
  const unsigned form = kFormRgb;
  const double zero = 0.0;
  pMaterial->setValue(kKd, kValForm, &form);
  for (HxMtlVal part : {kValX, kValY, kValZ})
    pMaterial->setValue(kKd, part, &zero);
  HxSmartPtr<HxMtlOptionsImpl> pOptions = HxMtlOptionsImpl::createObject();
  pOptions->setOption(kOptFileName, texturePath);
  pMaterial->setOptions(kMapKd, pOptions.get());
}

// The texture goes beside the OBJ file, never into the working folder. Without an OBJ
// path, or without the raster services, no file is written and the name stays bare.
HxString HxObjVectorizer::writeTexture(const HxGiRasterImage* pImage, const HxString& name)
{
  if (m_fileName.isEmpty())
    return name;
  // The picture is encoded in memory first, so a failed conversion leaves no file behind. If the
  // file cannot be created or filled, the bare name is returned and the material is still made.
  HxSmartPtr<HxStreamBuf> pMemory = HxObjFiles::newMemoryStream();
  if (!encodeJpeg(pImage, pMemory.get()))
    return name;
  const HxString path = HxObjPaths::join(HxObjPaths::folderOf(m_fileName), name);
  HxSmartPtr<HxStreamBuf> pFile = HxObjFiles::createForWriting(path);
  if (pFile.isNull() || !HxObjFiles::copyAll(pMemory.get(), pFile.get()))
    return name;
  return path;
}

// The raster services are loaded for the conversion and given back right after it.
bool HxObjVectorizer::encodeJpeg(const HxGiRasterImage* pImage, HxStreamBuf* pStream)
{
  HxRxDynamicLinker* pLinker = hxrxDynamicLinker();
  HxRxModulePtr pModule = pLinker->loadModule(L"RxRasterKit", true);
  if (pModule.isNull())
    return false;
  const bool written =
      static_cast<HxRxRasterKit*>(pModule.get())->convertRasterImage(pImage, HxRxRasterKit::kJpeg, pStream);
  // The pointer lets go of the module before the unload, and the result has been stored by then.
  pModule.release();
  pLinker->unloadModule(L"RxRasterKit");
  return written;
}

} // namespace ObjKit
