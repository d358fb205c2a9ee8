// Multilines, wipeouts and image frames, and what stays out: ACIS bodies and shapes.
#include "scene/EntityWriter.h"

#include "document/DxfDocumentReader.h"
#include "geometry/Ocs.h"
#include "geometry/Triangulator.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

namespace dxfimport {
namespace {

constexpr long long kClosedMultiline = 2;
// More elements or vertices than these in one multiline are not drawn, and the report says
// so. A multiline style holds at most 16 elements in AutoCAD.
constexpr long long kMaxElements = 16;
constexpr long long kMaxVertices = 100000;

bool finite(const HxGePoint3d& p)
{
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// One vertex of a multiline: where it is, the miter its elements' points lie along, and each
// element's distance along the miter (its first parameter), when the file gives it.
struct MultilineVertex
{
  HxGePoint3d at;
  HxGeVector3d miter;
  std::vector<double> offsets;
};

std::vector<MultilineVertex> multilineVertices(const DxfRecord& r)
{
  std::vector<MultilineVertex> vertices;
  long long parametersLeft = 0; // of the element being read
  bool firstParameter = false;
  for (const DxfGroup& g : r.groups) {
    double value = 0.0;
    if (!parseReal(g.value, value))
      continue;
    if (g.code == 11) {
      if (vertices.size() >= std::size_t(kMaxVertices))
        break;
      vertices.emplace_back();
      vertices.back().at.x = value;
    } else if (vertices.empty()) {
      continue;
    } else if (g.code == 21 || g.code == 31) {
      HxGePoint3d& p = vertices.back().at;
      (g.code == 21 ? p.y : p.z) = value;
    } else if (g.code == 13 || g.code == 23 || g.code == 33) {
      HxGeVector3d& m = vertices.back().miter;
      (g.code == 13 ? m.x : g.code == 23 ? m.y : m.z) = value;
    } else if (g.code == 74) {
      // An element's parameters: its distance along the miter, then the breaks in its line.
      // A count no element can have gives it no parameters.
      if (!wholeNumberIn(value, 0, std::numeric_limits<std::int32_t>::max(), parametersLeft))
        parametersLeft = 0;
      firstParameter = true;
      if (parametersLeft <= 0)
        vertices.back().offsets.push_back(std::nan(""));
    } else if (g.code == 41 && parametersLeft > 0) {
      if (firstParameter)
        vertices.back().offsets.push_back(value);
      firstParameter = false;
      --parametersLeft;
    }
  }
  return vertices;
}

// The style's element offsets, moved by the multiline's justification and scaled.
std::vector<double> styleOffsets(const DxfRecord* style, const DxfRecord& r)
{
  std::vector<double> offsets = style ? style->reals(49) : std::vector<double>();
  if (offsets.empty())
    offsets = {0.5, -0.5};
  const double scale = r.real(40, 1.0);
  double shift = 0.0;
  const long long justification = r.integer(70);
  if (justification == 0)
    shift = -*std::max_element(offsets.begin(), offsets.end());
  else if (justification == 2)
    shift = -*std::min_element(offsets.begin(), offsets.end());
  for (double& offset : offsets)
    offset = (offset + shift) * scale;
  return offsets;
}

// The outline of an image or wipeout in world coordinates: its clip boundary, given in
// pixels from the upper left pixel's centre, else its whole rectangle.
std::vector<HxGePoint3d> imageOutline(const DxfRecord& r)
{
  const HxGePoint3d insertion = pointOf(r, 10);
  const HxGeVector3d u = pointOf(r, 11) - HxGePoint3d(0, 0, 0), v = pointOf(r, 12) - HxGePoint3d(0, 0, 0);
  const double width = r.real(13), height = r.real(23);
  if (!finite(insertion) || u.isZeroLength() || v.isZeroLength() || !(width > 0.0) || !(height > 0.0) ||
      !std::isfinite(width) || !std::isfinite(height))
    return {};
  std::vector<Point2> pixels;
  const std::vector<double> xs = r.reals(14), ys = r.reals(24);
  for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i)
    pixels.push_back({xs[i], ys[i]});
  if (r.integer(71, 1) == 1 && pixels.size() == 2) // a rectangle by two corners
    pixels = {pixels[0], {pixels[1].x, pixels[0].y}, pixels[1], {pixels[0].x, pixels[1].y}};
  if (pixels.size() < 3)
    pixels = {{-0.5, -0.5}, {width - 0.5, -0.5}, {width - 0.5, height - 0.5}, {-0.5, height - 0.5}};
  const HxGePoint3d origin = insertion + u * 0.5 - v * 0.5;
  std::vector<HxGePoint3d> outline;
  for (const Point2& p : pixels)
    outline.push_back(origin + u * p.x + v * (height - p.y));
  if (outline.size() > 3 && outline.front() == outline.back())
    outline.pop_back();
  return outline;
}

// The file part of a path as the drawing wrote it: drawings made on Windows separate their
// folders with backslashes, which a Linux path takes for part of the name.
std::string fileNameOf(const std::string& path)
{
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

bool EntityWriter::multiline(const DxfRecord& r, HxSkEntity& e)
{
  const std::vector<MultilineVertex> vertices = multilineVertices(r);
  if (vertices.size() < 2)
    return false;
  const auto style = m_drawing.objects.find(tableKey(r.text(340)));
  const std::vector<double> fromStyle = styleOffsets(style == m_drawing.objects.end() ? nullptr : &style->second, r);
  const long long asked = std::max<long long>(r.integer(73, (long long)fromStyle.size()), 1);
  const std::size_t elements = std::size_t(std::min(asked, kMaxElements));
  if (asked > kMaxElements)
    m_report.note(r.place + ": MLINE is drawn with its first " + std::to_string(kMaxElements) + " of " +
                  std::to_string(asked) + " elements");
  const auto given =
      std::size_t(std::count_if(r.groups.begin(), r.groups.end(), [](const DxfGroup& g) { return g.code == 11; }));
  if (vertices.size() == std::size_t(kMaxVertices) && given > vertices.size())
    m_report.note(r.place + ": MLINE is drawn with its first " + std::to_string(kMaxVertices) + " of " +
                  std::to_string(given) + " vertices");
  const bool closed = (r.integer(71) & kClosedMultiline) != 0;
  bool drawn = false;
  for (std::size_t k = 0; k < elements; ++k) {
    std::vector<HxGePoint3d> line;
    for (const MultilineVertex& vertex : vertices) {
      double offset = k < vertex.offsets.size() ? vertex.offsets[k] : std::nan("");
      HxGeVector3d miter = vertex.miter;
      if (!std::isfinite(offset) && k < fromStyle.size())
        offset = fromStyle[k];
      if (!std::isfinite(offset) || miter.isZeroLength())
        offset = 0.0;
      else
        miter = miter.normal();
      line.push_back(vertex.at + miter * offset);
    }
    if (closed)
      line.push_back(line.front());
    bool ok = true;
    for (const HxGePoint3d& p : line)
      ok = ok && finite(p);
    if (!ok)
      continue;
    e.appendPolyline(line);
    drawn = true;
  }
  return drawn;
}

bool EntityWriter::wipeout(const DxfRecord& r, HxSkEntity& e)
{
  std::vector<HxGePoint3d> outline = imageOutline(r);
  if (outline.size() < 3)
    return false;
  // Cut into triangles in the outline's own plane.
  const HxGeVector3d u = (pointOf(r, 11) - HxGePoint3d(0, 0, 0)).normal();
  const HxGeVector3d v = (pointOf(r, 12) - HxGePoint3d(0, 0, 0)).normal();
  Loop loop;
  for (const HxGePoint3d& p : outline)
    loop.push_back({(p - outline[0]).dotProduct(u), (p - outline[0]).dotProduct(v)});
  const bool tooCostly = tooCostlyToFill({loop});
  const auto fill = tooCostly ? std::nullopt : triangulateLoops({loop});
  if (!fill) {
    m_report.note(r.named() + ": a WIPEOUT of " + std::to_string(outline.size()) +
                  " clip boundary points is drawn as its boundary, hiding nothing: " + whyNotFilled(tooCostly));
    outline.push_back(outline.front());
    e.appendPolyline(outline);
    return true;
  }
  std::vector<std::int32_t> faces;
  for (const std::array<int, 3>& t : fill->triangles)
    faces.insert(faces.end(), {3, t[0], t[1], t[2]});
  if (faces.empty())
    return false;
  addMadeCorners(*fill, outline);
  e.appendShell(outline, faces);
  // It hides what lies under it in the background's colour.
  const std::uint32_t background = m_settings.background;
  e.setColor(HxSkColorDef(std::uint8_t(background & 0xFF), std::uint8_t(background >> 8 & 0xFF),
                          std::uint8_t(background >> 16 & 0xFF)));
  return true;
}

bool EntityWriter::imageFrame(const DxfRecord& r, HxSkEntity& e)
{
  std::vector<HxGePoint3d> outline = imageOutline(r);
  if (outline.size() < 3)
    return false;
  outline.push_back(outline.front());
  e.appendPolyline(outline);
  // The raster itself is not read: the frame shows where it goes, and the report says which.
  const auto definition = m_drawing.objects.find(tableKey(r.text(340)));
  const std::string file = definition == m_drawing.objects.end() ? std::string() : definition->second.text(1);
  std::error_code error;
  const std::filesystem::path beside = std::filesystem::path(m_drawing.folder) / fileNameOf(file);
  const bool found = !file.empty() &&
                     (std::filesystem::is_regular_file(file, error) || std::filesystem::is_regular_file(beside, error));
  m_report.note(r.place + ": IMAGE \"" + file + "\" is drawn as its frame: " +
                (found ? "this build reads no raster files" : "the file is not found beside the drawing"));
  return true;
}

bool EntityWriter::reportLeftOut(const DxfRecord& record)
{
  const std::string& type = record.type;
  if (type == "3DSOLID" || type == "REGION" || type == "BODY") {
    m_report.skipKind(type, type + " entities are left out: they are ACIS bodies, a closed format");
    return true;
  }
  if (type == "SHAPE") {
    std::string files;
    bool found = false;
    for (const auto& entry : m_drawing.textStyles) {
      if (!entry.second.shapes || entry.second.file.empty())
        continue;
      std::error_code error;
      const std::filesystem::path file = std::filesystem::path(entry.second.file).filename();
      found = found || std::filesystem::is_regular_file(std::filesystem::path(m_drawing.folder) / file, error);
      files += (files.empty() ? "" : ", ") + file.string();
    }
    const std::string why = files.empty() ? "the drawing loads no shape file"
                            : found       ? "this build reads no shape files (" + files + ")"
                                          : "its shape file (" + files + ") is not beside the drawing";
    m_report.skip(type, record.place + ": SHAPE \"" + record.text(2) + "\" is left out: " + why);
    return true;
  }
  return false;
}

} // namespace dxfimport
