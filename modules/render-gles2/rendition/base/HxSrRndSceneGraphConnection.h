#pragma once
// How the rendition's scene graphs reach it: the ids of nested metafiles convert as the
// rendition converts them (metafile ids in own-id mode, container addresses otherwise).

#include "manager/HxSrRndSgRendererConnection.h"

class HxSrRndBaseLocalRendition;

class HxSrRndSceneGraphConnection : public HxSrRndSgRendererConnection {
 public:
  explicit HxSrRndSceneGraphConnection(const HxSrRndBaseLocalRendition& rendition) : m_rendition(rendition) {}

  uint64_t metafileIdToDisplayId(uint64_t id) override;
  HxSrVisMetafileContainer* metafileIdToMetafilePtr(uint64_t id) override;
  uint64_t displayIdToMetafileId(uint64_t id) override;
  HxSrVisMetafileContainer* displayIdToMetafilePtr(uint64_t id) override;
  uint64_t metafilePtrToMetafileId(const HxSrVisMetafileContainer* container) override;
  uint64_t metafilePtrToDisplayId(const HxSrVisMetafileContainer* container) override;

 private:
  const HxSrRndBaseLocalRendition& m_rendition;
};
