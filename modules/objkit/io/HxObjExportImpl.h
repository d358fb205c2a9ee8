#pragma once

#include "document/HxObjDbImpl.h"
#include "objtoolkit/HxObjExport.h"

#include <map>

namespace ObjKit
{

class HxObjTextWriter;

// Writes a document as OBJ text. Pool entries are written at their first use and every
// statement names them by the number of the line written, so any document, however its
// pools are ordered or shared, reads back to the same geometry.
class HxObjExportImpl : public HxObjExport
{
  HX_DECLARE_MEMBERS(HxObjExportImpl);

  HxObjExportImpl();

  void setObjDb(HxSmartPtr<HxObjDb> pDb) override;
  HxSmartPtr<HxObjDb> getObjDb() const override { return HxSmartPtr<HxObjDb>(m_pObjDb.get()); }
  unsigned exportFile(const HxString& path, const HxString& header) override;
  unsigned exportFile(const HxSmartPtr<HxStreamBuf>& stream, const HxString& header) override;

private:
  // Line numbers of the pool entries written so far, by document index.
  typedef std::map<unsigned, unsigned> LineMap;

  void writeMaterialLibrary(HxObjTextWriter& out, const HxString& header);
  void exportGroup(HxObjTextWriter& out, HxObjGroupImpl& group);
  void writePools(HxObjTextWriter& out, const HxObjGroupImpl& group);
  void writeEntity(HxObjTextWriter& out, const HxObjGeomEntity& entity);
  void writeCorners(HxObjTextWriter& out, const char* keyword, const HxObjGeomEntity& entity);
  void changeMaterial(HxObjTextWriter& out, const HxSmartPtr<HxMtl>& pMaterial);
  void exportCurve(HxObjTextWriter& out, const HxObjCurve& curve);
  void exportSurface(HxObjTextWriter& out, const HxObjSurface& surface);
  void writeKnots(HxObjTextWriter& out, const char* keyword, const HxArray<double>& knots);
  unsigned lineOf(const LineMap& lines, unsigned index) const;

  HxSmartPtr<HxObjDbImpl> m_pObjDb;
  HxString m_path;
  HxString m_folder;
  HxString m_fileName;
  HxSmartPtr<HxStreamBuf> m_pStream;
  HxSmartPtr<HxMtl> m_pCurMaterial;
  LineMap m_writtenV;
  LineMap m_writtenVT;
  LineMap m_writtenVN;
  unsigned m_writtenCurves2d = 0;
};

} // namespace ObjKit
