#pragma once

#include "objtoolkit/HxObjExportOptions.h"
#include "db/HxDbBaseHostAppServices.h"
#include "gi/HxGiGeometrySimplifier.h"
#include "gs/HxGsBaseMaterialView.h"

namespace ObjKit {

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
};

} // namespace ObjKit
