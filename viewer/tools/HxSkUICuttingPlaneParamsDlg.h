#pragma once

#include "view/HxSkUISectioningOptions.h"

#include "lumiste/HxSkColorDef.h"

#include <QDialog>
#include <QStringList>

class HxSkUIBaseView;
class HxSkUIColorComboBox;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

// The names of the fill patterns; a name's position is its HxSkGsView::CuttingPlaneFillStyle.
const QStringList& fillingPatternList();

// "Cutting plane options": how the cuts of a view's cutting planes are filled. Apply tries
// the choice on the view, Ok keeps it (and stores it), and every other way out (Close,
// Escape, the window's close control) puts back what was last kept.
class HxSkUICuttingPlaneParamsDlg : public QDialog
{
  Q_OBJECT

public:
  HxSkUICuttingPlaneParamsDlg(HxSkUIBaseView* view, QWidget* parent);
  ~HxSkUICuttingPlaneParamsDlg() override;

  void prepareSectioningOptions(HxSkColorDef& fillingColor, bool& filled, quint8& alpha, HxSkColorDef& patternColor,
                                bool& patternEnabled, HxSkGsView::CuttingPlaneFillStyle& style);
  const HxSkUISectioningOptions& workingOptions() const { return m_options; }

public slots:
  void fillingEnable(int state);
  void cuttingPlaneColor(const HxSkColorDef& color);
  void alphaEdited();
  void fillingPatternEnable(int state);
  void fillingPatternStyleSl(const QString& name);
  void cuttingPlanePatternColor(const HxSkColorDef& color);
  void onApplyBtn();
  void onOkBtn();
  void onCancelBtn();
  // Leaving without Ok restores the kept values first.
  void reject() override;

private:
  void buildFillingGroup(const HxSkColorDef& color, bool filled, quint8 alpha);
  void buildPatternGroup(const HxSkColorDef& color, bool enabled, HxSkGsView::CuttingPlaneFillStyle style);
  void applyToView(bool filled, unsigned fillColor, bool patternEnabled, HxSkGsView::CuttingPlaneFillStyle style,
                   unsigned patternColor);
  void invalidateDevice();

  HxSkUIBaseView* m_pView;
  HxSkUISectioningOptions m_options;
  QCheckBox* m_pFilling = nullptr;
  HxSkUIColorComboBox* m_pFillingColor = nullptr;
  QGroupBox* m_pPatternGroup = nullptr;
  QCheckBox* m_pPattern = nullptr;
  QComboBox* m_pPatternStyle = nullptr;
  HxSkUIColorComboBox* m_pPatternColor = nullptr;
  bool m_bClosing = false;
};
