/*
 * Turns the bytes of a DXF file into a DxfDrawing in three steps: the group reader yields pairs of
 * code and value, RecordStream gathers them into records, and DrawingBuilder files each record by
 * the section it stands in. readBytes drives the loop: SECTION and ENDSEC switch the builder's
 * section, EOF ends the reading, and other records go to take(). The builder writes straight into
 * the drawing, so what was read before an error is already in place. Layouts join records of
 * different sections, which is why finish() has to run once, after the last record, for a file
 * that broke off too.
 */
#include "document/DxfDocumentReader.h"

#include "document/TextColumns.h"
#include "io/DxfGroupReader.h"
#include "io/DxfReadError.h"
#include "io/MessageText.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

namespace dxfimport {

std::string tableKey(const std::string& name)
{
  std::string key = name;
  // The parameter is an unsigned char because toupper is undefined for negative values, which
  // bytes above 127 would be where char is signed.
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return key;
}

namespace {

// The records of a file one after the other: a record is a group of code 0 and the
// groups up to the next one.
class RecordStream
{
public:
  RecordStream(DxfGroupReader& reader, const DxfDocumentReader::Progress& progress)
      : m_reader(reader), m_progress(progress)
  {}

  // The next whole record; none at the end of the bytes (the record that was being read
  // then is incomplete and dropped).
  std::optional<DxfRecord> next()
  {
    // The end of a record shows only once the next group of code 0 has been read. That group waits
    // in m_pending and opens the record of the following call.
    DxfGroup group;
    if (!m_pending) {
      // Anything before the first record (a comment, stray bytes) is passed over.
      do {
        if (!m_reader.next(group))
          return std::nullopt;
      } while (group.code != 0);
      m_pending = group;
    }
    DxfRecord record;
    record.type = trimmedType(m_pending->value);
    // Type and place are both taken from the pending group, so they have to be read before it is
    // reset below.
    record.place = m_reader.placeOf(*m_pending);
    m_pending.reset();
    while (m_reader.next(group)) {
      if (group.code == 0) {
        m_pending = group;
        tick();
        return record;
      }
      if (group.code != 999) // comments
        record.groups.push_back(std::move(group));
    }
    // EOF has no groups of its own: it is whole where the bytes end.
    if (record.type == "EOF")
      return record;
    return std::nullopt;
  }

  std::string place() const { return m_reader.place(); }

private:
  static std::string trimmedType(const std::string& value)
  {
    const std::size_t first = value.find_first_not_of(" \t");
    const std::size_t last = value.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
  }
  void tick()
  {
    // Without a callback the count is not even kept; with one, it is called at every 4096th record
    // that another record follows.
    if (m_progress && ++m_count % 4096 == 0)
      m_progress(m_reader.progress());
  }

  // Both references belong to the caller and must outlive the stream; in readBytes they do.
  DxfGroupReader& m_reader;
  const DxfDocumentReader::Progress& m_progress;
  std::optional<DxfGroup> m_pending;
  std::size_t m_count = 0;
};

// Fills a drawing section by section.
class DrawingBuilder
{
public:
  explicit DrawingBuilder(DxfDrawing& drawing) : m_drawing(drawing) {}

  // The header's variables are groups of the SECTION record itself.
  void sectionStarts(const std::string& name, const DxfRecord* section = nullptr)
  {
    // ENDSEC passes an empty name, which matches no branch of take(): records between two sections
    // are dropped.
    m_section = name;
    if (section && name == "HEADER")
      header(*section);
    // A block or sequence left open must not reach into the next section, or entities there would
    // be added to it.
    m_block = nullptr;
    m_parent = nullptr;
  }
  // Sections not named here are passed over without an error. The record is moved where it is
  // stored whole and only read where single values are picked from it.
  void take(DxfRecord&& record)
  {
    if (m_section == "HEADER")
      header(record);
    else if (m_section == "TABLES")
      table(record);
    else if (m_section == "BLOCKS")
      block(std::move(record));
    else if (m_section == "ENTITIES")
      entity(std::move(record), nullptr);
    else if (m_section == "OBJECTS")
      object(record);
  }
  void finish();

private:
  void header(const DxfRecord& record);
  void table(const DxfRecord& record);
  void block(DxfRecord&& record);
  void entity(DxfRecord&& record, std::vector<DxfRecord>* into);
  void object(const DxfRecord& record);

