/*
 * Turns the records of a drawing into scene entities inside a container, which is a model or a
 * block. writeAll takes the records one by one and turns an exception from one of them into a
 * report line, so the rest still get written. Under it, write picks the route by record type:
 * ordinary geometry goes through writeWith and a member function found in a table, and records
 * that show a block become inserts. Both routes give the entity its look through applyLook and
 * shift it by the container's base. The drawn counts and the reasons for omissions collect in the
 * shared report.
 */
#include "scene/EntityWriter.h"

#include "document/DxfDocumentReader.h"

#include "io/MessageText.h"
#include "scene/DrawingText.h"
#include "geometry/Ocs.h"
#include "geometry/Reach.h"

#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkError.h"
#include "lumiste/HxSkInsert.h"

#include <cmath>
#include <map>
#include <stdexcept>

namespace dxfimport {

HxGePoint3d pointOf(const DxfRecord& record, int xCode, const HxGePoint3d& fallback)
{
  // Each axis falls back on its own: a record with groups 10 and 20 but no 30 keeps its x and y
  // and takes z from the fallback.
  return {record.coordinate(xCode, fallback.x), record.coordinate(xCode + 10, fallback.y),
          record.coordinate(xCode + 20, fallback.z)};
}

HxGeVector3d extrusionOf(const DxfRecord& record)
{
  // Without these groups the result is (0, 0, 1), the normal of the plain drawing plane. The
  // vector comes back as the file gives it, neither scaled to unit length nor checked for zero, so
  // callers test isZeroLength before they use it as a normal.
  return {record.real(210, 0.0), record.real(220, 0.0), record.real(230, 1.0)};
}

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;
// An insert array of more copies than this is drawn in part: a file's counts can ask for
// billions.
constexpr long long kMaxArrayCopies = 10000;

// The class names the entities are named after.
const char* nativeName(const std::string& type)
{
  static const std::map<std::string, const char*> names = {{"LINE", "AcDbLine"},
                                                           {"POINT", "AcDbPoint"},
                                                           {"CIRCLE", "AcDbCircle"},
                                                           {"ARC", "AcDbArc"},
                                                           {"ELLIPSE", "AcDbEllipse"},
                                                           {"LWPOLYLINE", "AcDbPolyline"},
                                                           {"POLYLINE", "AcDb2dPolyline"},
                                                           {"SPLINE", "AcDbSpline"},
                                                           {"TEXT", "AcDbText"},
                                                           {"ATTDEF", "AcDbAttributeDefinition"},
                                                           {"MTEXT", "AcDbMText"},
                                                           {"SOLID", "AcDbSolid"},
                                                           {"TRACE", "AcDbTrace"},
                                                           {"3DFACE", "AcDbFace"},
                                                           {"HATCH", "AcDbHatch"},
                                                           {"INSERT", "AcDbBlockReference"},
                                                           {"DIMENSION", "AcDbDimension"},
                                                           {"XLINE", "AcDbXline"},
                                                           {"RAY", "AcDbRay"},
                                                           {"ACAD_TABLE", "AcDbTable"},
                                                           {"LEADER", "AcDbLeader"},
                                                           {"MULTILEADER", "AcDbMLeader"},
                                                           {"MLINE", "AcDbMline"},
                                                           {"TOLERANCE", "AcDbFcf"},
                                                           {"WIPEOUT", "AcDbWipeout"},
                                                           {"IMAGE", "AcDbRasterImage"},
                                                           {"ARC_DIMENSION", "AcDbArcDimension"},
                                                           {"LARGE_RADIAL_DIMENSION", "AcDbRadialDimensionLarge"},
                                                           {"MESH", "AcDbSubDMesh"},
                                                           {"HELIX", "AcDbHelix"}};
  const auto found = names.find(type);
  return found == names.end() ? "AcDbEntity" : found->second;
}

// Why a record drew nothing, as the report tells it: a number the file gives that is none
// is named, since the record is otherwise whole.
std::string whyNothingIsDrawn(const DxfRecord& record)
{
  // The value is cut to 40 bytes before it is quoted, so a damaged file cannot flood the report
  // with one long group.
  if (const DxfGroup* bad = record.unreadableNumber())
    return " left out: its group " + std::to_string(bad->code) + " holds \"" + printable(bad->value.substr(0, 40)) +
           "\", which is no finite number";
  return " draws nothing";
}

} // namespace

