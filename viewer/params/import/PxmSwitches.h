#pragma once

#include "lumiste/params/HxSkBaseImportParams.h"

#include <QCheckBox>

// In PXM mode the importer builds the PXM tree and may collect native properties into
// it (the format's cache-properties bit); outside it both are off.
inline void loadPxmSwitches(HxSkBaseImportParams& params, bool pxm, bool collectBit, QCheckBox* box)
{
  params.setNeedPXMTree(pxm);
  const bool collect = pxm && collectBit;
  if (params.getNeedCollectPropertiesInPXM() != collect)
    params.setNeedCollectPropertiesInPXM(collect);
  if (box)
    box->setChecked(collect);
}

// Ok in PXM mode: the box goes into the object; answers whether it differed.
inline bool applyPxmCollect(HxSkBaseImportParams& params, QCheckBox* box)
{
  if (!box || box->isChecked() == params.getNeedCollectPropertiesInPXM())
    return false;
  params.setNeedCollectPropertiesInPXM(box->isChecked());
  return true;
}
