#pragma once

#include "material/HxMtlImpl.h"
#include "objtoolkit/HxMtlDb.h"

#include <cwchar>
#include <map>

class HxDbStub;

namespace ObjKit
{

// Names ordered by wide-character code, case-sensitively.
struct HxMtlNameLess
{
  bool operator()(const HxString& a, const HxString& b) const { return std::wcscmp(a.c_str(), b.c_str()) < 0; }
};

typedef std::map<HxString, HxSmartPtr<HxMtlImpl>, HxMtlNameLess> HxMtlMap;

// Materials by name, the current material of a reader or exporter, and the materials
// made for drawing-database material objects.
class HxMtlDbImpl : public HxMtlDb
{
  HX_DECLARE_MEMBERS(HxMtlDbImpl);


  void setPath(const HxString& path) { m_path = path; }
  const HxString& path() const { return m_path; }
  // Creates a material, replacing one of that name, and makes it current.
  HxSmartPtr<HxMtlImpl> addMaterial(const HxString& name, const HxString& path);
  // Creates a material, replacing one of that name; the current material stays.
  HxSmartPtr<HxMtl> createMaterial(const HxString& name);
  // Moves every material of the other database here; answers how many moved.
  unsigned appendMaterials(HxMtlDbImpl* pOther);
  const HxSmartPtr<HxMtlImpl>& currentMaterial() const { return m_pCurrent; }
  void setCurrentMaterial(const HxSmartPtr<HxMtlImpl>& pMaterial) { m_pCurrent = pMaterial; }
  // The material of exactly that name, or null.
  HxSmartPtr<HxMtlImpl> findMaterial(const HxString& name) const;
  const HxMtlMap& materials() const { return m_materials; }

  void materialMapPut(const HxDbStub* pObject, const HxSmartPtr<HxMtlImpl>& pMaterial);
  HxSmartPtr<HxMtl> materialMapFind(const HxDbStub* pObject) const;
  void materialMapClear() { m_objectMaterials.clear(); }

  unsigned getMaterialsCount() const override { return static_cast<unsigned>(m_materials.size()); }
  HxSmartPtr<HxMtl> getMaterial(const HxString& name, bool create = false) override;
  HxSmartPtr<HxMtlIterator> createMtlIterator() const override;

private:
  HxString m_path;
  HxMtlMap m_materials;
  HxSmartPtr<HxMtlImpl> m_pCurrent;
  std::map<const HxDbStub*, HxSmartPtr<HxMtl>> m_objectMaterials;
};

} // namespace ObjKit