const wchar_t* const kSourceHandleApp = L"Dwg2Lumiste";
const wchar_t* const kAttributeHandlesApp = L"Dwg2Lumiste:ATTRIB";

// Drawing, settings, tables and report are kept as references, so all four must outlive the
// writer.
EntityWriter::EntityWriter(const DxfDrawing& drawing, const ImportSettings& settings, SceneTables& tables,
                           ImportReport& report, HxSkRegAppId sourceApp, HxSkRegAppId attributeApp)
    : m_drawing(drawing),
      m_settings(settings),
      m_tables(tables),
      m_report(report),
      m_sourceApp(sourceApp),
      m_attributeApp(attributeApp)
{}

void EntityWriter::linkToSource(const DxfRecord& record, HxSkEntity& entity)
{
  const std::string handle = record.text(5);
  // The user data is the bare bytes of the handle with their count and no closing zero: handle
  // "2F" is stored as two bytes. Whoever reads it back must go by the size.
  if (m_sourceApp != 0 && !handle.empty())
    entity.setUserData(m_sourceApp, HxSkByteUserData(handle.data(), handle.size()));
}

std::wstring EntityWriter::text(const std::string& raw) const
{
  // The bytes become wide characters first and the caret notation is read from that result, so it
  // works on characters and not on the bytes of an encoding.
  return caretDecoded(decodeText(raw, m_drawing.textsAreUtf8()));
}

EntityWriter::Writer EntityWriter::writerFor(const std::string& type)
{
  static const std::map<std::string, Writer> writers = {
      {"LINE", &EntityWriter::line},
      {"POINT", &EntityWriter::point},
      {"CIRCLE", &EntityWriter::circle},
      {"ARC", &EntityWriter::arc},
      {"ELLIPSE", &EntityWriter::ellipse},
      {"LWPOLYLINE", &EntityWriter::lwPolyline},
      {"POLYLINE", &EntityWriter::polyline},
      {"SPLINE", &EntityWriter::spline},
      {"XLINE", &EntityWriter::infiniteLine},
      {"RAY", &EntityWriter::infiniteLine},
      {"SOLID", &EntityWriter::solid},
      {"TRACE", &EntityWriter::solid},
      {"3DFACE", &EntityWriter::face3d},
      {"HATCH", &EntityWriter::hatch},
      {"TEXT", &EntityWriter::singleLineText},
      {"MTEXT", &EntityWriter::textInColumns},
      {"ATTDEF", &EntityWriter::singleLineText},
  };
  const auto found = writers.find(type);
  // A type absent from this table is looked up among the later kinds, and a null from there
  // reaches write, which reports the record as not drawn.
  return found == writers.end() ? laterKindWriterFor(type) : found->second;
}

HxString EntityWriter::entityName(const DxfRecord& record) const
{
  if (!m_settings.objectNaming)
    return HxString();
  return HxString(nativeName(record.type));
}

namespace {

bool isPlanarFill(const std::string& type)
{
  return type == "HATCH" || type == "MPOLYGON" || type == "SOLID" || type == "TRACE" || type == "WIPEOUT";
}

} // namespace

void EntityWriter::applyLook(const DxfRecord& record, HxSkEntity& entity)
{
  entity.setLayer(m_tables.layer(record.text(8, "0")));
  // The default 256 means "by layer", so a record without a colour follows its layer, as does a
  // negative index. Only 1 to 255 reach the palette lookup.
  const long long index = record.integer(62, 256);
  const long long trueColor = record.integer(420, -1);
  // A true colour wins over the index when a record has both. It packs red, green and blue from
  // the high byte down: 16744448 is hex FF8000 and gives 255, 128, 0.
  if (trueColor >= 0)
    entity.setColor(HxSkColorDef(std::uint8_t(trueColor >> 16 & 0xFF), std::uint8_t(trueColor >> 8 & 0xFF),
                                 std::uint8_t(trueColor & 0xFF)));
  else if (index == 0)
    entity.setColor(HxSkColorDef::byBlock());
  else if (index >= 256 || index < 0)
    entity.setColor(HxSkColorDef::byLayer());
  else
    entity.setColor(m_tables.indexColor(int(index)));
  const HxSkLinetypeId linetype = m_tables.linetype(record.text(6));
  if (!linetype.isNull())
    entity.setLinetype(linetype);
  const long long lineweight = record.integer(370, -1);
  // Negative values are no widths but codes such as "by layer", so the entity's own default stays.
  // The cap comes before the cast to eight bits, where 256 would otherwise wrap round to 0.
  if (lineweight >= 0)
    entity.setLineWeight(HxSkLineWeightDef(std::uint8_t(std::min<long long>(lineweight, 255))));
  const double linetypeScale = record.real(48, 1.0);
  // Zero, a negative scale and a NaN all fail this test and leave the default scale in place.
  if (linetypeScale > 0.0)
    entity.setLinetypeScale(linetypeScale);
  // A hidden entity is still written, and still counted as drawn; it is only switched off.
  if (record.integer(60) == 1)
    entity.setVisibility(false);
  // Fills drawn in the plane of the drawing cover one another in the order the file lists
  // them (a wipeout hides what lies under it): they are no products a section cuts, whose
  // coplanar faces the view sets apart by depth.
  if (isPlanarFill(record.type))
    entity.setSectionable(false);
  linkToSource(record, entity);
}

