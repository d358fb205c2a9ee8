#pragma once

#include "params/import/DcRect.h"
#include "params/import/ImportParamsAccess.h"
#include "params/import/ImportSettings.h"

#include <QGroupBox>

class QLineEdit;

// The "DCRect" group: the four values of a device rectangle, each in its own field.
class DcRectFields : public QGroupBox
{
  Q_OBJECT

public:
  explicit DcRectFields(QWidget* parent = nullptr);

  void setRect(const DcRect& rect);
  // The fields as integers; a text that is not a number counts as 0.
  DcRect rect() const;

  // Reads the stored rectangle (the object's own when none is stored), hands it to
  // the object in any case and shows it.
  template <class Params>
  void load(Params& params, const ImportSettings& settings, const char* key)
  {
    const DcRect stored = settings.rect(key, ImportParamsAccess::fromSkRect(params.getDCRect()));
    params.setDCRect(ImportParamsAccess::toSkRect(stored));
    setRect(stored);
  }

  // Ok: the fields go into the object and the settings when they differ from it.
  template <class Params>
  void apply(Params& params, const ImportSettings& settings, const char* key) const
  {
    const DcRect shown = rect();
    if (ImportParamsAccess::fromSkRect(params.getDCRect()) == shown)
      return;
    params.setDCRect(ImportParamsAccess::toSkRect(shown));
    settings.setRect(key, shown);
  }

private:
  QLineEdit* m_xmin = nullptr;
  QLineEdit* m_xmax = nullptr;
  QLineEdit* m_ymin = nullptr;
  QLineEdit* m_ymax = nullptr;
};
