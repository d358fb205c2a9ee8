#pragma once
// A display-stream sink that hands the state changes between metafiles to a metafile reader.
// What a metafile word names is resolved by the sink that derives from it.

#include <cstdint>

#include "base/HxSrRndMetafileReaderIface.h"
#include "persistence/HxSrVisRenderDataInvoke.h"

class HxSrRndMetafilesReaderRenderDataInvoke : public HxSrVisRenderDataInvoke
{
public:
  explicit HxSrRndMetafilesReaderRenderDataInvoke(HxSrRndMetafileReaderIface* reader) : m_reader(reader) {}

  // The reader's answers are not passed on: every call answers true, with or without a reader.
  bool incomeHighlight(bool on) override
  {
    return forward([&] { m_reader->setHighlight(on); });
  }
  bool incomeMatrix(const double* matrix) override
  {
    return forward([&] { m_reader->setTransform(matrix); });
  }
  bool incomeFade(int64_t kind, bool on) override
  {
    return forward([&] { m_reader->setFade(kind, on); });
  }
  bool incomeMarkers(BranchType type, uint64_t branch) override
  {
    return forward([&] { m_reader->setBranch(type, branch); });
  }
  bool incomeDrawOrder(const double* order) override
  {
    return forward([&] { m_reader->setDrawOrder(order); });
  }
  bool incomeExploded(bool on) override
  {
    return forward([&] { m_reader->setExploded(on); });
  }
  bool incomeSelectionStyle(uint32_t style) override
  {
    return forward([&] { m_reader->setSelectionStyle(style); });
  }

protected:
  template <class Call>
  bool forward(Call&& call)
  {
    if (m_reader)
      call();
    return true;
  }
  HxSrRndMetafileReaderIface* m_reader;
};
