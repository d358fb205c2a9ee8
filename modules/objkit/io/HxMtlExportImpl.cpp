#include "io/HxMtlExportImpl.h"
#include "io/HxObjFiles.h"
#include "io/HxObjPaths.h"
#include "io/HxObjTextWriter.h"
#include "module/HxObjKitResults.h"

#include "db/HxDbBaseHostAppServices.h"

namespace ObjKit {
namespace {
const char* mapKeyword(unsigned token)
{
  static const char* const kKeywords[] = {"map_Ka", "map_Kd", "map_Ks", "map_d", "map_Ns",
                                          "decal",  "disp",   "bump",   "refl"};
  return token >= kMapKa && token <= kRefl ? kKeywords[token - kMapKa] : nullptr;
}
} // namespace

void HxMtlExportImpl::setMtlDb(HxSmartPtr<HxMtlDb> pDb)
{
  m_pMtlDb = pDb.isNull() ? HxSmartPtr<HxMtlDbImpl>() : HxSmartPtr<HxMtlDbImpl>(pDb);
}

HxResult HxMtlExportImpl::exportFile(const HxSmartPtr<HxStreamBuf>& stream, const HxString& header)
{
  if (stream.isNull())
    return kNullPtr;
  if (m_pMtlDb.isNull() || m_pMtlDb->getMaterialsCount() == 0)
    return kNothingToWrite;
  m_pStream = stream;
  try {
    HxObjTextWriter out(m_pStream.get());
    out << "# " << header << "\r\n\r\n";
    for (const auto& entry : m_pMtlDb->materials())
      if (!entry.second.isNull())
        exportMaterial(out, *entry.second);
  } catch (...) {
    m_pStream.release();
    return kWriteFailed;
  }
  m_pStream.release();
  return kOk;
}

HxResult HxMtlExportImpl::exportFile(const HxString& path, const HxString& header)
{
  if (path.isEmpty())
    return kNoFileName;
  if (m_pMtlDb.isNull() || m_pMtlDb->getMaterialsCount() == 0)
    return kNothingToWrite;
  const HxObjFiles::SplitPath parts = HxObjFiles::split(path);
  m_fullPath = parts.full;
  m_folder = parts.folder;
  m_fileName = parts.fileName;
  if (m_fileName.isEmpty())
    return kNoFileName;
  // The library is built in memory first so that the file is created only when it is complete.
  HxSmartPtr<HxStreamBuf> pMemory = HxObjFiles::newMemoryStream();
  const HxResult result = exportFile(pMemory, header);
  if (result != kOk)
    return result;
  if (pMemory->length() == 0)
    return kOk;
  HxSmartPtr<HxStreamBuf> pFile = HxObjFiles::createForWriting(m_fullPath);
  if (pFile.isNull())
    return kFileAccessError;
  return HxObjFiles::copyAll(pMemory.get(), pFile.get()) ? kOk : kWriteFailed;
}

void HxMtlExportImpl::exportMaterial(HxObjTextWriter& out, const HxMtlImpl& material)
{
  out << "newmtl " << material.getName() << "\r\n\r\n";
  if (material.hasOpacity())
    out << "d " << material.getOpacity() << "\r\n";
  if (material.hasNs())
    out << "Ns " << material.getNs() << "\r\n";
  if (material.hasNi())
    out << "Ni " << material.getNi() << "\r\n";
  if (material.hasSharpness())
    out << "sharpness " << static_cast<int>(material.getSharpness()) << "\r\n";
  if (material.hasAntiAliasing())
    out << "map_aat " << (material.getAntiAliasing() ? "on" : "off") << "\r\n";
  if (material.hasIllumination())
    out << "illum " << static_cast<int>(material.getIllumination()) << "\r\n";
  for (HxMtlTokens token : {kKa, kKd, kKs, kTf})
    exportFilter(out, token, material.filter(token));
  for (const auto& entry : material.maps())
    if (!entry.second.isNull())
      exportOptions(out, entry.first, *entry.second);
  out << "\r\n";
}

void HxMtlExportImpl::exportFilter(HxObjTextWriter& out, HxMtlTokens token, const HxMtlImpl::HxMtlFilter& filter)
{
  static const char* const kLabels[] = {"Ka", "Kd", "Ks", "Tf"};
  if (filter.form == kFormNone)
    return;
  out << kLabels[token - kKa];
  if (filter.form == kFormRgb)
    out << " " << filter.x << " " << filter.y << " " << filter.z << "\r\n";
  else if (filter.form == kFormSpectral)
    out << " spectral " << filter.file << " " << filter.factor << "\r\n";
  else
    out << " xyz " << filter.x << " " << filter.y << " " << filter.z << "\r\n";
}

void HxMtlExportImpl::exportOptions(HxObjTextWriter& out, unsigned token, const HxMtlOptionsImpl& options)
{
  const char* keyword = mapKeyword(token);
  if (!keyword || options.isEmpty())
    return;
  out << keyword;
  const HxVariant file = options.getOption(kOptFileName);
  if (!file.isEmpty())
    out << " " << file.asString();
  out << "\r\n";
}

void HxMtlExportImpl::updateTexturesPaths(HxRxObject* pDb, HxDbBaseHostAppServices* pHostApp, const HxString& folder,
                                          bool copy)
{
  m_folder = folder;
  if (m_pMtlDb.isNull())
    return;
  for (const auto& entry : m_pMtlDb->materials()) {
    if (entry.second.isNull())
      continue;
    for (const auto& map : entry.second->maps()) {
      HxVariant file = map.second->getOption(kOptFileName);
      if (file.isEmpty())
        continue;
      if (exportTextureFile(pDb, pHostApp, file, copy))
        map.second->setOption(kOptFileName, file.asString());
    }
  }
}

bool HxMtlExportImpl::exportTextureFile(HxRxObject* pDb, HxDbBaseHostAppServices* pHostApp, HxVariant& fileName,
                                        bool copy)
{
  if (!pHostApp)
    return false;
  HxString found = pHostApp->findFile(fileName.asString(), pDb, HxDbBaseHostAppServices::kTextureMapFile);
  if (found.isEmpty())
    return false;
  found.replace(L'\\', L'/');
  if (!HxObjFiles::isReadable(found))
    return true;
  if (!copy) {
    fileName = HxVariant(found);
    return true;
  }
  const HxString baseName = HxObjPaths::fileNameOf(found);
  switch (copyTexture(found, HxObjPaths::join(m_folder, baseName))) {
  case kCopied:
  case kInPlace: fileName = HxVariant(baseName); break;
  case kProtected:
    // The copy would replace a file of the export: the library names the original instead.
    fileName = HxVariant(found);
    break;
  case kNotCopied: break;
  }
  return true;
}

// Only regular files are copied, never onto themselves and never onto the export's own files.
HxMtlExportImpl::CopyResult HxMtlExportImpl::copyTexture(const HxString& source, const HxString& target) const
{
  if (!HxObjFiles::isRegularFile(source))
    return kNotCopied;
  if (HxObjFiles::isSameFile(source, target))
    return kInPlace;
  for (const HxString& path : m_protectedPaths)
    if (path == target || HxObjFiles::isSameFile(path, target))
      return kProtected;
  HxSmartPtr<HxStreamBuf> pIn = HxObjFiles::openForReading(source);
  if (pIn.isNull())
    return kNotCopied;
  HxSmartPtr<HxStreamBuf> pOut = HxObjFiles::createForWriting(target);
  return !pOut.isNull() && HxObjFiles::copyAll(pIn.get(), pOut.get()) ? kCopied : kNotCopied;
}

} // namespace ObjKit
