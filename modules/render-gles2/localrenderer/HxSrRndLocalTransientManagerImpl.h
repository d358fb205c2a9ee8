#pragma once

#include "HxSrRndLocalTransient.h"
#include "HxSrRndLocalTransientManager.h"
#include "ge/HxGeExtents3d.h"

#include <list>
#include <map>

class HxSrRndBaseLocalRendition;

// The transients of a local renderer by viewport: each invalid (or dynamic) transient is
// built into a metafile at every update for each of its viewports, and the metafiles are
// played over the main overlay while the viewport is presented.
class HxSrRndLocalTransientManagerImpl : public HxSrRndLocalTransientManager
{
public:
  HxSrRndLocalTransientManagerImpl() = default;
  HxSrRndLocalTransientManagerImpl(const HxSrRndLocalTransientManagerImpl&) = delete;
  HxSrRndLocalTransientManagerImpl& operator=(const HxSrRndLocalTransientManagerImpl&) = delete;
  ~HxSrRndLocalTransientManagerImpl() override { detachAll(); }

  void attachTransient(std::uint64_t viewportId, HxSrRndLocalTransient* transient) override;
  void detachTransient(std::uint64_t viewportId, HxSrRndLocalTransient* transient) override;
  void detachTransient(HxSrRndLocalTransient* transient) override;
  void detachAll(std::uint64_t viewportId) override;
  void detachAll() override;
  void invalidateTransient(HxSrRndLocalTransient* transient) override;
  void invalidateTransient(std::uint64_t viewportId, HxSrRndLocalTransient* transient) override;
  void invalidate(std::uint64_t viewportId) override;
  void invalidate() override;

  // Builds what is invalid; true when anything was attached, detached or built.
  bool update(HxSrRndLocalRenderer& renderer, const HxSrRndBaseLocalRendition& rendition);
  // Unites the viewport's transient extents into `extents` while they are up to date.
  void getExtents(std::uint64_t viewportId, HxGeExtents3d& extents) const;
  void draw(HxSrRndBaseLocalRendition& rendition, std::uint64_t viewportId);
  bool isDrawing() const { return m_drawing; }

private:
  struct ViewportSpec
  {
    std::list<HxSmartPtr<HxSrRndLocalTransient>> transients;
    bool upToDate = true;
    std::int32_t dynamicCount = 0;
    HxGeExtents3d extents;
  };
  void rebuild(HxSrRndLocalTransient& transient, std::uint64_t viewportId, HxSrVisMetafileBuilder& builder,
               HxSrRndLocalRenderer& renderer, const HxSrRndBaseLocalRendition& rendition);

  std::map<std::uint64_t, ViewportSpec> m_viewports;
  bool m_drawing = false;
  bool m_changed = false;
};
