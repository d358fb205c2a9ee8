#pragma once

#include <memory>

namespace SX_PDF {

// The toolkit's objects are shared: a page, its annotations and the resources they enter
// hold each other, and the document keeps what was stored in it.
template <class T>
using PDFSmartPtr = std::shared_ptr<T>;

} // namespace SX_PDF
