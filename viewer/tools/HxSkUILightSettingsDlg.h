#pragma once

#include "lumiste/HxSkColorDef.h"
#include "lumiste/HxSkObjectIds.h"

#include <QDialog>

class HxSkUIColorComboBox;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// "Default lighting parameters" of one view: on or off, type, direction of the user-defined
// type, intensity, light and ambient colours. The view changes only on Ok.
class HxSkUILightSettingsDlg : public QDialog
{
  Q_OBJECT

public:
  // The colour editors need the view's device and colours: a null view, or one that does not
  // open, raises HxSkError(eHxSkNullObjectPtr).
  HxSkUILightSettingsDlg(const HxSkGsViewId& view, QWidget* parent);

  QTreeWidgetItem* createTreeItem(const QString& label, QWidget* editor, QTreeWidgetItem* parent);
  void fillControls();

public slots:
  void enableDefLightChanged(int state);
  void onOk();
  void defLightTypeChanges(const QString& text);

private:
  void buildTree(const HxSkGsDeviceId& device, const HxSkColorDef& light, const HxSkColorDef& ambient);

  HxSkGsViewId m_viewId;
  QTreeWidget* m_pTree = nullptr;
  QTreeWidgetItem* m_pDirectionRow = nullptr;
  QCheckBox* m_pEnable = nullptr;
  QComboBox* m_pType = nullptr;
  QLineEdit* m_pAxes[3] = {nullptr, nullptr, nullptr};
  QLineEdit* m_pIntensity = nullptr;
  HxSkUIColorComboBox* m_pLightColor = nullptr;
  HxSkUIColorComboBox* m_pAmbientColor = nullptr;
};
