/*
 * Walks the subfigure definitions, groups and instances of an IGES model depth first and takes out
 * members that lead back into an open entity or nest too deep. The walk only records which places
 * go from which holder; the holders are rewritten after it has finished, because the places count
 * positions in the unchanged member lists. An instance cannot lose its one definition, so the cut
 * is then made one level up, in the holder of the instance. The result carries the entities left
 * out and a warning for each cut.
 */
#include "document/IgesPlacingCycles.h"

#include <IGESBasic_Group.hxx>
#include <IGESBasic_SingularSubfigure.hxx>
#include <IGESBasic_SubfigureDef.hxx>
#include <IGESData_HArray1OfIGESEntity.hxx>

#include <map>
#include <unordered_map>

namespace dtkimport {
namespace {

// As deep as the text check lets references nest: the transfer overflows an 8 MB stack
// at about 1,500.
constexpr std::size_t kDeepestNesting = 200;

// What the transfer recurses into from the entity: a definition's or group's members, an
// instance's definition.
std::vector<Handle(IGESData_IGESEntity)> placedBy(const Handle(IGESData_IGESEntity) & entity)
{
  // Stays empty for plain geometry, which the walk treats as a leaf. An instance gives one entry
  // even if its definition is null, so the walk has to test for null.
  std::vector<Handle(IGESData_IGESEntity)> out;
  if (const auto definition = Handle(IGESBasic_SubfigureDef)::DownCast(entity); !definition.IsNull()) {
    for (int i = 1; i <= definition->NbEntities(); ++i)
      out.push_back(definition->AssociatedEntity(i));
  } else if (const auto group = Handle(IGESBasic_Group)::DownCast(entity); !group.IsNull()) {
    for (int i = 1; i <= group->NbEntities(); ++i)
      out.push_back(group->Entity(i));
  } else if (const auto instance = Handle(IGESBasic_SingularSubfigure)::DownCast(entity); !instance.IsNull()) {
    out.push_back(instance->Subfigure());
  }
  return out;
}

// Tells the entities that have a member list to cut from an instance, which only points at one
// definition.
bool isHolder(const Handle(IGESData_IGESEntity) & entity)
{
  return entity->IsKind(STANDARD_TYPE(IGESBasic_SubfigureDef)) || entity->IsKind(STANDARD_TYPE(IGESBasic_Group));
}

class PlacingWalk
{
public:
  explicit PlacingWalk(const Handle(IGESData_IGESModel) & model) : m_model(model) {}

  IgesModelMend run()
  {
    // Starts from each entity that places something, not only from top-level ones: in a closed
    // ring each entity is placed by another, so no top would lead into it.
    for (int n = 1; n <= m_model->NbEntities(); ++n)
      if (const Handle(IGESData_IGESEntity) e = m_model->Entity(n); !e.IsNull() && !placedBy(e).empty())
        walk(e);
    for (const auto& [key, dropped] : m_dropped)
      dropMembers(dropped.holder, dropped.places);
    // Moves the result out, so a walk object is good for one run.
    return std::move(m_mend);
  }

private:
  // An entity with no state has not been met yet. Open means it is on the current path, Done that
  // its own walk is over.
  enum class State
  {
    Open,
    Done
  };
  // A holder and the places (1-based) of the members that go from it.
  struct Dropped
  {
    Handle(IGESData_IGESEntity) holder;
    std::set<std::size_t> places;
  };
  struct Frame
  {
    Handle(IGESData_IGESEntity) entity;
    std::vector<Handle(IGESData_IGESEntity)> next;
    // Counts the steps taken. After a step the member just entered is next[at - 1], and at is its
    // 1-based place, the form in which drops are recorded.
    std::size_t at = 0;
  };

  std::string text(const Handle(IGESData_IGESEntity) & e) const
  {
    const char* kind = e->IsKind(STANDARD_TYPE(IGESBasic_SubfigureDef))        ? "SUBFIGURE DEFINITION"
                       : e->IsKind(STANDARD_TYPE(IGESBasic_SingularSubfigure)) ? "SUBFIGURE INSTANCE"
                       : e->IsKind(STANDARD_TYPE(IGESBasic_Group))             ? "GROUP"
                                                                               : "entity";
    // DNum is the directory entry number, which goes up by two per entity: the third entity is D5.
    return std::string("the ") + kind + " at D" + std::to_string(m_model->DNum(e));
  }

  std::string subfigureText(const Handle(IGESData_IGESEntity) & e) const
  {
    // A group, an instance or a definition without a name is told by its kind and directory number
    // instead.
    const auto definition = Handle(IGESBasic_SubfigureDef)::DownCast(e);
    if (definition.IsNull() || definition->Name().IsNull() || definition->Name()->Length() == 0)
      return text(e);
    return "the subfigure \"" + std::string(definition->Name()->ToCString()) + "\"";
  }

