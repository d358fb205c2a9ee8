#pragma once

#include "lumiste/HxSkError.h"

#include <QString>

// The viewer's own failures: an SDK error with a result code and the viewer's text.
class HxSkViewerError : public HxSkError
{
public:
  HxSkViewerError(HxSkResult code, const QString& text);
  QString text() const { return m_text; }

private:
  QString m_text;
};
