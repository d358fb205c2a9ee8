/*
 * Lists or thins out the items of a STEP entity's set through one shared walk, whatever class
 * holds the set. A visit record says which of the two is done, and the two public functions differ
 * only in the field they fill. The walk tries one holder class after another until the entity
 * proves to be one, then reads the set by that class's getter and, when thinning, puts a shorter
 * array back by its setter.
 */
#include "document/StepItemSets.h"

#include <StepData_SelectType.hxx>
#include <StepRepr_HArray1OfRepresentationItem.hxx>
#include <StepRepr_Representation.hxx>
#include <StepShape_BrepWithVoids.hxx>
#include <StepShape_ConnectedEdgeSet.hxx>
#include <StepShape_ConnectedFaceSet.hxx>
#include <StepShape_EdgeBasedWireframeModel.hxx>
#include <StepShape_FaceBasedSurfaceModel.hxx>
#include <StepShape_GeometricSet.hxx>
#include <StepShape_HArray1OfConnectedEdgeSet.hxx>
#include <StepShape_HArray1OfConnectedFaceSet.hxx>
#include <StepShape_HArray1OfEdge.hxx>
#include <StepShape_HArray1OfFace.hxx>
#include <StepShape_HArray1OfGeometricSetSelect.hxx>
#include <StepShape_HArray1OfOrientedClosedShell.hxx>
#include <StepShape_HArray1OfShell.hxx>
#include <StepShape_ShellBasedSurfaceModel.hxx>
#include <StepVisual_HArray1OfInvisibleItem.hxx>
#include <StepVisual_HArray1OfLayeredItem.hxx>
#include <StepVisual_Invisibility.hxx>
#include <StepVisual_PresentationLayerAssignment.hxx>

namespace dtkimport {
namespace {

// Some arrays hold select values and others hold handles; the two overloads let one template read
// both. The pointer returned is borrowed and does not keep the entity alive, and it is null for an
// unset item.
const Standard_Transient* entityOf(const StepData_SelectType& select)
{
  return select.Value().get();
}

template <typename T>
const Standard_Transient* entityOf(const opencascade::handle<T>& item)
{
  return item.get();
}

// What is done with the items of a set: listed, or those not kept taken out of it.
struct SetVisit
{
  // Either pointer may be null, which switches that action off. Both point at the caller's
  // objects, so a visit must not outlive the call it is made for.
  std::vector<const Standard_Transient*>* items = nullptr;
  const std::function<bool(const Standard_Transient*)>* kept = nullptr;
};

// Holder and Array are deduced from the getter and setter, so both must be members of the same
// class. The answer tells only whether the entity is a Holder, not whether anything was changed: a
// null set still gives true, which ends the search through the classes.
template <typename Holder, typename Array>
bool visitSet(const Handle(Standard_Transient) & entity, Handle(Array) (Holder::*get)() const,
              void (Holder::*set)(const Handle(Array) &), const SetVisit& visit)
{
  const Handle(Holder) holder = Handle(Holder)::DownCast(entity);
  if (holder.IsNull())
    return false;
  const Handle(Array) items = (holder.get()->*get)();
  if (items.IsNull())
    return true;
  if (visit.items)
    for (int i = items->Lower(); i <= items->Upper(); ++i)
      visit.items->push_back(entityOf(items->Value(i)));
  if (!visit.kept)
    return true;
  // Counts first because the new array needs its length up front. The predicate is asked twice for
  // each item and must answer the same both times, or the second pass would leave slots unset or
  // write past the end.
  int kept = 0;
  for (int i = items->Lower(); i <= items->Upper(); ++i)
    kept += (*visit.kept)(entityOf(items->Value(i))) ? 1 : 0;
  // When all stay, the entity keeps its own array; when none would, the set also stays whole,
  // since it must not become empty.
  if (kept == items->Length() || kept == 0)
    return true;
  // Of five items with two refused, kept is 3 and the new array runs from 1 to 3, in the old
  // order. The old array is not altered, so other holders of it still see all five.
  const Handle(Array) fewer = new Array(1, kept);
  int at = 1;
  for (int i = items->Lower(); i <= items->Upper(); ++i)
    if ((*visit.kept)(entityOf(items->Value(i))))
      fewer->SetValue(at++, items->Value(i));
  (holder.get()->*set)(fewer);
  return true;
}

// The sets of the entity, if it holds one; false when it holds none.
bool visitSets(const Handle(Standard_Transient) & entity, const SetVisit& visit)
{
  // DownCast also accepts derived classes, so a closed shell is handled as a connected face set.
  // The chain stops at the first class that fits, so at most one set of an entity is visited. A
  // new kind of set needs one more line here.
  return visitSet(entity, &StepRepr_Representation::Items, &StepRepr_Representation::SetItems, visit) ||
         visitSet(entity, &StepShape_ConnectedFaceSet::CfsFaces, &StepShape_ConnectedFaceSet::SetCfsFaces, visit) ||
         visitSet(entity, &StepShape_ShellBasedSurfaceModel::SbsmBoundary,
                  &StepShape_ShellBasedSurfaceModel::SetSbsmBoundary, visit) ||
         visitSet(entity, &StepShape_FaceBasedSurfaceModel::FbsmFaces, &StepShape_FaceBasedSurfaceModel::SetFbsmFaces,
                  visit) ||
         visitSet(entity, &StepShape_BrepWithVoids::Voids, &StepShape_BrepWithVoids::SetVoids, visit) ||
         visitSet(entity, &StepShape_GeometricSet::Elements, &StepShape_GeometricSet::SetElements, visit) ||
         visitSet(entity, &StepShape_EdgeBasedWireframeModel::EbwmBoundary,
                  &StepShape_EdgeBasedWireframeModel::SetEbwmBoundary, visit) ||
         visitSet(entity, &StepShape_ConnectedEdgeSet::CesEdges, &StepShape_ConnectedEdgeSet::SetCesEdges, visit) ||
         visitSet(entity, &StepVisual_PresentationLayerAssignment::AssignedItems,
                  &StepVisual_PresentationLayerAssignment::SetAssignedItems, visit) ||
         visitSet(entity, &StepVisual_Invisibility::InvisibleItems, &StepVisual_Invisibility::SetInvisibleItems, visit);
}

} // namespace

// Appends without clearing, so one list can gather several entities' items; an item named twice
// appears twice.
bool itemsOfSet(const Handle(Standard_Transient) & entity, std::vector<const Standard_Transient*>& items)
{
  SetVisit visit;
  visit.items = &items;
  return visitSets(entity, visit);
}

// The result of the walk is dropped: the caller is not told whether the entity held a set or
// whether items were taken out.
void keepItemsOfSet(const Handle(Standard_Transient) & entity,
                    const std::function<bool(const Standard_Transient*)>& kept)
{
  SetVisit visit;
  visit.kept = &kept;
  visitSets(entity, visit);
}

} // namespace dtkimport
