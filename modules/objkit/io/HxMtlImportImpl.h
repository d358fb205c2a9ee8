#pragma once

#include "io/HxObjFileReader.h"
#include "material/HxMtlDbImpl.h"
#include "objtoolkit/HxMtlImport.h"

namespace ObjKit
{

// The statement code of an MTL keyword, compared without regard to case.
HxMtlTokens GetMtlToken(char*& keyword);
// The code of a map option (0 "-bm" to 12 "-boost"); 13 for anything else.
int GetMtlOption(const HxString& word);

// Reads MTL libraries into one material database.
class HxMtlImportImpl : public HxMtlImport, public HxObjFileReader
{
  HX_DECLARE_MEMBERS(HxMtlImportImpl);

  HxSmartPtr<HxMtlDb> getMtlDb() const override { return HxSmartPtr<HxMtlDb>(m_pMtlDb.get()); }
  HxResult importFile(const HxString& path) override;
  HxResult importFile(const HxSmartPtr<HxStreamBuf>& stream) override;
  HxMtlDbImpl* mtlDb() const { return m_pMtlDb.get(); }

private:
  void applyStatement(HxMtlTokens token, const HxString& rest);
  bool parseDissolve(const HxString& rest);
  bool parseTriade(HxMtlTokens token, const HxString& rest);
  bool parseMapOptions(HxMtlTokens token, const HxString& rest);
  void ensureDb();

  HxSmartPtr<HxMtlDbImpl> m_pMtlDb;
  HxString m_fileName;
  HxString m_folder;
  HxString m_fullPath;
};

} // namespace ObjKit
