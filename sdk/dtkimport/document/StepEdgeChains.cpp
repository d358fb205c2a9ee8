#include "document/StepEdgeChains.h"

#include <StepShape_Edge.hxx>
#include <StepShape_OrientedEdge.hxx>

#include <cctype>
#include <unordered_map>
#include <vector>

namespace dtkimport {
namespace {

// Real models orient an edge once, a seam edge at most twice: far past any of them, and far
// below the depth that runs out of stack.
constexpr std::size_t kDeepestChain = 64;

// "#43 SEAM_EDGE": the instance and its type as the schema spells it.
std::string instanceText(const Handle(StepData_StepModel) & model, const Handle(Standard_Transient) & entity)
{
  std::string name = entity->DynamicType()->Name();
  name.erase(0, name.find('_') + 1);
  std::string type;
  for (const char c : name) {
    if (std::isupper(static_cast<unsigned char>(c)) && !type.empty())
      type += '_';
    type += char(std::toupper(static_cast<unsigned char>(c)));
  }
  return "#" + std::to_string(model->IdentLabel(entity)) + " " + type;
}

std::string chainText(const Handle(StepData_StepModel) & model, const std::vector<Handle(StepShape_Edge)>& chain,
                      std::size_t from)
{
  std::string text;
  for (std::size_t i = from; i < chain.size(); ++i)
    text += instanceText(model, chain[i]) + ", ";
  return text + "#" + std::to_string(model->IdentLabel(chain[from])) + " again";
}

} // namespace

std::string orientedEdgeChainProblem(const Handle(StepData_StepModel) & model)
{
  // How many edges each walked edge heads down to an edge of its own, itself counted; 0
  // while the walk that reached it is open.
  std::unordered_map<const Standard_Transient*, std::size_t> depth;
  const int count = model.IsNull() ? 0 : model->NbEntities();
  for (int n = 1; n <= count; ++n) {
    Handle(StepShape_Edge) edge = Handle(StepShape_OrientedEdge)::DownCast(model->Value(n));
    std::vector<Handle(StepShape_Edge)> chain;
    std::size_t below = 0;
    // Each oriented edge names one edge: the walk from one either ends, meets a chain walked
    // before, or meets an edge of its own walk again.
    while (!edge.IsNull()) {
      const auto [at, added] = depth.emplace(edge.get(), 0);
      if (!added && at->second > 0) {
        below = at->second;
        break;
      }
      if (!added) {
        std::size_t from = 0;
        while (chain[from] != edge)
          ++from;
        return "the oriented edge " + instanceText(model, edge) + " comes back to itself through the edges it " +
               "orients (" + chainText(model, chain, from) + "), where an edge that is no oriented edge belongs";
      }
      chain.push_back(edge);
      const Handle(StepShape_OrientedEdge) oriented = Handle(StepShape_OrientedEdge)::DownCast(edge);
      edge = oriented.IsNull() ? Handle(StepShape_Edge)() : oriented->EdgeElement();
    }
    if (chain.size() + below > kDeepestChain)
      return "the oriented edge " + instanceText(model, chain.front()) + " orients edges more than " +
             std::to_string(kDeepestChain) + " deep before it reaches one that is no oriented edge";
    for (std::size_t i = 0; i < chain.size(); ++i)
      depth[chain[i].get()] = below + chain.size() - i;
  }
  return std::string();
}

} // namespace dtkimport
