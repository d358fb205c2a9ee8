#pragma once
// Filters change a selector replay at fixed hooks: they add arrays, rewrite pack flags
// and the fill algorithm, transform vertices, flatten text and nested metafiles and
// measure what was written. The manager chains them and dispatches every hook to the
// filters that declare it.

#include <cstdint>

#include "selector/HxSrVisSelectorArrays.h"
#include "writer/HxSrVisWrTraitsState.h"

class HxSrVisMetafileWriter;
class HxSrVisWrPackageEntry;
class HxSrVisMetafileSelectorFilterManager;
class HxGeMatrix3d;

class HxSrVisMetafileSelectorFilter {
 public:
  enum Hook : uint32_t {
    kEnableArray = 0x01,
    kSetArray = 0x02,
    kSetupState = 0x04,
    kMetafileId = 0x08,
    kAddIndexes = 0x10,
    kPreprocessSetArray = 0x20,
    kTransforms = 0x40,
    kTextTransform = 0x80
  };
  // Answer of the transform hooks.
  enum ProcessValue : uint32_t { kAsUsual = 0, kTakenCare = 1, kPlayInline = 2, kStopPass = 3 };

  // Traits the filtered state set-up leaves to the filter.
  struct HxSkVisStateSkipper {
    uint32_t properties = 0, shadings = 0, attributes = 0;
    uint32_t skipPropertyState(uint32_t flag) { return properties |= 1u << flag, 1u << flag; }
    uint32_t skipShadingState(uint32_t v) { return shadings |= 1u << v, 1u << v; }
    uint32_t skipAttributeState(uint32_t v) { return attributes |= 1u << v, 1u << v; }
  };
  // Shared per chain: the fill algorithm and the count of the draw being replayed.
  struct FilterContext {
    uint32_t fillAlgo = 32;
    uint32_t count = 0;
  };

  virtual uint32_t supportedCallbacks() const = 0;
  virtual uint32_t rewriteOptions() const { return 0; }
  virtual bool isSkipPropertyState(uint32_t flag) const { return (skipper.properties >> flag) & 1u; }
  virtual bool isSkipShadingState(uint32_t v) const { return (skipper.shadings >> v) & 1u; }
  virtual bool isSkipAttributeState(uint32_t v) const { return (skipper.attributes >> v) & 1u; }
  virtual void postprocessEnableArray(SelectorArrays& arrays, uint32_t& packFlags) {}
  virtual void postprocessSetArray(SelectorArrays& arrays, HxSrVisMetafileWriter& writer,
                                   HxSrVisWrPackageEntry* entry) {}
  virtual void postprocessSetArrayPart(SelectorArrays& arrays, HxSrVisMetafileWriter& writer,
                                       HxSrVisWrPackageEntry* entry, uint32_t n, uint32_t first) {}
  virtual void postprocessSetupState(const HxSrVisWrTraitsState& traits,
                                     HxSrVisMetafileWriter& writer, HxSrVisWrPackageEntry* entry) {}
  virtual void postprocessMetafileId(uint64_t& marker) {}
  virtual void preprocessAddIndexes(HxSrVisWrPackageEntry* entry, uint32_t n,
                                    SelectorArrays::SelectorArray& indexes) {}
  virtual void preprocessSetArray(SelectorArrays& arrays, SelectorPreprocContext& context,
                                  HxSrVisMetafileWriter& writer, HxSrVisWrPackageEntry* entry) {}
  virtual void preprocessSetArrayPart(SelectorArrays& arrays, SelectorPreprocContext& context,
                                      HxSrVisMetafileWriter& writer, HxSrVisWrPackageEntry* entry,
                                      uint32_t n, uint32_t first) {}
  virtual void processMetafileTransform(const HxGeMatrix3d* matrix, uint32_t& value,
                                        bool fromText) {}
  virtual void processTtfTextTransform(HxGeMatrix3d& matrix, double* direction) {}
  virtual void processNestedMetafile(const uint64_t* id, HxSrVisMetafileWriter& writer,
                                     uint32_t& value) {}
  virtual void extractionCompleted(const uint64_t* id, HxSrVisMetafileWriter& writer,
                                   uint32_t& value) {}
  virtual void beginPropcessing() {}
  virtual void postprocessNextMetafile() {}

  FilterContext* filterContext() const;
  // The fill algorithm as a repeat (0x40 plus the source topology) for filters that add
  // one repeated value per vertex.
  uint32_t getFillAlgo() const;
  // The number of elements n vertices become under the context's fill algorithm.
  uint32_t calcCountByInsAlgo(uint32_t n) const;

  HxSkVisStateSkipper skipper;
  HxSrVisMetafileSelectorFilter* next = nullptr;
  HxSrVisMetafileSelectorFilterManager* manager = nullptr;

 protected:
  ~HxSrVisMetafileSelectorFilter() = default;
};

class HxSrVisMetafileSelectorFilterManager : public HxSrVisMetafileSelectorFilter {
 public:
  uint32_t supportedCallbacks() const override { return m_callbacks; }
  uint32_t rewriteOptions() const override { return m_options; }

  void push(HxSrVisMetafileSelectorFilter* filter);
  HxSrVisMetafileSelectorFilter* pop();
  void updateFlags();
  FilterContext& context() { return m_context; }
  bool has(uint32_t hook) const { return (m_callbacks & hook) != 0; }

  // Calls fn(filter) on every filter of the chain that declares the hook, in order.
  template <class Fn>
  void each(uint32_t hook, Fn&& fn) {
    if (!(m_callbacks & hook)) return;
    for (HxSrVisMetafileSelectorFilter* f = m_first; f; f = f->next)
      if (f->supportedCallbacks() & hook) fn(*f);
  }
  template <class Fn>
  void all(Fn&& fn) {
    for (HxSrVisMetafileSelectorFilter* f = m_first; f; f = f->next) fn(*f);
  }

 private:
  HxSrVisMetafileSelectorFilter* m_first = nullptr;
  HxSrVisMetafileSelectorFilter* m_last = nullptr;
  uint32_t m_callbacks = 0;
  uint32_t m_options = 0;
  FilterContext m_context;
};
