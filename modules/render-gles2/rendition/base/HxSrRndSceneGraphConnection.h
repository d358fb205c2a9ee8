#pragma once
// How the rendition's scene graphs reach it: the ids of nested metafiles convert as the
// rendition converts them (metafile ids in own-id mode, container addresses otherwise),
// and the streams it makes itself are known to the rendition while they live.

#include "manager/HxSrRndSgRendererConnection.h"

class HxSrRndBaseLocalRendition;

class HxSrRndSceneGraphConnection : public HxSrRndSgRendererConnection {
 public:
  explicit HxSrRndSceneGraphConnection(HxSrRndBaseLocalRendition& rendition) : m_rendition(rendition) {}

  uint64_t metafileIdToDisplayId(uint64_t id) override;
  HxSrVisMetafileContainer* metafileIdToMetafilePtr(uint64_t id) override;
  uint64_t displayIdToMetafileId(uint64_t id) override;
  HxSrVisMetafileContainer* displayIdToMetafilePtr(uint64_t id) override;
  uint64_t metafilePtrToMetafileId(const HxSrVisMetafileContainer* container) override;
  uint64_t metafilePtrToDisplayId(const HxSrVisMetafileContainer* container) override;
  void registerStream(HxSrRndSgStream* stream) override;
  void unregisterStream(HxSrRndSgStream* stream) override;
  // The rendition is going: the scene graph outlives its registry and tells it nothing more.
  void closeStreams() { m_streamsOpen = false; }

 private:
  HxSrRndBaseLocalRendition& m_rendition;
  bool m_streamsOpen = true;
};
