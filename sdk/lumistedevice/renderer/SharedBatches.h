#pragma once

#include "vectorizer/DisplayList.h"

#include "ge/HxGeExtents3d.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// Entities drawn together: consecutive entities of a list that the rendition draws alike
// (opaque triangles, no image, no blocks placed, not highlighted, not cut, the same
// sectioning and shadows) share one metafile, in which each entity's triangles are picked as
// the entity and triangles of one colour share a draw. The frame then costs about a draw per
// colour where it cost a metafile per entity.
namespace lumistedevice {

struct SharedBatch
{
  // The metafile's id (0 until the batch is listed) and whether it was built.
  std::uint64_t id = 0;
  bool built = false;
  // The members in drawing order, and the vertices each held when the batch was planned
  // (their displays may have given their arrays to the metafile since).
  std::vector<std::shared_ptr<DisplayEntity>> members;
  std::vector<std::size_t> vertices;
  HxGeExtents3d extents;
  // How its members are drawn, as the first one was when the batch was planned.
  bool sectionable = true;
  bool solidBody = true;
  bool castsShadows = true;
  bool receivesShadows = true;
  // The depth step its members share, -1 where the view steps none apart.
  int depthStep = -1;
};

class SharedBatchPlanner
{
public:
  // About a frame's slice for a software GL: small enough that building a batch again for
  // one changed member stays quick, large enough that draws are few.
  static constexpr std::size_t kBatchVertices = std::size_t(1) << 16;

  // Whether the entity may share a batch, while the view cuts (has cutting planes) or not.
  static bool joins(const DisplayEntity& entity, bool viewCuts);
  // Whether two entities that join are drawn alike and may share one batch.
  static bool drawnAlike(const DisplayEntity& a, const DisplayEntity& b);
  // The depth step a shaded view draws a sectionable entity's faces at, kept from frame to
  // frame: coplanar faces of two products fight only where their steps are the same.
  static int depthStepOf(const DisplayEntity& entity);

  // Plans against the batches of the last frame. In a view that steps products apart
  // (`stepped`: in 3D), a run's sectionable entities are batched by their depth steps.
  SharedBatchPlanner(std::vector<SharedBatch> previous, bool stepped);

  // The batches of a run of consecutive entities drawn alike: the last frame's batches whose
  // members stand in the run as they stood in them, kept with their metafiles, and new
  // batches (id 0) of up to kBatchVertices for the others; in drawing order, or by depth
  // step and by colour within one.
  std::vector<SharedBatch> plan(const std::vector<std::shared_ptr<DisplayEntity>>& run);
  // The last frame's batches that no run kept.
  std::vector<SharedBatch> unkept() const;

private:
  // The vertices of an entity, also of one whose arrays went into a batch of the last frame.
  std::size_t verticesOf(const DisplayEntity& entity) const;
  // Whether the last frame's batch starts at run[at] with the same members, in order.
  bool keeps(const SharedBatch& batch, const std::vector<std::shared_ptr<DisplayEntity>>& run, std::size_t at) const;
  // The same for a run of one depth step (-1 for none).
  void planStep(const std::vector<std::shared_ptr<DisplayEntity>>& run, int depthStep,
                std::vector<SharedBatch>& planned);

  std::vector<SharedBatch> m_previous;
  bool m_stepped = false;
  std::vector<bool> m_kept;
  // The last frame's batches by their first member.
  std::map<const DisplayEntity*, std::size_t> m_byFirstMember;
  std::map<const DisplayEntity*, std::size_t> m_previousVertices;
};

} // namespace lumistedevice
