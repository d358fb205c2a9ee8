#pragma once

#include "geometry/MeshKernel.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

class TopoDS_Shape;

namespace ifcimport {

struct SolidCutter;
struct SweptProfile;
struct ExactTriangles;
struct BuiltSolid;
struct CutSolid;

// The solid kernel: swept, revolved and CSG solids, booleans and openings as exact B-reps
// on Open CASCADE, tessellated at the end with the deviation. Items it does not model
// exactly (face sets, B-reps given as faces, curves, sections along alignments) come from
// the mesh kernel.
class SolidKernel : public GeometryKernel
{
public:
  SolidKernel(Placements& placements, const Tessellation& tessellation, double angleUnit);
  ~SolidKernel() override;

  void beginProduct(std::uint64_t product) override;
  void addItem(const IfcRecord& item, const Transform& placement, std::vector<ItemGeometry>& out) override;
  void subtract(std::vector<ItemGeometry>& host, const std::vector<ItemGeometry>& openings) override;
  void finish(std::vector<ItemGeometry>& items) override;
  std::vector<GeometryError> takeLeftOut() override { return m_mesh.takeLeftOut(); }
  GeometryKernel* fallback() override { return &m_mesh; }

private:
  bool isExact(const IfcRecord& item) const;
  TopoDS_Shape shape(const IfcRecord& item);
  TopoDS_Shape shapeOfContent(const IfcRecord& item, BuiltSolid*& kept);
  TopoDS_Shape extrusion(const IfcRecord& item);
  const TopoDS_Shape& sweptProfile(std::uint64_t label, const IfcRecord& profile, Vec3 direction, double depth);
  TopoDS_Shape revolution(const IfcRecord& item);
  bool isMade(const IfcRecord& item) const;
  TopoDS_Shape boolean(const IfcRecord& item);
  TopoDS_Shape flatBoolean(const IfcRecord& item, const FlatBoolean& flat);
  TopoDS_Shape fuseAll(const std::vector<TopoDS_Shape>& solids, const std::vector<const IfcRecord*>& halfSpaces,
                       std::uint64_t label);
  TopoDS_Shape cutAll(const TopoDS_Shape& solid, const std::vector<std::pair<const IfcRecord*, TopoDS_Shape>>& cutters,
                      std::uint64_t label, bool mayVanish);
  std::vector<Region> regionsOf(const IfcRecord& profile);
  // The operand's shape; a null one where it cannot be made or bounds no volume, named as
  // left out of its boolean.
  TopoDS_Shape usableOperand(const IfcRecord& item);
  TopoDS_Shape usableHalfSpace(const IfcRecord& item, const Box3& around, bool placedFirst = true);
  bool isPolygonal(const IfcRecord& item, std::unordered_map<std::uint64_t, bool>& judged) const;
  bool isPolygonalLeaf(const IfcRecord& item) const;
  bool isPolygonalProfile(const IfcRecord& profile) const;
  bool isStraight(const IfcRecord* curve, unsigned depth = 0) const;
  bool isCutAlongChords(const IfcRecord& item, std::unordered_map<std::uint64_t, bool>& judged) const;
  void addCutAlongChords(const IfcRecord& item, const Transform& placement, std::vector<ItemGeometry>& out);
  static bool isFilletedSection(const IfcRecord& profile);
  TopoDS_Shape halfSpace(const IfcRecord& item, const Box3& other);
  TopoDS_Shape primitive(const IfcRecord& item);
  std::vector<SolidCutter> cuttersOf(const std::vector<ItemGeometry>& openings);
  void cutSolid(ItemGeometry& host, std::vector<SolidCutter>& cutters);
  bool cutExactly(ItemGeometry& host, std::vector<SolidCutter>& cutters, const std::vector<std::size_t>& near);
  static std::optional<std::string> cutContent(const SolidShape& host, const std::vector<SolidCutter>& cutters,
                                               const std::vector<std::size_t>& near);
  void cutMesh(ItemGeometry& host, std::vector<SolidCutter>& cutters, const std::vector<std::size_t>& near);
  bool chargeExactFaces(std::size_t faces);
  void asMeshes(std::vector<ItemGeometry>& items);
  Mesh tessellate(const TopoDS_Shape& shape, std::uint64_t label);
  void closeShell(Mesh& mesh) const;
  bool placedExactTriangles(const TopoDS_Shape& shape, Mesh& out);
  TopoDS_Shape operand(const IfcRecord& item);
  void chargeBeforeBuilding(std::uint64_t label, std::size_t points);
  void takeExactPoints(std::size_t points);

  Placements& m_placements;
  const IfcRecordTable& m_table;
  Tessellation m_tessellation;
  double m_angleUnit;
  MeshKernel m_mesh;
  int m_nesting = 0;             // of operands within booleans
  std::size_t m_estimate = 0;    // the points charged ahead for the solid being built
  std::size_t m_exactPoints = 0; // the profile points of the product's exact solids
  std::size_t m_exactFaces = 0;  // the faces the product's exact booleans were given
  bool m_exactSpent = false;     // the rest of the product goes to the mesh kernel
  // Boolean operands of the product being built, each built once however often shared.
  std::unordered_map<std::uint64_t, std::shared_ptr<SolidShape>> m_operands;
  std::unordered_map<std::uint64_t, std::exception_ptr> m_failedOperands; // what each that failed threw
  // Items the product lists again at the same place share one solid, built and meshed once.
  std::unordered_map<std::string, std::shared_ptr<SolidShape>> m_listed;
  // Profiles swept by the kernel's items, by profile, direction and depth, across products.
  std::unordered_map<std::string, std::unique_ptr<SweptProfile>> m_swept;
  // Solids of items that are neither booleans nor cut, by the items' content, across products.
  std::unordered_map<std::string, std::unique_ptr<BuiltSolid>> m_built;
  // Cuts of such solids by such openings, by their content and the openings' places on them.
  std::unordered_map<std::string, std::unique_ptr<CutSolid>> m_cuts;
  // The exact triangles of the solids those items share, by solid.
  std::unordered_map<const void*, std::unique_ptr<ExactTriangles>> m_exactTriangles;
};

} // namespace ifcimport
