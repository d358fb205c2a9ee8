#pragma once

#include "gi/HxCmEntityColor.h"
#include "gi/HxGiPrimitiveData.h"

#include "kit/HxArray.h"

#include <cstdint>

// Edge attributes kept in arrays of their own, presented as edge data: an attribute is
// present while its array holds elements. Used where a shell is cut into pieces whose
// attributes must outlive the source shell's. Copies share the arrays (copy on write), so
// copying a piece costs nothing until one of the copies grows.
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

  HxArray<std::uint16_t> m_colors;
  HxArray<HxCmEntityColor> m_trueColors;
  HxArray<HxDbStub*> m_layers;
  HxArray<HxDbStub*> m_linetypes;
  HxArray<std::int64_t> m_selectionMarkers;
  HxArray<std::uint8_t> m_visibilities;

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

  HxArray<std::uint16_t> m_colors;
  HxArray<HxCmEntityColor> m_trueColors;
  HxArray<HxDbStub*> m_layers;
  HxArray<std::int64_t> m_selectionMarkers;
  HxArray<HxGeVector3d> m_normals;
  HxArray<std::uint8_t> m_visibilities;
  HxArray<HxDbStub*> m_materials;
  HxArray<HxGiMapper> m_mappers;
  HxArray<HxCmTransparency> m_transparencies;

private:
  void present();
};
