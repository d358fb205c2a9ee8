#pragma once

#include "document/DxfDrawing.h"
#include "geometry/Curves.h"
#include "scene/ImportSettings.h"
#include "scene/SceneTables.h"

#include "ge/HxGeMatrix3d.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkEntityContainer.h"

namespace dxfimport {

struct MTextFormat;

// Writes a drawing's entities into a model or block of the scene: one scene entity per
// drawing entity, with its layer, colour, linetype and lineweight, and geometry that shows
// it. What cannot be drawn is left out and told in the report; nothing the file holds
// makes it fail.
class EntityWriter
{
public:
  // Entities keep their record's handle as user data under the application id, when it is
  // not 0, for the native properties; inserts keep the handles of the attributes they draw,
  // in the order of their texts, under the second.
  EntityWriter(const DxfDrawing& drawing, const ImportSettings& settings, SceneTables& tables, ImportReport& report,
               HxSkRegAppId sourceApp = 0, HxSkRegAppId attributeApp = 0);

  // An entity written, with the record it came from.
  struct Written
  {
    const DxfRecord* record;
    HxSkEntityId entity;
  };

  // Writes the entities, moved so that `base` lands on the origin (a block's base point);
  // what was written goes to `written` when given.
  void writeAll(const std::vector<DxfRecord>& entities, HxSkEntityContainer& container, const HxGeVector3d& base,
                std::vector<Written>* written = nullptr);
  // Leaves out the inserts of the container that reach too far from the origin for a view to
  // frame (by their placement or their block's), each told by the record it was written for
  // (an array's copies by their insert's), and takes them from `written` too. Entities of
  // their own geometry are measured as they are written.
  void leaveOutBeyondReach(HxSkEntityContainer& container, std::vector<Written>& written);

private:
  // The geometry of one entity; false when it draws nothing.
  using Writer = bool (EntityWriter::*)(const DxfRecord&, HxSkEntity&);
  // The entity written; null when none was.
  HxSkEntityId write(const DxfRecord& record, HxSkEntityContainer& container, const HxGeVector3d& base);
  HxSkEntityId writeInsert(const DxfRecord& record, HxSkEntityContainer& container, const HxGeVector3d& base);
  void applyLook(const DxfRecord& record, HxSkEntity& entity);
  void linkToSource(const DxfRecord& record, HxSkEntity& entity);
  HxString entityName(const DxfRecord& record) const;
  // A text entity's content in wide characters, its caret notation read.
  std::wstring text(const std::string& raw) const;

  // Curves (EntityWriterCurves.cpp).
  bool line(const DxfRecord& r, HxSkEntity& e);
  bool point(const DxfRecord& r, HxSkEntity& e);
  bool circle(const DxfRecord& r, HxSkEntity& e);
  bool arc(const DxfRecord& r, HxSkEntity& e);
  bool ellipse(const DxfRecord& r, HxSkEntity& e);
  bool lwPolyline(const DxfRecord& r, HxSkEntity& e);
  bool polyline(const DxfRecord& r, HxSkEntity& e);
  bool spline(const DxfRecord& r, HxSkEntity& e);
  bool infiniteLine(const DxfRecord& r, HxSkEntity& e);
  // A flat polyline in the object coordinates of the extrusion, filled out to its widths
  // where it has any.
  bool flatPolyline(const std::vector<BulgeVertex>& vertices, bool closed, double elevation, const HxGeMatrix3d& ocs,
                    HxSkEntity& e);

  // Faces (EntityWriterFaces.cpp).
  bool solid(const DxfRecord& r, HxSkEntity& e);
  bool face3d(const DxfRecord& r, HxSkEntity& e);
  bool polyfaceMesh(const DxfRecord& r, HxSkEntity& e);
  bool polygonMesh(const DxfRecord& r, HxSkEntity& e);
  bool hatch(const DxfRecord& r, HxSkEntity& e);

