#pragma once

#include "objtoolkit/HxObjExportOptions.h"
#include "db/HxDbBaseHostAppServices.h"
#include "gi/HxGiGeometrySimplifier.h"
#include "gs/HxGsBaseMaterialView.h"
#include "kit/HxStreamBuf.h"

#include <memory>

namespace ObjKit {

// The numbers of the vertex, texture-coordinate and normal lines written to one OBJ
// stream, shared by all views of an export so that every view's statements name the
// right lines.
struct HxObjLineCounters
{
  int m_nV = 0;
  int m_nVT = 0;
  int m_nVN = 0;
};

// The view of an OBJ export: a material view that is also its own geometry sink, with the
// context of its export.
class StubVectorizeView : public HxGsBaseMaterialView, public HxGiGeometrySimplifier
{
public:
  StubVectorizeView() : HxGsBaseMaterialView(3) { resetConstructorFlags(3); }

  void beginViewVectorization() override;

  HxObjExportOptions* m_pOptions = nullptr;
  HxRxObject* m_pDatabase = nullptr;
  HxDbBaseHostAppServices* m_pHostApp = nullptr;
  HxString m_fileName;
  // The export's OBJ output stream; null when the view writes a document instead.
  HxSmartPtr<HxStreamBuf> m_pObjStream;
  std::shared_ptr<HxObjLineCounters> m_pCounters = std::make_shared<HxObjLineCounters>();
};

} // namespace ObjKit
