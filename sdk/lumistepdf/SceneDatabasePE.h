#pragma once

#include "kit/HxRxObject.h"

namespace lumistepdf {

// Registers, for its lifetime, what the PDF export module asks of a database: the scene
// drawing's class with its database extension (HxDbBaseDatabasePE), the layout's with its
// layout extension and the layer's with its layer extension. Extension classes that nobody
// registered yet are registered here and removed again at the end.
class SceneExportClasses
{
public:
  SceneExportClasses();
  ~SceneExportClasses();
  SceneExportClasses(const SceneExportClasses&) = delete;
  SceneExportClasses& operator=(const SceneExportClasses&) = delete;

private:
  bool m_ownDatabasePE = false, m_ownLayoutPE = false, m_ownLayerPE = false, m_ownHatchPE = false;
  HxRxObjectPtr m_pDatabasePE, m_pLayoutPE, m_pLayerPE, m_pHatchPE;
};

} // namespace lumistepdf
