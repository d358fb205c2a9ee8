#include "export/HxMtlDbExporter.h"
#include "export/ObjBuffer.h"
#include "io/HxMtlExportImpl.h"
#include "io/HxObjPaths.h"

#include <cmath>
#include <cstdio>

namespace ObjKit {

void HxMtlDbExporter::beginViewVectorization()
{
  StubVectorizeView::beginViewVectorization();
  if (m_pMtlDb.isNull())
    m_pMtlDb = HxMtlDbImpl::createObject();
}

void HxMtlDbExporter::endViewVectorization()
{
  if (!m_fileName.isEmpty())
    writeMaterialLibrary();
  StubVectorizeView::endViewVectorization();
}

void HxMtlDbExporter::updateTextures(const HxString& mtlPath)
{
  HxSmartPtr<HxMtlExportImpl> pWriter = HxMtlExportImpl::createObject();
  pWriter->setMtlDb(HxSmartPtr<HxMtlDb>(m_pMtlDb.get()));
  pWriter->protectPath(m_fileName);
  pWriter->protectPath(mtlPath);
  pWriter->updateTexturesPaths(m_pDatabase, m_pHostApp, HxObjPaths::folderOf(mtlPath),
                               m_pOptions ? m_pOptions->m_copyTextures : true);
}

// A library that cannot be written does not fail the export.
void HxMtlDbExporter::writeMaterialLibrary()
{
  const HxString mtlPath = HxObjPaths::mtlPathFor(m_fileName);
  updateTextures(mtlPath);
  HxSmartPtr<HxMtlExportImpl> pWriter = HxMtlExportImpl::createObject();
  pWriter->setMtlDb(HxSmartPtr<HxMtlDb>(m_pMtlDb.get()));
  pWriter->exportFile(mtlPath, ObjBuffer::mtlHeader(m_pOptions));
}

const HxString& HxMtlDbExporter::materialName(unsigned number, const HxString* pBaseName)
{
  static HxString strMaterialName;
  wchar_t digits[16];
  std::swprintf(digits, 16, L"%03u", number);
  strMaterialName = HxString(L"Material_") + digits;
  if (pBaseName)
    strMaterialName += HxString(L"_") + *pBaseName;
  return strMaterialName;
}

void HxMtlDbExporter::declareNewMaterial(const HxSmartPtr<HxMtlImpl>& pMaterial)
{
  m_pMtlDb->setCurrentMaterial(pMaterial);
}

HxSmartPtr<HxGiMaterialItem> HxMtlDbExporter::fillMaterialCache(HxSmartPtr<HxGiMaterialItem>, HxDbStub* pMaterialId,
                                                                const HxGiMaterialTraitsData& data)
{
  if (m_pMtlDb.isNull() || !m_pMtlDb->materialMapFind(pMaterialId).isNull())
    return HxSmartPtr<HxGiMaterialItem>();
  HxSmartPtr<HxMtlImpl> pMaterial(m_pMtlDb->createMaterial(materialName(m_pMtlDb->getMaterialsCount() + 1)));
  m_pMtlDb->materialMapPut(pMaterialId, pMaterial);
  pMaterial->setValue(kD, &data.opacity);
  if (std::fabs(data.refractionIndex - 1.0) > 1e-10)
    pMaterial->setValue(kNi, &data.refractionIndex);
  putMaterialColor(*pMaterial, kKa, &data.ambient);
  if (data.channelFlags & HxGiMaterialTraitsData::kDiffuseChannel) {
    putMaterialColor(*pMaterial, kKd, &data.diffuse);
    putMaterialMap(*pMaterial, kMapKd, &data.diffuseMap);
  }
  if (data.channelFlags & HxGiMaterialTraitsData::kSpecularChannel) {
    putMaterialColor(*pMaterial, kKs, &data.specular);
    putMaterialMap(*pMaterial, kMapKs, &data.specularMap);
  }
  if (data.channelFlags & HxGiMaterialTraitsData::kBumpChannel)
    putMaterialMap(*pMaterial, kBump, &data.bumpMap);
  if (data.channelFlags & HxGiMaterialTraitsData::kReflectionChannel)
    putMaterialMap(*pMaterial, kRefl, &data.reflectionMap);
  return HxSmartPtr<HxGiMaterialItem>();
}

bool HxMtlDbExporter::putMaterialColor(HxMtlImpl& material, HxMtlTokens token, const HxGiMaterialColor* pColor)
{
  if (!pColor || token < kKa || token > kKs)
    return false;
  const HxCmEntityColor& color = pColor->color;
  if (color.colorMethod() == HxCmEntityColor::kByLayer)
    return false;
  std::uint32_t rgb = (std::uint32_t(color.red()) << 16) | (std::uint32_t(color.green()) << 8) | color.blue();
  const HxCmEntityColor::ColorMethod method = color.colorMethod();
  if (pColor->method == HxGiMaterialColor::kOverride &&
      (method == HxCmEntityColor::kByACI || method == HxCmEntityColor::kByDgnIndex))
    rgb = HxCmEntityColor::lookUpRGB(color.colorIndex());
  const unsigned form = kFormRgb;
  const double parts[3] = {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
  material.setValue(token, kValForm, &form);
  material.setValue(token, kValX, &parts[0]);
  material.setValue(token, kValY, &parts[1]);
  material.setValue(token, kValZ, &parts[2]);
  return true;
}

bool HxMtlDbExporter::putMaterialMap(HxMtlImpl& material, HxMtlTokens token, const HxGiMaterialMap* pMap)
{
  if (!pMap || pMap->source != HxGiMaterialMap::kFile || pMap->fileName.isEmpty())
    return false;
  HxSmartPtr<HxMtlOptionsImpl> pOptions = HxMtlOptionsImpl::createObject();
  pOptions->setOption(kOptFileName, pMap->fileName);
  return material.setOptions(token, pOptions.get());
}

} // namespace ObjKit
