#pragma once
// Feeds a stored display stream (metafile words and control codes) to a presentation sink,
// as a device's accessor feeds the metafiles it keeps itself. The words are not owned.

#include <cstdint>

#include "persistence/HxSrVisRenderDataInvoke.h"
#include "srvis/HxSrVisDirectRenderPartialUpdateInvocation.h"

class HxSrRndMetafilesListRenderingInvocation : public HxSrVisRenderDataDirectAccessor
{
public:
  HxSrRndMetafilesListRenderingInvocation(const uint64_t* words, uint32_t count) : m_words(words), m_count(count) {}

  void collectRenderData(const HxSrVisDirectRenderPartialUpdateInvocation& invocation,
                         HxSrVisRenderDataInvoke& target) override
  {
    HxSrVisRenderDataInvoke* sink = invocation.wrapInvoke(&target);
    if (sink && m_words && m_count)
      sink->incomeDataStream(m_words, m_count);
  }

private:
  const uint64_t* m_words;
  uint32_t m_count;
};
