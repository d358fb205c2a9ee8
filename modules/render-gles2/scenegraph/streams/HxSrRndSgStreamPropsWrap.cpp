// A stream's property levels for the rendition's per-metafile switching.
#include "streams/HxSrRndSgStreamPropsWrap.h"

#include "streams/HxSrRndSgRecords.h"

namespace {
// Levels are combined for an expansion that has the multi-props flag, carries path data or starts
// with a render that is a union; a null expansion has none.
bool carriesLevels(const HxSrRndSgExpand* expand)
{
  return expand && ((expand->m_flags & HxSrRndSgExpand::kMultiProps) || expand->m_pathData ||
                    (expand->m_firstRender && expand->m_firstRender->isUnion()));
}
} // namespace

HxSrRndSgStreamPropsWrap::HxSrRndSgStreamPropsWrap(const HxSrRndSgStreamPropsManager& props,
                                                   const HxSrRndSgStream* stream, const HxSrRndSgExpand* expand)
    : m_props(props)
{
  // Both records are referred to, not copied, so the expansion and the group must outlive this
  // object.
  if (expand)
    m_native = &expand->m_props;
  if (const HxSrRndSgStreamPropsGroup* group = stream ? props.streamGroup(stream) : nullptr)
    m_group = &group->m_props;
  if (carriesLevels(expand))
    m_levels.reset(new HxSrRndSgMultiPropsAccessor(expand));
}

HxSrRndSgStreamPropsWrap::~HxSrRndSgStreamPropsWrap() = default;

const uint64_t* HxSrRndSgStreamPropsWrap::nativeId(uint32_t type) const
{
  return m_native ? m_props.idProperty(*m_native, type) : nullptr;
}

const uint64_t* HxSrRndSgStreamPropsWrap::groupId(uint32_t type) const
{
  return m_group ? m_props.idProperty(*m_group, type) : nullptr;
}

uint64_t HxSrRndSgStreamPropsWrap::idValueSafe(uint32_t type, PropSource source) const
{
  // Once levels exist they answer alone, and the two plain records below are not consulted.
  if (m_levels)
    return m_levels->idValue(type, source);
  const uint64_t* value = nullptr;
  if (source & HxSrRndSgStreamProps::kSourceNative)
    value = nativeId(type);
  // The group is asked only when the stream gave nothing: with both sources requested, an own id
  // of 7 beats a group id of 9. A stored 0 and a missing id both come back as 0.
  if (!value && (source & HxSrRndSgStreamProps::kSourceGroup))
    value = groupId(type);
  return value ? *value : 0;
}
