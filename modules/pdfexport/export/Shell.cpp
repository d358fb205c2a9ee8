#include "export/Shell.h"

namespace SX_PDF_2D_EXPORT {

void Shell::addShell(const Shell& other)
{
  m_faces.insert(m_faces.end(), other.m_faces.begin(), other.m_faces.end());
  addEdgeData(other.m_edgeData);
  addFaceData(other.m_faceData);
  // Empty extents take the other's as they are (empty ones too); valid ones widen.
  if (m_extents.isValidExtents())
    m_extents.addExt(other.m_extents);
  else
    m_extents = other.m_extents;
}

} // namespace SX_PDF_2D_EXPORT
