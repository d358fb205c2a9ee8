/*
 * Diverts a vectorizer output into this object for as long as it lives. The constructor saves the
 * output's destination and takes its place, shellProc turns the first usable shell into a record
 * with all depth removed, and the destructor puts the saved destination back.
 */
#include "export/ShellGeometry.h"

#include "export/PDF2dExportViewRecords.h"

#include <vector>

namespace SX_PDF_2D_EXPORT {

ShellGeometry::ShellGeometry(HxGsBaseVectorizer::Output& sourceOutput)
    : m_pMetafilerInput(sourceOutput.destGeometry()), m_pSourceOutput(&sourceOutput)
{
  sourceOutput.setDestGeometry(*this);
}

ShellGeometry::~ShellGeometry()
{
  if (m_pMetafilerInput)
    m_pSourceOutput->setDestGeometry(*m_pMetafilerInput);
}

void ShellGeometry::shellProc(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                              const HxGiEdgeData* pEdgeData, const HxGiFaceData* pFaceData,
                              const HxGiVertexData* pVertexData)
{
  // An empty or null shell returns before a record exists, so a later valid one can still become
  // it.
  if (m_pRecord || numVertices <= 0 || !vertices || !faceList || faceListSize <= 0)
    return;
  // The picture is of the shell's outline on the page: its depth plays no part.
  std::vector<HxGePoint3d> flat(vertices, vertices + numVertices);
  for (HxGePoint3d& p : flat)
    p.z = 0.0;
  m_pRecord = std::make_unique<RecHatchAsBitmap>(numVertices, flat.data(), faceListSize, faceList, pEdgeData, pFaceData,
                                                 pVertexData);
}

} // namespace SX_PDF_2D_EXPORT