void EntityWriter::writeAll(const std::vector<DxfRecord>& entities, HxSkEntityContainer& container,
                            const HxGeVector3d& base, std::vector<Written>* written)
{
  for (const DxfRecord& record : entities) {
    try {
      const HxSkEntityId id = write(record, container, base);
      // The stored pointer refers to the element in `entities`, so that vector must stay alive and
      // unchanged for as long as `written` is used.
      if (written && !id.isNull())
        written->push_back({&record, id});
    } catch (const HxSkError& e) {
      m_report.skip(record.type, record.place + ": " + printable(record.type) +
                                     " left out: " + toUtf8(std::wstring(e.description().c_str())));
    } catch (const std::exception& e) {
      m_report.skip(record.type, record.place + ": " + printable(record.type) + " left out: " + e.what());
    }
  }
}

HxSkEntityId EntityWriter::write(const DxfRecord& record, HxSkEntityContainer& container, const HxGeVector3d& base)
{
  if (record.type == "VIEWPORT")
    return HxSkEntityId(); // the layout's views
  // An attribute template of a block shows only as the attributes of its inserts; one in a
  // layout shows its tag.
  if (record.type == "ATTDEF" && dynamic_cast<const HxSkBlock*>(&container))
    return HxSkEntityId();
  // This test comes before every route that appends something, so a record on a left-out layer
  // adds neither an entity nor a line to the report.
  if (m_tables.leftOut(record.text(8, "0")))
    return HxSkEntityId(); // on a frozen layer, as the settings ask
  if (record.type == "INSERT" || record.type == "DIMENSION" || record.type == "ACAD_TABLE")
    return writeInsert(record, container, base);
  // With a block at hand these dimensions show it as it is. Without one they fall through to the
  // writer table, which draws them from their definition points.
  if (record.type == "ARC_DIMENSION" || record.type == "LARGE_RADIAL_DIMENSION")
    if (const HxSkBlockId block = m_tables.block(record.text(2)); !block.isNull())
      return writeBlockOnce(record, block, container, base);
  const Writer writer = writerFor(record.type);
  if (!writer) {
    // reportLeftOut returns true when it has dealt with the kind itself; the general message is
    // only for the kinds it does not know.
    if (!reportLeftOut(record))
      m_report.skip(record.type, record.place + ": " + printable(record.type) + " is not drawn");
    return HxSkEntityId();
  }
  const HxSkEntityId id = writeWith(writer, record, container, base);
  // The block content of a multileader is a second entity of the same record. It is written
  // whatever writeWith returned, so a multileader without lines or text can still show its block,
  // while the id passed back is the one from writeWith.
  if (record.type == "MULTILEADER")
    writeLeaderBlock(record, container, base);
  return id;
}

