#pragma once

#include "ge/HxGeExtents3d.h"
#include "gi/HxGiShellDataStorage.h"
#include "kit/HxVector.h"

namespace SX_PDF_2D_EXPORT {

// A piece of a shell, or a group of pieces: its part of the face list (indices into the
// source shell's vertices, which the pieces share), the edge and face attributes of those
// faces, and the extents of their outer loops. A shell too large for one picture is cut
// into such pieces, and pieces that overlap are merged.
class Shell
{
public:
  Shell() : m_faces(16) {}
  // A copy has a face list of its own, as roomy as the source's, and shares the attribute
  // arrays until one of the two grows.
  Shell(const Shell& other);
  // The assigned face list is exactly as long as the source's and keeps its own growth.
  Shell& operator=(const Shell& other);

  // Appends the attributes of one edge or face of the source shell, those the source has.
  void addEdgeData(const HxGiEdgeData& edgeData, int index) { m_edgeData.append(edgeData, index); }
  void addFaceData(const HxGiFaceData& faceData, int index) { m_faceData.append(faceData, index); }
  // Appends every attribute of another piece.
  void addEdgeData(const HxGiEdgeDataStorage& edgeData) { m_edgeData.append(edgeData); }
  void addFaceData(const HxGiFaceDataStorage& faceData) { m_faceData.append(faceData); }
  // Merges another piece: its faces follow these, with their attributes in the same order,
  // so face k of the merged list still finds its attributes at position k.
  void addShell(const Shell& other);

  // Grows to three times its length when full.
  HxVector<int> m_faces;
  HxGiEdgeDataStorage m_edgeData;
  HxGiFaceDataStorage m_faceData;
  HxGeExtents3d m_extents;
};

} // namespace SX_PDF_2D_EXPORT
