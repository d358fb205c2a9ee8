#pragma once

#include "gi/HxGiMapperItem.h"
#include "gi/HxGiMaterialTraitsData.h"
#include "gs/HxGsBaseVectorizer.h"
#include "gs/HxGsViewImpl.h"

#include <map>
#include <memory>

// A cached material of a vectorization: the view keeps whatever fillMaterialCache answers
// for an id and hands it back the next time it meets that id.
class HxGiMaterialItem : public HxRxObject
{};

// A view that is its own and only vectorizer and that hands every material it meets to
// fillMaterialCache, each time the current material changes to it.
class HxGsBaseMaterialView : public HxGsViewImpl, public HxGsBaseVectorizer
{
public:
  explicit HxGsBaseMaterialView(unsigned materialFlags = 3) : m_materialFlags(materialFlags) {}

  int numVectorizers() const override { return 1; }
  HxGsBaseVectorizer* getVectorizer(int index) override { return index == 0 ? this : nullptr; }

  void beginViewVectorization() override;
  void onTraitsModified() override;
  // The material of the geometry being drawn.
  HxDbStub* currentMaterialId() const { return material(); }
  // The mapper of the current material's textures: null for a material without a texture
  // file. With create it is made from the material's traits on the first request; without,
  // only one made before answers.
  HxGiMapperItem* currentMapper(bool create);
  void resetConstructorFlags(unsigned flags) { m_materialFlags = flags; }
  unsigned materialFlags() const { return m_materialFlags; }

  // Turns a drawing material into whatever the view caches for it.
  virtual HxSmartPtr<HxGiMaterialItem> fillMaterialCache(HxSmartPtr<HxGiMaterialItem> prevCache, HxDbStub* pMaterialId,
                                                         const HxGiMaterialTraitsData& materialData);

private:
  unsigned m_materialFlags;
  HxDbStub* m_pProcessedMaterial = nullptr;
  std::map<HxDbStub*, HxSmartPtr<HxGiMaterialItem>> m_materialCache; // for the view's life
  std::map<HxDbStub*, HxGiMaterialTraitsData> m_materialData;        // as the context gave them
  std::map<HxDbStub*, std::unique_ptr<HxGiMapperItem>> m_mappers;    // null for no texture file
};