  // Texts (EntityWriterText.cpp; multiline ones in EntityWriterMText.cpp).
  bool singleLineText(const DxfRecord& r, HxSkEntity& e);
  // `columnWidth`, where above 0, is the width its lines wrap at in place of its own.
  bool multilineText(const DxfRecord& r, HxSkEntity& e, double columnWidth = 0.0);
  // The colour a multiline text's inline codes give a run of it.
  HxSkColorDef colorOf(const MTextFormat& format) const;
  // A multiline text with the columns that continue it, each where the file puts it and
  // wrapped at the width of a column (EntityWriterColumns.cpp).
  bool textInColumns(const DxfRecord& r, HxSkEntity& e);
  bool attributes(const DxfRecord& r, HxSkEntity& e);

  // Dimensions without a block, drawn from their definition points (EntityWriterDimension.cpp).
  bool dimensionSketch(const DxfRecord& r, HxSkEntity& e);
  std::wstring dimensionText(const DxfRecord& r, const std::wstring& measurement) const;
  // A dimension's or table's block, drawn once where the block puts it.
  HxSkEntityId writeBlockOnce(const DxfRecord& record, const HxSkBlockId& block, HxSkEntityContainer& container,
                              const HxGeVector3d& base);
  // One entity of the writer's geometry: appended, given its look and drawn, or left out.
  HxSkEntityId writeWith(Writer writer, const DxfRecord& record, HxSkEntityContainer& container,
                         const HxGeVector3d& base);

  // Annotations (EntityWriterAnnotations.cpp).
  bool leader(const DxfRecord& r, HxSkEntity& e);
  bool multiLeader(const DxfRecord& r, HxSkEntity& e);
  bool tolerance(const DxfRecord& r, HxSkEntity& e);
  // An arc length or jogged radius dimension without its block, from its definition points.
  bool dimensionFromPoints(const DxfRecord& r, HxSkEntity& e);
  // A multileader's block content, where it places it; null when it shows none.
  HxSkEntityId writeLeaderBlock(const DxfRecord& r, HxSkEntityContainer& container, const HxGeVector3d& base);
  const DxfDimensionStyle& dimStyleOf(const DxfRecord& r) const;
  // The writers of kinds of later releases: annotations, multilines, wipeouts, images,
  // subdivision meshes and helices; null for other kinds.
  static Writer laterKindWriterFor(const std::string& type);

  // Multilines, wipeouts and image frames (EntityWriterFrames.cpp).
  bool multiline(const DxfRecord& r, HxSkEntity& e);
  bool wipeout(const DxfRecord& r, HxSkEntity& e);
  bool imageFrame(const DxfRecord& r, HxSkEntity& e);
  // Tells what an entity of no writer is left out for, when its kind has a reason of its
  // own: ACIS bodies once per kind, shapes with their shape files; false for other kinds.
  bool reportLeftOut(const DxfRecord& record);

  // Subdivision meshes at their control mesh, and helices (EntityWriterMeshes.cpp).
  bool subdivisionMesh(const DxfRecord& r, HxSkEntity& e);
  bool helix(const DxfRecord& r, HxSkEntity& e);

  static Writer writerFor(const std::string& type);

  const DxfDrawing& m_drawing;
  const ImportSettings& m_settings;
  SceneTables& m_tables;
  ImportReport& m_report;
  HxSkRegAppId m_sourceApp;
  HxSkRegAppId m_attributeApp;
};

// The application name under which entities keep the handle of the record they were made of,
// and the one under which inserts keep their attributes' handles, apart by spaces.
extern const wchar_t* const kSourceHandleApp;
extern const wchar_t* const kAttributeHandlesApp;

// Points of a record: the code's x and the y and z codes 10 and 20 above it.
HxGePoint3d pointOf(const DxfRecord& record, int xCode, const HxGePoint3d& fallback = HxGePoint3d(0, 0, 0));
HxGeVector3d extrusionOf(const DxfRecord& record);
// The rotation of a text of the normal whose baseline runs along the direction.
double rotationAbout(const HxGeVector3d& normal, const HxGeVector3d& along);
// One line of text in the plane of the normal, starting at `at` or placed by its alignment
// point; a null id when it would show nothing.
HxSkGeometryDataId appendTextLine(HxSkEntity& e, const std::wstring& line, const HxGePoint3d& at,
                                  const HxGePoint3d& alignmentPoint, double height, double rotation, double widthFactor,
                                  int alignment, const HxGeVector3d& normal, const HxSkTextStyleId& style);

} // namespace dxfimport
