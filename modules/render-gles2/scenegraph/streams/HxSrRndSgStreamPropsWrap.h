#pragma once
// One stream's properties in one scene graph: its own record, its group's, and, when its
// properties come from several nesting levels, those levels combined.

#include <cstdint>
#include <memory>

#include "streams/HxSrRndSgMultiPropsAccessor.h"
#include "streams/HxSrRndSgStreamProps.h"

class HxSrRndSgExpand;
class HxSrRndSgStream;

class HxSrRndSgStreamPropsWrap
{
public:
  using PropSource = HxSrRndSgStreamProps::PropSource;

  HxSrRndSgStreamPropsWrap(const HxSrRndSgStreamPropsManager& props, const HxSrRndSgStream* stream,
                           const HxSrRndSgExpand* expand);
  ~HxSrRndSgStreamPropsWrap();

  bool hasMultiProps() const { return m_levels != nullptr; }
  const HxSrRndSgMultiPropsAccessor* levels() const { return m_levels.get(); }
  // The stream's own, or its group's, id property of the type; null when it has none.
  const uint64_t* nativeId(uint32_t type) const;
  const uint64_t* groupId(uint32_t type) const;
  // One id property of the stream from the source, 0 when absent.
  uint64_t idValueSafe(uint32_t type, PropSource source) const;

private:
  const HxSrRndSgStreamPropsManager& m_props;
  const HxSrRndSgStreamProps* m_native = nullptr;
  const HxSrRndSgStreamProps* m_group = nullptr;
  std::unique_ptr<HxSrRndSgMultiPropsAccessor> m_levels;
};
