#pragma once

#include "document/DxfDrawing.h"
#include "scene/ImportSettings.h"

#include "lumiste/HxSkDatabase.h"

#include <map>
#include <set>
#include <string>
#include <tuple>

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
  // How a text's letters look: the typeface, its bold and italic faces and the obliquing
  // angle (degrees) they are drawn in.
  struct Lettering
  {
    std::wstring typeface;
    bool bold = false;
    bool italic = false;
    double oblique = 0.0;
  };
  // The lettering of the style of the name (the default font's, upright, for a name the table
  // lacks).
  Lettering lettering(const std::string& name) const;
  // The style of the name drawn in the lettering instead of its own: the style itself when the
  // two agree, else a copy of it made once per lettering and named after what differs
  // ("Standard (Arial, bold, oblique 15°)"); a text's own typeface, face and obliquing
  // angle are drawn through its style. A name the table lacks gives a copy of a style of the
  // default font.
  HxSkTextStyleId textStyle(const std::string& name, const Lettering& lettering);
  // The style of the name with its letters leaned by the oblique angle (degrees).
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
  std::map<std::string, Lettering> m_letterings; // of the styles by name
  // Copies by name and lettering, angles to 1/1000 degree.
  using VariantKey = std::tuple<std::string, std::wstring, bool, bool, long long>;
  std::map<VariantKey, HxSkTextStyleId> m_styleVariants;
};

// The block of a layout's or the model's entities, not a block definition.
bool isSpaceBlock(const std::string& name);

} // namespace dxfimport
