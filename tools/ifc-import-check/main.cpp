// ifc-import-dump FILE [DEVIATION [MODELER]]: imports the file as the viewer does (DEVIATION in
// millimetres, MODELER 0 mesh or 2 solid) and prints one
// JSON object on stdout and nothing else: the length unit in metres, the plane angle unit and
// where it came from, the file's schema and the one it was read with, the skipped items, and per
// drawn product its instance number, triangle count, enclosed volume and box in model units (the
// box of all it draws, and shellMin and shellMax of its triangles alone), and
// its unmatched edges: directed edges without a reverse partner once corners closer than 1e-5 m
// are one (zero for a closed, consistently turned mesh).
// The import's notes and what was skipped go to stderr.
#include "document/IfcImporter.h"

#include "lumiste/HxSkLumiste.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The text as a JSON string's content: quotes, backslashes and control characters escaped.
std::string jsonText(const std::string& text)
{
  std::string out;
  for (const char c : text) {
    if (c == '"' || c == '\\')
      out += {'\\', c};
    else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else
      out += c;
  }
  return out;
}

// Welds corners to a grid of `weld` and balances each edge against its reverse: the sum of the
// imbalances counts the edges that bound a hole or join faces turned against each other.
class EdgeBalance
{
public:
  explicit EdgeBalance(double weld) : m_weld(weld) {}

  void add(const HxGePoint3d& a, const HxGePoint3d& b, const HxGePoint3d& c)
  {
    const int p = corner(a), q = corner(b), r = corner(c);
    if (p == q || q == r || p == r)
      return;
    for (const auto& [from, to] : {std::pair{p, q}, std::pair{q, r}, std::pair{r, p}})
      m_balance[{std::min(from, to), std::max(from, to)}] += from < to ? 1 : -1;
  }

  std::size_t unmatched() const
  {
    std::size_t n = 0;
    for (const auto& entry : m_balance)
      n += static_cast<std::size_t>(std::abs(entry.second));
    return n;
  }

private:
  int corner(const HxGePoint3d& p)
  {
    const auto key =
        std::make_tuple(std::llround(p.x / m_weld), std::llround(p.y / m_weld), std::llround(p.z / m_weld));
    return m_corners.emplace(key, static_cast<int>(m_corners.size())).first->second;
  }

  double m_weld;
  std::map<std::tuple<long long, long long, long long>, int> m_corners;
  std::map<std::pair<int, int>, int> m_balance;
};

void printProduct(std::uint64_t label, const HxSkEntityId& id, double lengthUnit, bool first)
{
  const auto entity = id.openObject();
  std::size_t triangles = 0;
  double volume = 0.0; // enclosed by the shells, about the box's corner to keep its digits
  const HxGeExtents3d box = entity->getExtents();
  const HxGePoint3d o = box.minPoint();
  EdgeBalance edges(1e-5 / lengthUnit);
  HxGeExtents3d shells;
  for (const HxSkGeometryDataId& geometry : entity->getGeometryDataList())
    if (const auto shell = geometry.openAsShell(); !shell.isNull()) {
      triangles += shell->getFacesCount();
      const auto v = shell->getVertices();
      const auto f = shell->getFaces();
      for (std::size_t i = 0; i + 3 < f.size(); i += f[i] + 1) {
        if (f[i] != 3)
          continue;
        edges.add(v[f[i + 1]], v[f[i + 2]], v[f[i + 3]]);
        for (int k = 1; k <= 3; ++k)
          shells.addPoint(v[f[i + k]]);
        const HxGeVector3d a = v[f[i + 1]] - o, b = v[f[i + 2]] - o, c = v[f[i + 3]] - o;
        volume += (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x)) / 6.0;
      }
    }
  std::printf("%s\n  {\"id\": %llu, \"triangles\": %zu, \"volume\": %.9g, \"min\": [%.9g, %.9g, %.9g], \"max\": [%.9g, "
              "%.9g, %.9g], \"openEdges\": %zu",
              first ? "" : ",", static_cast<unsigned long long>(label), triangles, volume, box.minPoint().x,
              box.minPoint().y, box.minPoint().z, box.maxPoint().x, box.maxPoint().y, box.maxPoint().z,
              edges.unmatched());
  if (triangles)
    std::printf(", \"shellMin\": [%.9g, %.9g, %.9g], \"shellMax\": [%.9g, %.9g, %.9g]", shells.minPoint().x,
                shells.minPoint().y, shells.minPoint().z, shells.maxPoint().x, shells.maxPoint().y,
                shells.maxPoint().z);
  std::printf("}");
}

} // namespace

int main(int argc, char** argv)
{
  if (argc < 2) {
    std::fprintf(stderr, "usage: ifc-import-dump FILE [DEVIATION [MODELER]]\n");
    return 2;
  }
  hxSkInitialize();
  int status = 0;
  try {
    HxSkIfcImportParams params;
    if (argc > 2)
      params.setDeviation(std::atof(argv[2]));
    if (argc > 3)
      params.setModelerType(static_cast<std::uint8_t>(std::atoi(argv[3])));
    const HxSkDatabaseId db = hxSkGetFactory().createDatabase();
    const ifcimport::IfcImportReport report =
        ifcimport::IfcImporter(params).run(argv[1], *db.openObject(HxSk::kForWrite), nullptr);
    std::printf("{\"lengthUnit\": %.12g, \"angleUnit\": \"%s\", \"angleUnitFrom\": \"%s\", \"fileSchema\": \"%s\", "
                "\"schema\": \"%s\", \"skipped\": %zu, \"triangles\": %zu, \"products\": [",
                report.lengthUnit, ifcimport::angleUnitName(report.angleUnit.toRadians).c_str(),
                ifcimport::angleUnitSourceName(report.angleUnit.source), jsonText(report.fileSchema).c_str(),
                jsonText(report.schema).c_str(), report.skipped.size(), report.scene.triangles);
    bool first = true;
    for (const auto& [label, id] : report.entities) {
      printProduct(label, id, report.lengthUnit, first);
      first = false;
    }
    std::printf("\n]}\n");
    for (const std::string& note : report.notes)
      std::fprintf(stderr, "note: %s\n", note.c_str());
    for (const auto& s : report.skipped)
      std::fprintf(stderr, "skipped #%llu: %s\n", static_cast<unsigned long long>(s.label), s.reason.c_str());
  } catch (const HxSkError& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    status = 1;
  }
  hxSkUninitialize();
  return status;
}
