// Destructors of the entities that own further objects.
#include "document/brep/HxObjBrFile.h"
#include "objtoolkit/HxObjEntities.h"

namespace ObjKit {

HxObjLoop::~HxObjLoop()
{
  for (unsigned i = 0; i < m_curves.size(); ++i)
    delete m_curves[i];
}

HxObjSurface::~HxObjSurface()
{
  for (unsigned i = 0; i < m_loops.size(); ++i)
    delete m_loops[i];
  delete m_pBrFile;
}

} // namespace ObjKit
