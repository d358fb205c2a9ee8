// Transforms of transfer streams applied while union streams are joined.
#include "paths/HxSrRndSgJoinListFilter.h"

#include "streams/HxSrRndSgTransferStream.h"

HxSrRndSgJoinListFilter::~HxSrRndSgJoinListFilter() {
  // The transform filter lives here: it must not stay on the selector after us.
  if (m_pushed) m_selector.filters().pop();
}

const HxBaseMetafileContainer* HxSrRndSgJoinListFilter::checkInputStream(const HxBaseMetafileContainer* source) {
  const auto* transfer = dynamic_cast<const HxSrRndSgTransferStream*>(source);
  if (transfer && transfer->transform()) {
    m_transform.setMatrix(*transfer->transform());
    if (!m_pushed) {
      // Pushed last, so that popping it leaves the selector's other filters alone.
      m_selector.filters().push(&m_transform);
      m_pushed = true;
    }
  } else if (m_pushed) {
    m_selector.filters().pop();
    m_pushed = false;
  }
  return source;
}