  DxfDrawing& m_drawing;
  std::string m_section;
  // Points at a value of the drawing's block map. A std::map does not move its values, so the
  // pointer holds while other blocks are added.
  DxfBlock* m_block = nullptr;
  // Points into a vector and would dangle once that vector grows, so entity() clears it before it
  // appends anything.
  DxfRecord* m_parent = nullptr;                         // a POLYLINE or INSERT whose vertices or attributes follow
  std::map<std::string, std::string> m_blockRecordNames; // by handle
  struct LayoutObject
  {
    std::string name, blockRecord;
    int tabOrder = 0;
  };
  // Kept aside until finish(), when the block records they name are known whatever order the
  // sections came in.
  std::vector<LayoutObject> m_layoutObjects;
};

// Sets the dimension setting a $DIM variable or a DIMSTYLE group names; false for others.
bool setDimensionValue(DxfDimensionStyle& style, int code, const std::string& value)
{
  // DIMSTYLE passes all its groups through here, names and handles too: a value that is no number,
  // or a code not listed, changes nothing.
  double number = 0.0;
  if (!parseReal(value, number))
    return false;
  // The groups of a DIMSTYLE record; the header's variables are mapped onto them.
  switch (code) {
  // A factor of zero or less would collapse or mirror the sizes it multiplies, so it becomes 1.
  case 40: style.scale = number > 0.0 ? number : 1.0; return true;
  case 41: style.arrowSize = std::max(number, 0.0); return true;
  case 42: style.extensionGap = number; return true;
  case 44: style.extensionBeyond = number; return true;
  case 140: style.textHeight = number > 0.0 ? number : style.textHeight; return true;
  case 144: style.lengthFactor = number != 0.0 ? number : 1.0; return true;
  // Clamped while still a double, so that the cast to int cannot overflow: 1e20 becomes 8, and -1
  // becomes 0.
  case 271: style.decimals = int(std::clamp(number, 0.0, 8.0)); return true;
  case 78: style.zeroSuppression = int(std::clamp(number, 0.0, 15.0)); return true;
  default: return false;
  }
}

void DrawingBuilder::header(const DxfRecord& record)
{
  // Mapping the variables to DIMSTYLE codes gives both sources the same checks: a $DIMTXT of 2.5
  // goes in as code 140, and one of 0 leaves the height as it was.
  static const std::map<std::string, int> dimensionVariables = {{"$DIMSCALE", 40}, {"$DIMASZ", 41},  {"$DIMEXO", 42},
                                                                {"$DIMEXE", 44},   {"$DIMTXT", 140}, {"$DIMLFAC", 144},
                                                                {"$DIMDEC", 271},  {"$DIMZIN", 78}};
  // The header is one record of (9, name) (value) pairs.
  for (std::size_t i = 0; i + 1 < record.groups.size(); ++i) {
    // Only the first group after a name is taken as its value; further ones, such as a point's
    // other coordinates, are passed over here. The loop's bound leaves out a name that ends the
    // record with no value.
    if (record.groups[i].code != 9)
      continue;
    const std::string& name = record.groups[i].value;
    const std::string& value = record.groups[i + 1].value;
    long long number = 0;
    if (name == "$ACADVER")
      m_drawing.version = value;
    else if (name == "$INSUNITS" && parseInteger(value, number))
      m_drawing.insertionUnits = int(std::clamp<long long>(number, 0, 24));
    else if (const auto variable = dimensionVariables.find(name); variable != dimensionVariables.end())
      setDimensionValue(m_drawing.headerDimensionStyle, variable->second, value);
  }
}

void DrawingBuilder::table(const DxfRecord& record)
{
  if (record.type == "LAYER") {
    DxfLayer layer;
    layer.name = record.text(2);
    if (layer.name.empty())
      return;
    // The sign holds the on state and the size the colour: -3 is a layer that is off with colour
    // 3, a missing group is 7, and 0 is raised to 1.
    const long long color = record.integer(62, 7);
    layer.on = color >= 0;
    layer.colorIndex = int(std::clamp<long long>(color < 0 ? -color : color, 1, 255));
    layer.trueColor = record.integer(420, -1);
    layer.frozen = (record.integer(70) & 1) != 0;
    layer.linetype = record.text(6);
    layer.lineweight = int(record.integer(370, -3));
    layer.handle = record.text(5);
    m_drawing.layers[tableKey(layer.name)] = layer;
  } else if (record.type == "LTYPE") {
    DxfLinetype linetype;
    linetype.name = record.text(2);
    linetype.description = record.text(3);
    linetype.dashes = record.reals(49);
    if (!linetype.name.empty())
      m_drawing.linetypes[tableKey(linetype.name)] = linetype;
  } else if (record.type == "STYLE") {
    DxfTextStyle style;
    style.name = record.text(2);
    style.height = record.real(40);
    style.widthFactor = record.real(41, 1.0);
    style.oblique = record.real(50);
    // A TrueType face is named in the extended data; else the font file names the font.
    style.font = record.text(1000, std::filesystem::path(record.text(3)).stem().string());
    style.file = record.text(3);
    // The face's flags follow its name: 0x1000000 italic, 0x2000000 bold.
    const long long faceFlags = record.integer(1071);
    style.italic = (faceFlags & 0x1000000) != 0;
    style.bold = (faceFlags & 0x2000000) != 0;
    style.shapes = (record.integer(70) & 1) != 0;
    // Shape files are loaded as styles without a name.
    if (!style.name.empty() || style.shapes)
      m_drawing.textStyles[tableKey(style.name.empty() ? style.file : style.name)] = style;
  } else if (record.type == "DIMSTYLE") {
    // Starting from the header's settings lets a style keep them for each group it leaves out.
    // This needs the HEADER section to have been read before TABLES.
    DxfDimensionStyle style = m_drawing.headerDimensionStyle;
    style.name = record.text(2);
    for (const DxfGroup& g : record.groups)
      setDimensionValue(style, g.code, g.value);
    if (!style.name.empty())
      m_drawing.dimensionStyles[tableKey(style.name)] = style;
  } else if (record.type == "BLOCK_RECORD") {
    // The first map serves finish() and keeps the handle as written; the second stays in the
    // drawing, under the upper-case handle.
    m_blockRecordNames[record.text(5)] = record.text(2);
    m_drawing.blockNamesByRecord[tableKey(record.text(5))] = record.text(2);
  }
}

void DrawingBuilder::block(DxfRecord&& record)
{
  if (record.type == "BLOCK") {
    DxfBlock block;
    block.name = record.text(2, record.text(3));
    block.base[0] = record.real(10);
    block.base[1] = record.real(20);
    block.base[2] = record.real(30);
    block.flags = int(record.integer(70));
    block.handle = record.text(5);
    // A second BLOCK of the same name replaces the first one, entities included. The key is made
    // before the block is moved from.
    DxfBlock& stored = m_drawing.blocks[tableKey(block.name)];
    stored = std::move(block);
    m_block = &stored;
    m_parent = nullptr;
  } else if (record.type == "ENDBLK") {
    m_block = nullptr;
    m_parent = nullptr;
  } else if (m_block) {
    // Reached only between BLOCK and ENDBLK; records outside a block are dropped.
    entity(std::move(record), &m_block->entities);
  }
}

void DrawingBuilder::entity(DxfRecord&& record, std::vector<DxfRecord>* into)
{
  if (record.type == "SEQEND") {
    m_parent = nullptr;
    return;
  }
  // With no sequence open, a VERTEX or ATTRIB is stored below as an entity of its own.
  if (m_parent && (record.type == "VERTEX" || record.type == "ATTRIB")) {
    m_parent->children.push_back(std::move(record));
    return;
  }
  // Any other record ends the sequence, so a missing SEQEND does no harm to the entities that
  // follow.
  m_parent = nullptr;
  if (!into) {
    // Paper-space entities of the ENTITIES section belong to the active layout's block.
    if (record.integer(67) == 1) {
      // Creates the block when BLOCKS held none; it is named here because finish() passes that
      // name on to the layout.
      DxfBlock& paper = m_drawing.blocks[tableKey("*Paper_Space")];
      if (paper.name.empty())
        paper.name = "*Paper_Space";
      into = &paper.entities;
    } else {
      into = &m_drawing.entities;
    }
  }
  // Has to be worked out before the record is moved into the list. An INSERT opens a sequence only
  // when its group 66 says that attributes follow.
  const bool opensSequence = record.type == "POLYLINE" || (record.type == "INSERT" && record.integer(66) == 1);
  into->push_back(std::move(record));
  if (opensSequence)
    m_parent = &into->back();
}

void DrawingBuilder::object(const DxfRecord& record)
{
  if ((record.type == "IMAGEDEF" || record.type == "MLINESTYLE") && record.has(5))
    m_drawing.objects[tableKey(record.text(5))] = record;
  if (record.type != "LAYOUT")
    return;
  // The name, tab order and block record are those of the AcDbLayout part: the plot
  // settings before it have a name of their own (the page setup's), and the first 330
  // names the owner.
  LayoutObject layout;
  // Switched at each group 100. After "AcDbPlotSettings" a name "Setup" is ignored; after
  // "AcDbLayout" a name "A3" and a tab order 2 are taken.
  bool inLayout = false;
  for (const DxfGroup& g : record.groups) {
    long long number = 0;
    if (g.code == 100)
      inLayout = g.value == "AcDbLayout";
    else if (!inLayout)
      continue;
    else if (g.code == 1)
      layout.name = g.value;
    else if (g.code == 71 && parseInteger(g.value, number))
      layout.tabOrder = int(number);
    else if (g.code == 330)
      layout.blockRecord = g.value;
  }
  m_layoutObjects.push_back(layout);
}

void DrawingBuilder::finish()
{
  linkTextColumns(m_drawing.entities);
  for (auto& entry : m_drawing.blocks)
    linkTextColumns(entry.second.entities);
  std::vector<DxfLayout>& layouts = m_drawing.layouts;
  for (const LayoutObject& object : m_layoutObjects) {
    // A layout whose block record was not read, as in a file cut short, is dropped because there
    // is no block to show for it.
    const auto name = m_blockRecordNames.find(object.blockRecord);
    if (name == m_blockRecordNames.end())
      continue;
    layouts.push_back({object.name, object.tabOrder, name->second});
  }
  // Stable, so that layouts of equal tab order stay in the order of the file.
  std::stable_sort(layouts.begin(), layouts.end(),
                   [](const DxfLayout& a, const DxfLayout& b) { return a.tabOrder < b.tabOrder; });
  const auto isModel = [](const DxfLayout& l) { return tableKey(l.blockName) == "*MODEL_SPACE"; };
  // Put in front after the sorting, so that it comes first even when another layout has tab order
  // 0.
  if (std::none_of(layouts.begin(), layouts.end(), isModel))
    layouts.insert(layouts.begin(), DxfLayout{"Model", 0, "*Model_Space"});
  // A drawing without layout objects (R12) has its paper space as one layout.
  const auto paper = m_drawing.blocks.find(tableKey("*Paper_Space"));
  // Compares the whole name: a layout on "*Paper_Space0" does not count as listing "*Paper_Space".
  const bool paperListed = std::any_of(layouts.begin(), layouts.end(),
                                       [](const DxfLayout& l) { return tableKey(l.blockName) == "*PAPER_SPACE"; });
  if (!paperListed && paper != m_drawing.blocks.end() && !paper->second.entities.empty())
    layouts.push_back({"Layout1", 1, paper->second.name});
}

} // namespace

const DxfDimensionStyle& DxfDrawing::dimensionStyle(const std::string& name) const
{
  // An empty name stands for "Standard". The reference returned points into this drawing and must
  // not outlive it.
  const auto found = dimensionStyles.find(tableKey(name.empty() ? std::string("Standard") : name));
  return found == dimensionStyles.end() ? headerDimensionStyle : found->second;
}

DxfDrawing DxfDocumentReader::readFile(const std::string& path, const Progress& progress)
{
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw DxfReadError(path, "the file cannot be opened");
  // The parentheses around the first argument keep the line from being read as the declaration of
  // a function.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  DxfDrawing drawing = readBytes(std::move(bytes), progress);
  // Set here because readBytes knows no path; a drawing read from bytes keeps an empty folder.
  drawing.folder = std::filesystem::path(path).parent_path().string();
  return drawing;
}

DxfDrawing DxfDocumentReader::readBytes(std::string bytes, const Progress& progress)
{
  DxfGroupReader reader(std::move(bytes));
  DxfDrawing drawing;
  DrawingBuilder builder(drawing);
  RecordStream records(reader, progress);
  bool sawSection = false, sawEnd = false;
  std::string section;
  try {
    while (std::optional<DxfRecord> record = records.next()) {
      if (record->type == "EOF") {
        sawEnd = true;
        break;
      }
      if (record->type == "SECTION") {
        sawSection = true;
        section = record->text(2);
        builder.sectionStarts(section, &*record);
      } else if (record->type == "ENDSEC") {
        // Cleared so that a stop between two sections is not reported as inside the one just
        // ended.
        section.clear();
        builder.sectionStarts(section);
      } else {
        builder.take(std::move(*record));
      }
    }
    if (!sawEnd)
      drawing.cutAt = "the file ends at " + records.place() +
                      (section.empty() ? std::string() : " inside the " + printable(section) + " section");
  } catch (const DxfReadError& e) {
    // An error before the first section means that there is nothing to keep, so it goes on to the
    // caller. A later one becomes cutAt.
    if (!sawSection)
      throw;
    drawing.cutAt =
        std::string(e.what()) + (section.empty() ? std::string() : " in the " + printable(section) + " section");
  }
  // Also catches bytes that read without an error but hold no section, such as a lone EOF record.
  if (!sawSection)
    throw DxfReadError(records.place(), "the file holds no DXF section");
  builder.finish();
  return drawing;
}

} // namespace dxfimport
