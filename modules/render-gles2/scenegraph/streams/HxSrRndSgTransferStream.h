#pragma once
// A pooled stream that plays another stream's records and arrays, optionally under a
// transform of its own: one nested metafile of an exploded block reference as placed by
// that reference. It holds a reference on the stream it shows and reads that stream's
// data live, so nothing is copied and a source that changes is seen as it is.

#include "ge/HxGeMatrix3d.h"
#include "streams/HxSrRndSgStream.h"

class HxSrRndSgSceneGraphGlobal;

class HxSrRndSgTransferStream : public HxSrRndSgStream {
 public:
  HxSrRndSgTransferStream() = default;
  ~HxSrRndSgTransferStream() override { detachData(); }

  // Shows the source's data (its own render source, so transfers never chain) under the
  // transform, when one is given. Whatever was shown before is let go first.
  void showSource(HxSrRndSgStream* source, const HxGeMatrix3d* transform);
  // Lets go of the source: the stream becomes empty.
  void detachData();

  HxSrRndSgStream* source() const { return m_source; }
  const HxGeMatrix3d* transform() const { return m_transform; }
  void setManager(HxSrRndSgSceneGraphGlobal* manager) { m_manager = manager; }

  uint32_t size() const override { return m_source ? m_source->size() : 0; }
  uint8_t* memoryPtr(uint32_t position) override { return m_source ? m_source->memoryPtr(position) : nullptr; }
  const uint8_t* memoryPtr(uint32_t position) const override {
    return m_source ? static_cast<const HxSrRndSgStream*>(m_source)->memoryPtr(position) : nullptr;
  }
  void readFrom(uint32_t position, void* target, uint32_t length) const override;
  // A copy of the source's records, the gaps cut out.
  HxBaseMetafileContainer* clone(const Gap* gaps) const override;
  HxSrVisMetafileContainer* selfRenderStream() override { return m_source; }
  // Goes back to the pool of the manager it came from.
  void selfRelease() override;

 private:
  HxSrRndSgSceneGraphGlobal* m_manager = nullptr;
  HxSrRndSgStream* m_source = nullptr;
  const HxGeMatrix3d* m_transform = nullptr;
  HxGeMatrix3d m_matrix;
};

// Reset applied when a transfer stream goes back to its pool.
void hxSrRndSgReset(HxSrRndSgTransferStream& stream);
