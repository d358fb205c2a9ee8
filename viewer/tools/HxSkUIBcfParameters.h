#pragma once

#include "tools/HxSkUIBcfParametersData.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QSpinBox;

// Edits one set of BCF settings, which the caller owns and which must outlive the widget.
// The controls are a working copy until updateParams or applyParams.
class HxSkUIBcfParameters : public QWidget
{
  Q_OBJECT

public:
  explicit HxSkUIBcfParameters(HxSkUIBcfParametersData& data);
  ~HxSkUIBcfParameters() override;

  void displayValue(const HxSkUIBcfParametersData& data);

public slots:
  void applyParams();
  void updateParams();
  void resetParams();
  void enableFields(int state);

private:
  HxSkUIBcfParametersData& m_data;
  QLineEdit* m_pAuthor;
  QCheckBox* m_pCreateSnapshots;
  QSpinBox* m_pWidth;
  QSpinBox* m_pHeight;
};
