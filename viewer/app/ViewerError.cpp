/*
 * Keeps the text twice: converted for the SDK's error base, unconverted for text().
 */
#include "app/ViewerError.h"

#include "common/StringConversion.h"

HxSkViewerError::HxSkViewerError(HxSkResult code, const QString& text)
  : HxSkError(code, toHxString(text)), m_text(text)
{
}
