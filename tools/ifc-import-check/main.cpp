// ifc-import-dump FILE [DEVIATION [MODELER]]: imports the file as the viewer does (DEVIATION in
// millimetres, MODELER 0 mesh or 2 solid) and prints one JSON object on stdout and nothing else:
// the length unit in metres, the plane angle unit and where it came from, the file's schema and
// the one it was read with, the counts of the items skipped and of those drawn another way, and
// per drawn product its instance number, triangle count, enclosed volume, area and box in model
// units (the box of all it draws, and shellMin and shellMax of its triangles alone), and its
// unmatched edges: directed edges without a reverse partner once corners closer than 1e-5 m are
// one (zero for a closed, consistently turned mesh). A number that overflowed is written null.
// Last, the seconds the import took and those the measuring of its products took afterwards,
// each as wall time and as the processor time of all the process's threads: the measuring is no
// part of the import. The import's notes, what was skipped and what was drawn another way go to
// stderr.
#include "document/EntityShells.h"
#include "document/IfcImporter.h"

#include "lumiste/HxSkLumiste.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Wall and processor time since it started.
class Stopwatch
{
public:
  double wallSeconds() const
  {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_wall).count();
  }
  double cpuSeconds() const { return double(std::clock() - m_cpu) / CLOCKS_PER_SEC; }
  std::string json() const
  {
    return "{\"wall\": " + ifcimport::jsonNumber(wallSeconds()) + ", \"cpu\": " + ifcimport::jsonNumber(cpuSeconds()) +
           "}";
  }

private:
  std::chrono::steady_clock::time_point m_wall = std::chrono::steady_clock::now();
  std::clock_t m_cpu = std::clock();
};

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

void printProduct(std::uint64_t label, const HxSkEntityId& id, double lengthUnit, bool first)
{
  using ifcimport::jsonNumber;
  const ifcimport::EntityShells s = ifcimport::measureShells(*id.openObject(), 1e-5 / lengthUnit);
  const auto point = [](const HxGePoint3d& p) {
    return "[" + jsonNumber(p.x) + ", " + jsonNumber(p.y) + ", " + jsonNumber(p.z) + "]";
  };
  std::printf("%s\n  {\"id\": %llu, \"triangles\": %zu, \"volume\": %s, \"area\": %s, \"min\": %s, \"max\": %s, "
              "\"openEdges\": %zu",
              first ? "" : ",", static_cast<unsigned long long>(label), s.triangles, jsonNumber(s.volume).c_str(),
              jsonNumber(s.area).c_str(), point(s.box.minPoint()).c_str(), point(s.box.maxPoint()).c_str(),
              s.unmatchedEdges);
  if (s.triangles)
    std::printf(", \"shellMin\": %s, \"shellMax\": %s", point(s.shellBox.minPoint()).c_str(),
                point(s.shellBox.maxPoint()).c_str());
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
    const Stopwatch importing;
    const ifcimport::IfcImportReport report =
        ifcimport::IfcImporter(params).run(argv[1], *db.openObject(HxSk::kForWrite), nullptr);
    const std::string imported = importing.json();
    const Stopwatch measuring;
    std::printf("{\"lengthUnit\": %s, \"angleUnit\": \"%s\", \"angleUnitFrom\": \"%s\", \"fileSchema\": \"%s\", "
                "\"schema\": \"%s\", \"skipped\": %zu, \"drawnAnotherWay\": %zu, \"triangles\": %zu, \"products\": [",
                ifcimport::jsonNumber(report.lengthUnit, 12).c_str(),
                ifcimport::angleUnitName(report.angleUnit.toRadians).c_str(),
                ifcimport::angleUnitSourceName(report.angleUnit.source), jsonText(report.fileSchema).c_str(),
                jsonText(report.schema).c_str(), report.skipped.size(), report.drawnAnotherWay.size(),
                report.scene.triangles);
    bool first = true;
    for (const auto& [label, id] : report.entities) {
      printProduct(label, id, report.lengthUnit, first);
      first = false;
    }
    std::printf("\n], \"seconds\": {\"import\": %s, \"measure\": %s}}\n", imported.c_str(), measuring.json().c_str());
    for (const std::string& note : report.notes)
      std::fprintf(stderr, "note: %s\n", note.c_str());
    for (const auto& s : report.skipped)
      std::fprintf(stderr, "skipped #%llu: %s\n", static_cast<unsigned long long>(s.label), s.reason.c_str());
    for (const auto& s : report.drawnAnotherWay)
      std::fprintf(stderr, "drawn another way #%llu: %s\n", static_cast<unsigned long long>(s.label), s.reason.c_str());
  } catch (const HxSkError& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    status = 1;
  }
  hxSkUninitialize();
  return status;
}
