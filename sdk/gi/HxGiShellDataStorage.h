#pragma once

#include "gi/HxCmEntityColor.h"
#include "gi/HxGiPrimitiveData.h"

#include <cstdint>
#include <vector>

// Edge attributes kept in arrays of their own, presented as edge data: an attribute is
// present while its array holds elements. Used where a shell is cut into pieces whose
// attributes must outlive the source shell's.
class HxGiEdgeDataStorage : public HxGiEdgeData
{
public:
  HxGiEdgeDataStorage() = default;
  HxGiEdgeDataStorage(const HxGiEdgeDataStorage& other) { *this = other; }
  HxGiEdgeDataStorage& operator=(const HxGiEdgeDataStorage& other);

  // Appends edge `index` of the source's attributes, each that the source has.
  void append(const HxGiEdgeData& source, int index);
  // Appends every element of the other storage's arrays.
  void append(const HxGiEdgeDataStorage& other);

  std::vector<std::uint16_t> m_colors;
  std::vector<HxCmEntityColor> m_trueColors;
  std::vector<HxDbStub*> m_layers;
  std::vector<HxDbStub*> m_linetypes;
  std::vector<std::int64_t> m_selectionMarkers;
  std::vector<std::uint8_t> m_visibilities;

private:
  // Points the presented attributes at the arrays.
  void present();
};

// Face attributes kept the same way.
class HxGiFaceDataStorage : public HxGiFaceData
{
public:
  HxGiFaceDataStorage() = default;
  HxGiFaceDataStorage(const HxGiFaceDataStorage& other) { *this = other; }
  HxGiFaceDataStorage& operator=(const HxGiFaceDataStorage& other);

  void append(const HxGiFaceData& source, int index);
  void append(const HxGiFaceDataStorage& other);

  std::vector<std::uint16_t> m_colors;
  std::vector<HxCmEntityColor> m_trueColors;
  std::vector<HxDbStub*> m_layers;
  std::vector<std::int64_t> m_selectionMarkers;
  std::vector<HxGeVector3d> m_normals;
  std::vector<std::uint8_t> m_visibilities;
  std::vector<HxDbStub*> m_materials;
  std::vector<HxGiMapper> m_mappers;
  std::vector<HxCmTransparency> m_transparencies;

private:
  void present();
};
