/*
 * Copies and merges shell pieces, handling the face list's capacity and growth explicitly and
 * leaving attributes and extents to their own types.
 */
#include "export/Shell.h"

namespace SX_PDF_2D_EXPORT {

Shell::Shell(const Shell& other)
    : m_faces(other.m_faces.physicalLength(), other.m_faces.growLength()),
      m_edgeData(other.m_edgeData),
      m_faceData(other.m_faceData),
      m_extents(other.m_extents)
{
  m_faces.insert(m_faces.end(), other.m_faces.begin(), other.m_faces.end());
}

Shell& Shell::operator=(const Shell& other)
{
  if (this == &other)
    return *this;
  // Filled completely before it replaces m_faces, and built with this list's growth rather than
  // the source's.
  HxVector<int> faces(other.m_faces.length(), m_faces.growLength());
  faces.insert(faces.end(), other.m_faces.begin(), other.m_faces.end());
  m_faces = std::move(faces);
  m_edgeData = other.m_edgeData;
  m_faceData = other.m_faceData;
  m_extents = other.m_extents;
  return *this;
}

void Shell::addShell(const Shell& other)
{
  // The indices go in without an offset because both pieces refer to the same source vertices.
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
