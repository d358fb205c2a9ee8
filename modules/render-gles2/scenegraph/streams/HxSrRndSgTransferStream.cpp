// Transfer streams: pooled streams that play another stream's data under a transform.
#include "streams/HxSrRndSgTransferStream.h"

#include <cstring>

#include "format/SrVisError.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"

void HxSrRndSgTransferStream::showSource(HxSrRndSgStream* source, const HxGeMatrix3d* transform)
{
  detachData();
  if (!source)
    return;
  HxSrRndSgStream* shown = source->renderSource();
  shown->addRef();
  m_source = shown;
  lendArraysFrom(shown);
  if (transform) {
    m_matrix = *transform;
    m_transform = &m_matrix;
  }
}

void HxSrRndSgTransferStream::detachData()
{
  m_transform = nullptr;
  if (!m_source)
    return;
  HxSrRndSgStream* source = m_source;
  lendArraysFrom(nullptr);
  m_source = nullptr;
  source->release();
}

void HxSrRndSgTransferStream::readFrom(uint32_t position, void* target, uint32_t length) const
{
  if (!m_source) {
    if (length)
      hxSrVisFailIndex();
    return;
  }
  m_source->readFrom(position, target, length);
}

HxBaseMetafileContainer* HxSrRndSgTransferStream::clone(const Gap* gaps) const
{
  return m_source ? m_source->clone(gaps) : HxSrRndSgStream::clone(gaps);
}

void HxSrRndSgTransferStream::selfRelease()
{
  if (m_manager)
    m_manager->detachTransferStream(this);
  else
    delete this;
}

void hxSrRndSgReset(HxSrRndSgTransferStream& stream)
{
  stream.detachData();
  // A stream back in its pool is another stream when it is taken again: what a player kept for
  // it goes now, as it would with the stream.
  stream.setPlayerCache(nullptr);
  stream.setFirstExpand(nullptr);
  stream.setDisplayFlags(0);
  stream.setManager(nullptr);
}
