#pragma once
// Takes the metafile of a block reference apart: finds the nested metafile calls and
// the byte ranges (gaps) they occupy with their transforms, hands each nested metafile
// to a callback, and copies the reference's own geometry with the gaps cut out.

#include <cstdint>
#include <memory>
#include <vector>

#include "format/HxFlatMetafileContainer.h"
#include "ge/HxGeMatrix3d.h"

class HxSrRndSgExploder_GapCbk {
 public:
  virtual ~HxSrRndSgExploder_GapCbk() = default;
  virtual void regGap(uint32_t start, uint32_t end) = 0;
};

class HxSrRndSgExploder : public HxSrRndSgExploder_GapCbk {
 public:
  enum Flags : uint32_t { kFontCache = 1, kHasContent = 2, kIdentity = 4, kInlineCoords = 8 };
  using Gap = HxBaseMetafileContainer::Gap;

  class Callback {
   public:
    virtual ~Callback() = default;
    // One nested metafile with the transform in force (null for none).
    virtual void nestedMetafile(uint64_t id, const HxGeMatrix3d* matrix) = 0;
  };

  explicit HxSrRndSgExploder(uint32_t flags) : m_flags(flags) {}

  // Registers the gaps of the stream; true when it calls nested metafiles.
  bool analyze(const HxBaseMetafileContainer* container);
  void process(const HxBaseMetafileContainer* container, Callback* callback, const HxGeMatrix3d* matrix);
  // The stream without its gaps, its inline points moved by the matrix when given.
  std::unique_ptr<HxBaseMetafileContainer> cloneData(const HxBaseMetafileContainer* container,
                                                     const HxGeMatrix3d* matrix);
  // A placed copy of the whole stream (no gaps), inline points included; null for none.
  static std::unique_ptr<HxBaseMetafileContainer> cloneStreamData(const HxBaseMetafileContainer* container,
                                                                  bool fontCache, const HxGeMatrix3d* matrix);
  void regGap(uint32_t start, uint32_t end) override;

  uint32_t flags() const { return m_flags; }
  uint32_t numNested() const { return m_nNested; }
  const std::vector<Gap>& gaps() const { return m_gaps; }

 private:
  uint32_t m_flags;
  uint32_t m_nNested = 0;
  std::vector<Gap> m_gaps{Gap{0, 0, nullptr}};
  std::vector<HxGeMatrix3d> m_stack;
};