HxSkEntityId EntityWriter::writeWith(Writer writer, const DxfRecord& record, HxSkEntityContainer& container,
                                     const HxGeVector3d& base)
{
  // The entity must exist before its geometry, since the writers add to an open entity. Every path
  // on which nothing is drawn therefore has to decide what becomes of the one appended here.
  const HxSkEntityId id = container.appendEntity(entityName(record));
  HxSkSmartPtr<HxSkEntity> entity = id.openObject(HxSk::kForWrite);
  bool drawn = false;
  try {
    applyLook(record, *entity);
    drawn = (this->*writer)(record, *entity);
    // Writers work in the drawing's coordinates and know nothing of the base; the shift comes
    // once, afterwards. With base (10, 5, 0) a point at (12, 5, 0) ends at (2, 0, 0).
    if (drawn && !base.isZeroLength())
      entity->transformBy(HxGeMatrix3d::translation(-base));
  } catch (...) {
    // What failed half-way leaves no entity behind.
    entity = HxSkSmartPtr<HxSkEntity>();
    // The smart pointer is let go before the entity it holds open is removed; the removals further
    // down keep the same order.
    container.removeEntity(id);
    throw;
  }
  if (drawn) {
    // The extents are taken after the shift by the base, so the reach is measured where the entity
    // finally lies. A reach that is NaN fails the comparison below and is left out as well.
    const double reach = reachOf(entity->getExtents());
    if (reach <= kFarthestReach) {
      ++m_report.drawn[record.type];
      return id;
    }
    // Left out of the picture and of every extent: no view could frame it beside the rest.
    entity = HxSkSmartPtr<HxSkEntity>();
    container.removeEntity(id);
    m_report.skip(record.type, record.place + ": " + printable(record.type) + " left out: " + beyondReachText(reach));
    return HxSkEntityId();
  }
  m_report.skip(record.type, record.place + ": " + printable(record.type) + whyNothingIsDrawn(record));
  // When the settings keep empty objects, the entity stays in the container and its id is
  // returned, though the report has already counted the record as skipped.
  if (!m_settings.clearEmptyObjects)
    return id;
  entity = HxSkSmartPtr<HxSkEntity>();
  container.removeEntity(id);
  return HxSkEntityId();
}

HxSkEntityId EntityWriter::writeInsert(const DxfRecord& record, HxSkEntityContainer& container,
                                       const HxGeVector3d& base)
{
  const HxSkBlockId block = m_tables.block(record.text(2));
  // Only a DIMENSION can do without its block, as it has definition points to be sketched from. An
  // INSERT or ACAD_TABLE has nothing else to show here and is reported.
  if (block.isNull() && record.type == "DIMENSION")
    return writeWith(&EntityWriter::dimensionSketch, record, container, base);
  if (block.isNull()) {
    m_report.skip(record.type, record.place + ": " + printable(record.type) + " of the block \"" +
                                   printable(record.text(2)) + "\" that the drawing does not define");
    return HxSkEntityId();
  }
  if (record.type != "INSERT")
    return writeBlockOnce(record, block, container, base);
  const HxGeVector3d normal = extrusionOf(record);
  const HxGeMatrix3d ocs = ocsToWorld(normal);
  const HxGePoint3d position = pointOf(record, 10);
  // The check stands before the first append, so the exception leaves no insert behind; writeAll
  // reports it.
  if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
    throw std::runtime_error("its insertion point is no finite point");
  const double rotation = record.real(50) * kDegree;
  HxGeScale3d scale(record.real(41, 1.0), record.real(42, 1.0), record.real(43, 1.0));
  // Counts of zero or less become 1, so a plain insert is an array of one. Clamping each count
  // first also keeps the product at 100 million at most, far from overflow.
  long long columns = std::clamp<long long>(record.integer(70, 1), 1, kMaxArrayCopies);
  long long rows = std::clamp<long long>(record.integer(71, 1), 1, kMaxArrayCopies);
  if (columns * rows > kMaxArrayCopies) {
    m_report.skip(record.type, record.place + ": an insert array of " + std::to_string(rows) + " by " +
                                   std::to_string(columns) + " is drawn as its first row only");
    // For example, 200 rows by 100 columns make 20000 copies and are cut to one row of 100; 2 rows
    // by 10000 columns are cut to one row of 5000.
    columns = std::min(columns, kMaxArrayCopies / 2);
    rows = 1;
  }
  const double columnSpacing = record.real(44), rowSpacing = record.real(45);
  HxSkEntityId first;
  long long beyond = 0; // copies placed too far off for a view to frame
  for (long long row = 0; row < rows; ++row)
    for (long long column = 0; column < columns; ++column) {
      // Array copies step along the insert's own turned axes.
      const double dx = column * columnSpacing, dy = row * rowSpacing;
      // With a rotation of 90 degrees and a column spacing of 5, the copy in column 2 has dx = 10
      // and lands 10 above the insertion point, not beside it.
      const HxGePoint3d at(position.x + dx * std::cos(rotation) - dy * std::sin(rotation),
                           position.y + dx * std::sin(rotation) + dy * std::cos(rotation), position.z);
      // The steps are taken in object coordinates and only then turned into the world's; the base
      // is a world offset and so comes off last.
      const HxGePoint3d placed = ocs.transformPoint(at) - base;
      // Written as a negated "less or equal" so that a NaN, say from an unreadable spacing, counts
      // as too far too.
      if (!(reachOf(placed) <= kFarthestReach)) {
        ++beyond;
        continue;
      }
      const HxSkEntityId id = container.appendInsert(block, entityName(record));
      // The first copy placed stands for the whole array: its id is returned, and the array counts
      // as one drawn entity below, however many copies it has.
      if (first.isNull())
        first = id;
      HxSkSmartPtr<HxSkInsert> insert = id.openObjectAsInsert(HxSk::kForWrite);
      applyLook(record, *insert);
      insert->setNormal(normal.isZeroLength() ? HxGeVector3d(0, 0, 1) : normal);
      insert->setPosition(placed);
      insert->setRotation(rotation);
      insert->setScaleFactors(scale);
      // The test of row and column comes first, so attributes() runs for one copy at most and the
      // texts are not repeated across the array.
      if (row == 0 && column == 0 && attributes(record, *insert) && !base.isZeroLength())
        insert->transformBy(HxGeMatrix3d::translation(-base));
    }
  if (beyond > 0)
    m_report.note(record.place + ": " + std::to_string(beyond) + " of the " + std::to_string(rows * columns) +
                  " copies of an insert array are left out: they lie farther than a view can frame");
  if (first.isNull()) {
    m_report.skip(record.type, std::string()); // the note above tells why
    return HxSkEntityId();
  }
  ++m_report.drawn[record.type];
  return first;
}

