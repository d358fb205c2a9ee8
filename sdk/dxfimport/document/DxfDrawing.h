#pragma once

#include "document/DxfRecord.h"

#include <map>
#include <string>
#include <vector>

namespace dxfimport {

// A layer table record.
struct DxfLayer
{
  std::string name;
  int colorIndex = 7;       // 1 to 255; a layer that is off gives its index negated in the file
  long long trueColor = -1; // 0xRRGGBB, -1 for none
  bool on = true;
  bool frozen = false;
  std::string linetype;
  int lineweight = -3; // hundredths of a millimetre; -3 for the default
  std::string handle;  // what viewports name the layers they freeze by
};

// A linetype table record: its dashes (negative lengths are gaps).
struct DxfLinetype
{
  std::string name;
  std::string description;
  std::vector<double> dashes;
};

// A text style table record: its font and the height and width its texts take.
struct DxfTextStyle
{
  std::string name;
  std::string font;    // the typeface, or the font file's name without its extension
  double height = 0.0; // 0 for texts of any height
  double widthFactor = 1.0;
  double oblique = 0.0; // degrees
  std::string file;     // the font or shape file as the drawing names it
  bool shapes = false;  // a shape file loaded for SHAPE entities, not a text style
  bool bold = false;    // of a TrueType face named in the extended data
  bool italic = false;
};

// A dimension style table record, or the drawing's own settings in its header: the sizes a
// dimension drawn from its definition points takes. Values the file leaves out keep those of
// the header, and those of AutoCAD's imperial defaults when the header has none either.
struct DxfDimensionStyle
{
  std::string name;
  double scale = 1.0;            // DIMSCALE: all sizes below are multiplied by it
  double arrowSize = 0.18;       // DIMASZ
  double textHeight = 0.18;      // DIMTXT
  double extensionGap = 0.0625;  // DIMEXO: between the origin and its extension line
  double extensionBeyond = 0.18; // DIMEXE: how far an extension line runs past the dimension line
  double lengthFactor = 1.0;     // DIMLFAC: measured lengths are multiplied by it
  int decimals = 4;              // DIMDEC
  int zeroSuppression = 0;       // DIMZIN: 4 drops a leading zero, 8 trailing ones
};

// A block definition: the entities drawn where it is inserted, about its base point.
struct DxfBlock
{
  std::string name;
  double base[3] = {0.0, 0.0, 0.0};
  int flags = 0;
  std::string handle;
  std::vector<DxfRecord> entities;
};

// A layout: its tab name and order, and the block that holds its entities ("*Model_Space"
// for the model layout).
struct DxfLayout
{
  std::string name;
  int tabOrder = 0;
  std::string blockName;
};

// A whole drawing as read: the tables, the blocks, the entities of the ENTITIES section
// and the layouts. A file that stops early keeps what was read before, and says where.
struct DxfDrawing
{
  std::string version; // $ACADVER, such as "AC1015"
  std::map<std::string, DxfLayer> layers;
  std::map<std::string, DxfLinetype> linetypes;
  std::map<std::string, DxfTextStyle> textStyles;
  std::map<std::string, DxfDimensionStyle> dimensionStyles;
  DxfDimensionStyle headerDimensionStyle; // the header's $DIM variables
  int insertionUnits = 0;                 // $INSUNITS: 0 unitless, 1 inches, 4 millimetres, ...
  std::map<std::string, DxfBlock> blocks;
  std::map<std::string, std::string> blockNamesByRecord; // block names by their BLOCK_RECORD's handle
  // The objects entities refer to by handle that their drawing needs (IMAGEDEF, MLINESTYLE).
  std::map<std::string, DxfRecord> objects;
  std::vector<DxfRecord> entities;
  std::vector<DxfLayout> layouts; // in tab order, the model layout first
  std::string cutAt;              // where a file that stops early stops; empty for a whole one
  std::string folder;             // where the file lies, for the files it names beside it
  std::size_t skippedRecords = 0; // records that could not be read and were passed over

  // Texts are UTF-8 from AutoCAD 2007 (AC1021) on, else in the drawing's code page.
  bool textsAreUtf8() const { return version >= "AC1021"; }
  // The dimension style of the name, the header's settings for a name the table lacks.
  const DxfDimensionStyle& dimensionStyle(const std::string& name) const;
};

} // namespace dxfimport
