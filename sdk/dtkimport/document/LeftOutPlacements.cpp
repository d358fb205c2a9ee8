/*
 * Puts assembly placements that were cut from the STEP text back into the transferred document as
 * components. The cut records are followed in the text to a parent, a child and a transformation;
 * the two products are then matched by instance number to the labels the transfer made, and a
 * component is added under the parent. The transfer therefore has to be done already. Each dropped
 * placement ends up counted as either added or lost.
 */
#include "document/LeftOutPlacements.h"

#include "document/StepPlacement.h"
#include "document/StepRecords.h"
#include "document/TransferredLabels.h"
#include "io/OcctText.h"

#include <TDataStd_Name.hxx>
#include <TDF_Label.hxx>
#include <TopLoc_Location.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Trsf.hxx>

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace dtkimport {
namespace {

struct LeftOut
{
  std::uint64_t parent = 0, child = 0; // product definitions
  std::string name;
  gp_Trsf placement;
};

// Follows each left-out placement to its products and its transformation: the usage
// occurrence, the shape that defines it, the link of that shape to a representation
// relationship and the relationship's transformation. The pre-check cut exactly these
// records; they are read from the file's own text.
std::vector<LeftOut> leftOutOf(const StepRecords& records, const StepRepair& repair, std::size_t& lost)
{
  std::unordered_set<std::uint64_t> dropped;
  for (const std::size_t at : repair.droppedPlacements)
    if (const std::uint64_t number = records.numberAt(at))
      dropped.insert(number);
  std::unordered_map<std::uint64_t, std::uint64_t> shapeOf, linkOf; // occurrence -> its shape -> its relationship
  for (const auto& [begin, end] : repair.cutRecords) {
    const std::uint64_t number = records.numberAt(begin);
    if (!number || dropped.count(number))
      continue;
    // The records refer backwards, from shape to occurrence and from link to shape, so both maps
    // are keyed by what is referred to. If shape #30 has #20 as its third parameter and a link
    // record holds (#35, #30), shapeOf gives 20 -> 30 and linkOf 30 -> 35, which leads from
    // occurrence 20 to relationship 35.
    if (const auto p = records.parameters(number, "PRODUCT_DEFINITION_SHAPE"); p.size() >= 3)
      shapeOf.emplace(StepRecords::reference(p[2]), number);
    else if (const auto c = records.parameters(number, "CONTEXT_DEPENDENT_SHAPE_REPRESENTATION"); c.size() >= 2)
      linkOf.emplace(StepRecords::reference(c[1]), StepRecords::reference(c[0]));
  }
  std::vector<LeftOut> placements;
  for (const std::size_t at : repair.droppedPlacements) {
    const std::uint64_t number = records.numberAt(at);
    const std::vector<std::string_view> p = records.parameters(number, "NEXT_ASSEMBLY_USAGE_OCCURRENCE");
    const auto shape = shapeOf.find(number);
    const auto link = shape == shapeOf.end() ? linkOf.end() : linkOf.find(shape->second);
    std::optional<gp_Trsf> placement;
    if (link != linkOf.end()) {
      const auto relation = records.parameters(link->second, "REPRESENTATION_RELATIONSHIP_WITH_TRANSFORMATION");
      if (relation.size() == 1)
        placement = stepTransformation(records, StepRecords::reference(relation[0]));
    }
    // Parent and child are the fourth and fifth parameters, so a shorter record cannot be placed,
    // nor can one whose chain broke off before a transformation.
    if (p.size() < 5 || !placement) {
      ++lost;
      continue;
    }
    LeftOut placed{StepRecords::reference(p[3]), StepRecords::reference(p[4]), std::string(StepRecords::text(p[1])),
                   *placement};
    // An occurrence with an empty name goes by its id, the first parameter.
    if (placed.name.empty())
      placed.name = std::string(StepRecords::text(p[0]));
    placements.push_back(std::move(placed));
  }
  return placements;
}

} // namespace

RestoredPlacements restoreLeftOutPlacements(std::string_view text, const StepRepair& repair,
                                            STEPCAFControl_Reader& reader, const Handle(TDocStd_Document) & document,
                                            double millimetres)
{
  RestoredPlacements restored;
  if (repair.droppedPlacements.empty())
    return restored;
  const StepRecords records(text);
  const std::vector<LeftOut> placements = leftOutOf(records, repair, restored.lost);
  // The product definitions' shapes, as the transfer made them, by instance number.
  std::unordered_set<std::uint64_t> wanted;
  for (const LeftOut& p : placements)
    wanted.insert(p.parent), wanted.insert(p.child);
  const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document->Main());
  std::unordered_map<std::uint64_t, TDF_Label> labelOf = transferredLabels(reader, shapes, wanted);
  for (const LeftOut& p : placements) {
    // For a product that has no entry, operator[] makes a null label, which the test below counts
    // as lost.
    const TDF_Label& parent = labelOf[p.parent];
    const TDF_Label& child = labelOf[p.child];
    if (parent.IsNull() || child.IsNull() || !XCAFDoc_ShapeTool::IsAssembly(parent)) {
      ++restored.lost;
      continue;
    }
    const TDF_Label component =
        shapes->AddComponent(parent, child, TopLoc_Location(inMillimetres(p.placement, millimetres)));
    if (component.IsNull()) {
      ++restored.lost;
      continue;
    }
    if (!p.name.empty())
      TDataStd_Name::Set(component, TCollection_ExtendedString(p.name.c_str(), true));
    ++restored.added;
  }
  // Run once after the last component is in, since it recomputes the assemblies' shapes from their
  // components.
  shapes->UpdateAssemblies();
  return restored;
}

} // namespace dtkimport
