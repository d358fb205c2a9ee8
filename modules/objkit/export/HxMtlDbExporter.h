#pragma once

#include "export/StubVectorizeView.h"
#include "material/HxMtlDbImpl.h"

namespace ObjKit {

// The material library of an export view: drawing materials become MTL materials, and
// the library is written beside the OBJ file at the end of every vectorization.
class HxMtlDbExporter : public StubVectorizeView
{
public:
  void beginViewVectorization() override;
  void endViewVectorization() override;
  // Makes the material the current one of the library.
  virtual void declareNewMaterial(const HxSmartPtr<HxMtlImpl>& pMaterial);
  HxSmartPtr<HxGiMaterialItem> fillMaterialCache(HxSmartPtr<HxGiMaterialItem> prevCache, HxDbStub* pMaterialId,
                                                 const HxGiMaterialTraitsData& materialData) override;

  bool putMaterialColor(HxMtlImpl& material, HxMtlTokens token, const HxGiMaterialColor* pColor);
  bool putMaterialMap(HxMtlImpl& material, HxMtlTokens token, const HxGiMaterialMap* pMap);
  HxMtlDbImpl* mtlDb() const { return m_pMtlDb.get(); }
  // Lets the views of one export keep one library, which each of them writes whole.
  void shareMtlDb(const HxSmartPtr<HxMtlDbImpl>& pMtlDb) { m_pMtlDb = pMtlDb; }

protected:
  // "Material_" and the number in three digits or more, then, when a base name is given, "_"
  // and the base name: formatted into one string of the process, valid until the next call.
  static const HxString& materialName(unsigned number, const HxString* pBaseName = nullptr);
  // Writes the library to the MTL path of the export, textures prepared first.
  void writeMaterialLibrary();
  // Prepares the textures the library names for the MTL file at mtlPath.
  void updateTextures(const HxString& mtlPath);

  HxSmartPtr<HxMtlDbImpl> m_pMtlDb;
};

} // namespace ObjKit
