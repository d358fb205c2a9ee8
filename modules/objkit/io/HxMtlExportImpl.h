#pragma once

#include "material/HxMtlDbImpl.h"
#include "objtoolkit/HxMtlExport.h"

#include "db/HxDbBaseHostAppServices.h"

#include <string>
#include <vector>

namespace ObjKit {

class HxObjTextWriter;

// Writes a material database as an MTL library and prepares the texture files it names.
class HxMtlExportImpl : public HxMtlExport
{
  HX_DECLARE_MEMBERS(HxMtlExportImpl);

  void setMtlDb(HxSmartPtr<HxMtlDb> pDb) override;
  HxSmartPtr<HxMtlDb> getMtlDb() const override { return HxSmartPtr<HxMtlDb>(m_pMtlDb.get()); }
  HxResult exportFile(const HxString& path, const HxString& header) override;
  HxResult exportFile(const HxSmartPtr<HxStreamBuf>& stream, const HxString& header) override;

  HxString getFileName() const { return m_fileName; }
  // A file that texture copies must never overwrite (the export's own OBJ and MTL files).
  void protectPath(const HxString& path) { m_protectedPaths.push_back(path); }
  // Copies every texture into folder (copy true) or names it by its full path (copy false).
  void updateTexturesPaths(HxRxObject* pDb, HxDbBaseHostAppServices* pHostApp, const HxString& folder, bool copy);
  bool exportTextureFile(HxRxObject* pDb, HxDbBaseHostAppServices* pHostApp, HxVariant& fileName, bool copy);

private:
  void exportMaterial(HxObjTextWriter& out, const HxMtlImpl& material);
  void exportFilter(HxObjTextWriter& out, HxMtlTokens token, const HxMtlImpl::HxMtlFilter& filter);
  void exportOptions(HxObjTextWriter& out, unsigned token, const HxMtlOptionsImpl& options);
  enum CopyResult
  {
    kCopied,
    kInPlace,
    kProtected,
    kNotCopied
  };
  CopyResult copyTexture(const HxString& source, const HxString& target) const;

  HxSmartPtr<HxMtlDbImpl> m_pMtlDb;
  HxString m_fullPath;
  HxString m_folder;
  HxString m_fileName;
  HxSmartPtr<HxStreamBuf> m_pStream;
  std::vector<HxString> m_protectedPaths;
};

} // namespace ObjKit
