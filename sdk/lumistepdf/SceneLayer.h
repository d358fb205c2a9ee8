#pragma once

#include "dbroot/HxDbBaseLayoutPE.h"
#include "kit/HxRxClass.h"
#include "kit/HxString.h"

namespace lumistepdf {

// A layer of the scene database as the export sees it. Its visibility is the export's own
// copy, so that the export never changes the database.
class SceneLayer : public HxRxObject
{
  HX_DECLARE_MEMBERS(SceneLayer);

  HxString m_name;
  bool m_off = false;
  bool m_frozen = false;
};

// The layer extension the PDF export module asks of a SceneLayer: its name and the
// export's copy of its visibility.
class SceneLayerPE : public HxDbBaseLayerPE
{
public:
  HxString name(const HxRxObject* p) const override;
  bool isOff(const HxRxObject* p) const override;
  void setOff(HxRxObject* p, bool off) const override;
  bool isFrozen(const HxRxObject* p) const override;
  void setFrozen(HxRxObject* p, bool frozen) const override;
};

} // namespace lumistepdf
