/*
 * Destruction takes entries in the order added, each counted out before its reset.
 */
#include "writer/HxSrVisWrReleaseBranch.h"

#include "writer/HxSrVisWrPackageEntryManager.h"

HxSrVisWrReleaseBranch::~HxSrVisWrReleaseBranch()
{
  for (HxSrVisWrPackageEntry* e : m_released) {
    m_entries.forgetDataSet(*e);
    e->resetArrays(m_memory);
  }
}