  // The member of the frame's holder at its last step goes from that holder.
  void drop(const Frame& holder, const std::string& why)
  {
    const Handle(IGESData_IGESEntity)& member = holder.next[holder.at - 1];
    Dropped& dropped = m_dropped[holder.entity.get()];
    dropped.holder = holder.entity;
    // A place already recorded adds neither a second warning nor a second count, which dropMembers
    // relies on when it sizes the new list.
    if (!dropped.places.insert(holder.at).second)
      return;
    m_mend.leftOut.insert(member.get());
    m_mend.warnings.push_back("IGES: " + why);
  }

  void walk(const Handle(IGESData_IGESEntity) & root)
  {
    if (m_state.count(root.get()))
      return;
    // The path is kept in a vector, not in recursive calls, so a deeply nested model does not use
    // up the call stack here.
    std::vector<Frame> stack{{root, placedBy(root)}};
    m_state[root.get()] = State::Open;
    while (!stack.empty()) {
      Frame& top = stack.back();
      if (top.at == top.next.size()) {
        m_state[top.entity.get()] = State::Done;
        stack.pop_back();
        continue;
      }
      // The step is counted before the member is looked at, so each continue below moves on to the
      // following member.
      const Handle(IGESData_IGESEntity) next = top.next[top.at++];
      if (next.IsNull())
        continue;
      const auto state = m_state.find(next.get());
      // An entity whose walk is over is not entered again, so a definition placed by many
      // instances is walked once.
      if (state != m_state.end() && state->second == State::Done)
        continue;
      std::vector<Handle(IGESData_IGESEntity)> members = placedBy(next);
      if (members.empty())
        continue;
      // A holder's member or an instance's definition that is open closes a cycle: the
      // member that leads into it goes, an instance from the holder that holds it.
      const bool closes = state != m_state.end();
      // With 200 frames on the path a further entity that places something is cut; plain geometry
      // has already been passed over and does not count.
      const bool deep = stack.size() >= kDeepestNesting;
      if (closes || deep) {
        // Say definition A at D1 holds the instance at D3, which places A. The path is A,
        // instance, and the next step finds A open. The top is an instance, so the holder is A's
        // frame one below, its last step is the instance, and that place goes from A.
        const bool fromInstance = !isHolder(top.entity) && stack.size() >= 2;
        const Frame& holder = fromInstance ? stack[stack.size() - 2] : top;
        const Handle(IGESData_IGESEntity)& member = holder.next[holder.at - 1];
        const std::string left =
            fromInstance ? "the instance at D" + std::to_string(m_model->DNum(member)) : text(member);
        if (closes)
          drop(holder, subfigureText(next) + " places itself again through " + left + "; " +
                           (fromInstance ? "that instance" : std::string("it")) + " is left out of " +
                           text(holder.entity));
        else
          drop(holder, left + " nests more than " + std::to_string(kDeepestNesting) +
                           " subfigures and groups deep; it is left out of " + text(holder.entity));
        // The state is set before the pop, because top refers to the frame that the pop destroys.
        // The walk then goes on with the holder's next member.
        if (fromInstance) {
          // The instance's own walk is over: what it places is not placed from here.
          m_state[top.entity.get()] = State::Done;
          stack.pop_back();
        }
        continue;
      }
      m_state[next.get()] = State::Open;
      // The push may move the frames in memory, so top must not be used after it.
      stack.push_back({next, std::move(members)});
    }
  }

  // The holder's members without those that go, by their 1-based place.
  static void dropMembers(const Handle(IGESData_IGESEntity) & entity, const std::set<std::size_t>& gone)
  {
    const auto keep = [&gone](const std::vector<Handle(IGESData_IGESEntity)>& members) {
      Handle(IGESData_HArray1OfIGESEntity) kept;
      // With three members and place 2 gone, count is 2 and members 1 and 3 move to slots 1 and 2.
      // With all gone, no array is made and the holder is given a null list.
      const int count = int(members.size() - gone.size());
      if (count > 0)
        kept = new IGESData_HArray1OfIGESEntity(1, count);
      int at = 1;
      for (std::size_t i = 0; i < members.size(); ++i)
        if (!gone.count(i + 1))
          kept->SetValue(at++, members[i]);
      return kept;
    };
    const std::vector<Handle(IGESData_IGESEntity)> members = placedBy(entity);
    // Init sets all the fields of a definition at once, so the depth and name are passed back
    // unchanged along with the shorter list.
    if (const auto definition = Handle(IGESBasic_SubfigureDef)::DownCast(entity); !definition.IsNull())
      definition->Init(definition->Depth(), definition->Name(), keep(members));
    else if (const auto group = Handle(IGESBasic_Group)::DownCast(entity); !group.IsNull())
      group->Init(keep(members));
  }

  // A reference to the caller's handle, which has to outlive the walk.
  const Handle(IGESData_IGESModel) & m_model;
  std::unordered_map<const Standard_Transient*, State> m_state;
  // Ordered by address, so holders are rewritten in no fixed order. That is harmless, as each is
  // rewritten from its own list; the warnings keep the order of the walk.
  std::map<const Standard_Transient*, Dropped> m_dropped;
  IgesModelMend m_mend;
};

} // namespace

IgesModelMend mendIgesPlacingCycles(const Handle(IGESData_IGESModel) & model)
{
  if (model.IsNull())
    return {};
  return PlacingWalk(model).run();
}

} // namespace dtkimport
