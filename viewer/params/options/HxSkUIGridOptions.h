#pragma once

#include "ge/HxGePoint3d.h"
#include "lumiste/HxSkColorDef.h"
#include "lumiste/HxSkSmartPtr.h"

#include <cstdint>

class HxSkEntity;
class HxSkGridData;

// The background grid a view can show under the model, with its settings storage.
class HxSkUIGridOptions
{
public:
  HxSkUIGridOptions() = default;

  void writeInRegister() const;
  // Reads the stored values; m_autoAxisLength is left alone.
  void loadFromRegister();

  // Building the grid in a scene database. An empty pointer raises HxSkError.
  // Appends a grid geometry to the entity; the caller finds it again as the entity's first
  // geometry.
  void createGrid(const HxSkSmartPtr<HxSkEntity>& entity) const;
  // The entity's colour (the major lines) and automatic regeneration.
  void setupGrid(const HxSkSmartPtr<HxSkEntity>& entity) const;
  // Axes, counts, type, style, cross size, minimum cell area and the minor grid.
  void setupGrid(const HxSkSmartPtr<HxSkGridData>& grid) const;

  bool operator!=(const HxSkUIGridOptions& other) const;
  bool operator==(const HxSkUIGridOptions& other) const { return !(*this != other); }

  int16_t packFlags() const;
  void unpackFlags(int word);

  bool m_autoRegen = false;
  int32_t m_type = 0;   // 0 quadratic, 1 radial
  int32_t m_style = 0;  // 0 lines, 1 crosses
  int8_t m_crossSize = 2;
  double m_minCellArea = 0.0001;
  HxGePoint3d m_origin;
  HxGePoint3d m_firstPoint;
  HxGePoint3d m_secondPoint;
  int32_t m_firstCount = 0;
  int32_t m_secondCount = 0;
  HxSkColorDef m_majorColor{194, 194, 255};
  HxSkColorDef m_minorColor{230, 230, 255};
  bool m_minorGrid = true;
  int32_t m_minorXDiv = 2;
  int32_t m_minorYDiv = 2;
  // Axis length of the grid the view built while both axis points are at the origin;
  // set by the view only and never stored.
  double m_autoAxisLength = 0.0;
};