HxSkEntityId EntityWriter::writeBlockOnce(const DxfRecord& record, const HxSkBlockId& block,
                                          HxSkEntityContainer& container, const HxGeVector3d& base)
{
  // The block holds what the entity shows where it shows it: its groups 41, 42, 70 and 71
  // are the entity's own values (a dimension's measurement and type, a table's margins),
  // not an insert's scales and array. A dimension's block lies in its object coordinates,
  // moved by the clone offset (12) when it has one; a table's is placed at its insertion
  // point (10).
  const bool dimension = record.type != "ACAD_TABLE";
  const HxGeVector3d normal = dimension ? extrusionOf(record) : HxGeVector3d(0, 0, 1);
  const HxGeMatrix3d ocs = ocsToWorld(normal);
  // A dimension without group 12 gets the offset (0, 0, 0) and its block stays where it was drawn.
  const HxGePoint3d offset = pointOf(record, dimension ? 12 : 10);
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y) || !std::isfinite(offset.z))
    throw std::runtime_error("its placement is no finite point");
  // The block's entities were moved so that its base point lies on the origin.
  const DxfBlock* definition = nullptr;
  // The name goes through tableKey, since that is the form the block map is searched by. If no
  // definition is found, the base below stays zero.
  if (const auto found = m_drawing.blocks.find(tableKey(record.text(2))); found != m_drawing.blocks.end())
    definition = &found->second;
  const HxGeVector3d blockBase =
      definition ? HxGeVector3d(definition->base[0], definition->base[1], definition->base[2]) : HxGeVector3d();
  const HxSkEntityId id = container.appendInsert(block, entityName(record));
  HxSkSmartPtr<HxSkInsert> insert = id.openObjectAsInsert(HxSk::kForWrite);
  applyLook(record, *insert);
  insert->setNormal(normal.isZeroLength() ? HxGeVector3d(0, 0, 1) : normal.normal());
  // Adding the block's base undoes the shift its entities were given: with base (3, 4, 0) and no
  // offset, the insert sits at (3, 4, 0) and the contents are back at their drawn places.
  insert->setPosition(ocs.transformPoint(offset + blockBase) - base);
  // No reach is measured here, unlike in writeWith; inserts that lie too far off are left to
  // leaveOutBeyondReach.
  ++m_report.drawn[record.type];
  return id;
}

} // namespace dxfimport
