#include "app/ViewerError.h"

#include "app/StringConversion.h"

HxSkViewerError::HxSkViewerError(HxSkResult code, const QString& text)
  : HxSkError(code, toHxString(text)), m_text(text)
{
}
