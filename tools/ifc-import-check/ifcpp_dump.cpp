// ifcpp-dump FILE: the second peer of the comparison. IfcPlusPlus (Debian's
// libifcplusplus-dev), a public IFC library, turns the file into meshes, and this prints them
// as ifc-import-dump prints ours: per product with triangles its instance number, triangle
// count, enclosed volume and box, in file units. It is never part of the build: compile it by
// hand for a comparison run,
//
//   g++ -std=c++17 -O2 -o ifcpp-dump ifcpp_dump.cpp -I/usr/include/carve -lIfcPlusPlus -lcarve
//
// and name it in PEER_DUMP for compare_with_webifc.js.
#include <ifcpp/IFC4/include/IfcProduct.h>
#include <ifcpp/geometry/Carve/GeometryConverter.h>
#include <ifcpp/model/BuildingModel.h>
#include <ifcpp/reader/ReaderSTEP.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

namespace {

struct Summary
{
  std::size_t triangles = 0;
  double volume = 0.0;
  carve::geom::vector<3> min, max, origin;
  bool empty = true;
};

void addMeshSet(Summary& s, const carve::mesh::MeshSet<3>& meshset, const carve::math::Matrix& toWorld, double scale)
{
  for (const carve::mesh::Mesh<3>* mesh : meshset.meshes)
    for (const carve::mesh::Face<3>* face : mesh->faces) {
      std::vector<carve::geom::vector<3>> corners;
      const carve::mesh::Edge<3>* edge = face->edge;
      for (std::size_t i = 0; i < face->n_edges; ++i, edge = edge->next)
        corners.push_back(toWorld * edge->vert->v * (1.0 / scale));
      for (const auto& p : corners) {
        if (s.empty) {
          s.min = s.max = s.origin = p;
          s.empty = false;
        }
        for (int k = 0; k < 3; ++k) {
          s.min.v[k] = std::min(s.min.v[k], p.v[k]);
          s.max.v[k] = std::max(s.max.v[k], p.v[k]);
        }
      }
      for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        const auto a = corners[0] - s.origin, b = corners[i] - s.origin, c = corners[i + 1] - s.origin;
        s.volume += carve::geom::dot(a, carve::geom::cross(b, c)) / 6.0;
        ++s.triangles;
      }
    }
}

} // namespace

int main(int argc, char** argv)
{
  if (argc < 2) {
    std::fprintf(stderr, "usage: ifcpp-dump FILE\n");
    return 2;
  }
  shared_ptr<BuildingModel> model(new BuildingModel());
  shared_ptr<ReaderSTEP> reader(new ReaderSTEP());
  // Its own file opening fails on this platform; the text is handed over instead.
  std::ifstream in(argv[1], std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  reader->loadModelFromString(text, model);
  GeometryConverter converter(model);
  converter.clearMessagesCallback();
  converter.convertGeometry();
  const double unit = model->getUnitConverter() ? model->getUnitConverter()->getLengthInMeterFactor() : 1.0;
  std::size_t all = 0;
  std::printf("{\"lengthUnit\": %.12g, \"products\": [", unit);
  bool first = true;
  for (auto& [id, product] : converter.getShapeInputData()) {
    if (product->m_ifc_object_definition.expired())
      continue;
    shared_ptr<IfcObjectDefinition> definition(product->m_ifc_object_definition);
    if (!dynamic_pointer_cast<IfcProduct>(definition))
      continue;
    Summary s;
    const carve::math::Matrix toWorld = product->getTransform();
    for (const auto& representation : product->m_vec_representations)
      for (const auto& item : representation->m_vec_item_data) {
        for (const auto& meshset : item->m_meshsets)
          addMeshSet(s, *meshset, toWorld, unit);
        for (const auto& meshset : item->m_meshsets_open)
          addMeshSet(s, *meshset, toWorld, unit);
      }
    if (s.triangles == 0)
      continue;
    all += s.triangles;
    std::printf("%s\n  {\"id\": %d, \"triangles\": %zu, \"volume\": %.9g, \"min\": [%.9g, %.9g, %.9g], \"max\": [%.9g, "
                "%.9g, %.9g]}",
                first ? "" : ",", id, s.triangles, s.volume, s.min.x, s.min.y, s.min.z, s.max.x, s.max.y, s.max.z);
    first = false;
  }
  std::printf("\n], \"triangles\": %zu}\n", all);
  return 0;
}
