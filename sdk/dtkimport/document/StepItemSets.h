#pragma once

#include <Standard_Handle.hxx>
#include <Standard_Transient.hxx>

#include <functional>
#include <vector>

namespace dtkimport {

// Sets of STEP records whose items stand alone, each drawn or left out by itself: a
// representation's items, a shell's faces, a shell based or face based surface model's
// shells, a solid's voids, a geometric set's elements, a wireframe's edge sets and their
// edges, the items of a layer or of an invisibility.

// The items of the entity's set, added to the list; false when it holds no such set.
bool itemsOfSet(const Handle(Standard_Transient) & entity, std::vector<const Standard_Transient*>& items);

// Takes the items for which kept answers false out of the entity's set, unless that would
// leave it empty.
void keepItemsOfSet(const Handle(Standard_Transient) & entity,
                    const std::function<bool(const Standard_Transient*)>& kept);

} // namespace dtkimport
