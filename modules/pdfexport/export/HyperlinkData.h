#pragma once

#include <cstdint>

#include "kit/HxString.h"

namespace SX_PDF_2D_EXPORT {

// The hyperlink of one drawable as the export writes it.
struct HyperlinkData
{
  // A web or file address (slashes for backslashes), or the exported layout it opens.
  HxString m_target;
  // The layer whose content the link joins; empty: the layer of the traits in force.
  HxString m_layerName;
  // The page of a link into the document, or -1 when none was found.
  int32_t m_pageIndex = -1;
  bool m_bInternal = false;
};

} // namespace SX_PDF_2D_EXPORT
