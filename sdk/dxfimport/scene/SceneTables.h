#pragma once

#include "document/DxfDrawing.h"
#include "scene/ImportSettings.h"

#include "lumiste/HxSkDatabase.h"

#include <map>
#include <set>
#include <string>

namespace dxfimport {

// The scene's records of the drawing's tables, by the drawing's case-blind names: its
// layers and linetypes, and a block per block definition.
class SceneTables
{
public:
  SceneTables(HxSkDatabase& database, const DxfDrawing& drawing, const ImportSettings& settings);

  // The layer of the name, made on first use for a name the table lacks.
  HxSkLayerId layer(const std::string& name);
  // Entities on a frozen layer are left out unless frozen layers are imported.
  bool leftOut(const std::string& layerName) const;
  // Null for the continuous and inherited linetypes and unknown names.
  HxSkLinetypeId linetype(const std::string& name) const;
  // Null for a name the table lacks.
  HxSkTextStyleId textStyle(const std::string& name) const;
  // The style of the name with its letters leaned by the oblique angle (degrees) instead of
  // its own: the style itself when the two agree, else a copy of it made once per angle (a
  // text's own obliquing angle is drawn through its style). A name the table lacks gives a
  // copy of a style of the default font.
  HxSkTextStyleId textStyle(const std::string& name, double oblique);
  // Null for a name the drawing defines no block of.
  HxSkBlockId block(const std::string& name) const;
  // The colour a DXF colour index shows: the index itself, or its RGB colour when indexed
  // colours are converted.
  HxSkColorDef indexColor(int index) const;

private:
  void addLayer(const DxfLayer& layer);
  void addLinetype(const DxfLinetype& linetype);
  void addTextStyle(const DxfTextStyle& style);

  HxSkDatabase& m_database;
  const ImportSettings& m_settings;
  bool m_utf8 = false;
  std::map<std::string, HxSkLayerId> m_layers;
  std::set<std::string> m_frozen;
  std::map<std::string, HxSkLinetypeId> m_linetypes;
  std::map<std::string, HxSkBlockId> m_blocks;
  std::map<std::string, HxSkTextStyleId> m_textStyles;
  std::map<std::string, double> m_obliques;                                    // of the styles by name, degrees
  std::map<std::pair<std::string, long long>, HxSkTextStyleId> m_leanedStyles; // by name and 1/1000 degree
};

// The block of a layout's or the model's entities, not a block definition.
bool isSpaceBlock(const std::string& name);

} // namespace dxfimport
