#pragma once
// How the rendition's scene graphs reach it: the ids of nested metafiles convert as the
// rendition converts them (metafile ids in own-id mode, container addresses otherwise),
// the streams it makes itself are known to the rendition while they live, and its state
// branches (its own table, or the client's source) answer the scene graph's questions.

#include "manager/HxSrRndSgRendererConnection.h"
#include "manager/HxSrRndStateBranchClientInterface.h"

class HxSrRndBaseLocalRendition;

class HxSrRndSceneGraphConnection : public HxSrRndSgRendererConnection, private HxSrRndStateBranchClientInterface
{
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
  HxSmartPtr<HxSrVisFont> createFont(const wchar_t* typeface, unsigned size, unsigned value,
                                     unsigned char styleFlags) override;
  HxSrRndStateBranchClientInterface* stateBranchClientInterface() override { return this; }
  // The rendition is going: the scene graph outlives its registry and tells it nothing more.
  void closeStreams() { m_streamsOpen = false; }

private:
  Branch stateBranchGetPtr(uint64_t id) const override;
  uint64_t stateBranchId(Branch branch) const override;
  bool stateBranchIsEmpty(Branch branch) const override;
  Branch stateBranchGetChild(Branch branch, uint64_t ownerId) const override;

  HxSrRndBaseLocalRendition& m_rendition;
  bool m_streamsOpen = true;
};
