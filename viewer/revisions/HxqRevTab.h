#pragma once

#include "revisions/HxCommitDescription.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class HxDbDatabase;
class HxGsDevice;
class HxRevisionController;
class HxRxObject;
class HxqBranchTree;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QTableWidget;
class QTreeWidgetItem;

// The revision history panel: the branch chooser, the revisions of the chosen branch with
// the branch graph and, on request, the object changes of a revision. Checking out another
// revision or switching the branch emits revisionChanged.
class HxqRevTab : public QWidget
{
  Q_OBJECT

public:
  explicit HxqRevTab(QWidget* parent = nullptr, HxRxObject* host = nullptr);
  ~HxqRevTab() override;

  // Builds the widgets once; shown only while a controller with a database is attached.
  void init();
  void setController(HxRevisionController* controller);

  // The diff view is not offered: these do nothing.
  virtual HxRxObject* setupLayoutDiff(HxRxObject* host, HxGsDevice* device, HxRxObject* context);
  virtual void syncView(HxRxObject* host, HxGsDevice* device);
  virtual void closeDiffView(HxRxObject* host);
  virtual void setVisualStyle(const HxString& style);

  void updateBranches(bool keepCheckedOut);
  void updateRevisions();
  void updateChanges(bool keepShown);
  void setGearVisible(int commitIndex, bool visible);
  QTreeWidgetItem* branchItemByIndex(int commitIndex) const;
  bool getIndexesToDiff(int& first, int& second) const;

  const HxArray<HxCommitDescription>& commits() const { return m_commits; }
  int checkedOut() const { return m_checkedOut; }
  int selected() const { return m_selected; }

signals:
  void revisionChanged();

public slots:
  void currentBranchIndexChanged(const QString& text);
  void currentTreeItemChanged(QTreeWidgetItem* item);
  void currentTreeitemPressed(QTreeWidgetItem* item, int column);
  void doubleClickedTreeItem(QTreeWidgetItem* item, int column);
  void menuTriggered(QAction* action);
  void clickedBackButton();
  void diffOnlyChanged(bool checked);
  void diffSlidervalueChanged(int value);
  void clickedSwitchRevButton();
  void clickedPropertyButton();
  void clickedCommitButton();
  void clickedDiffButton();

private:
  void buildWidgets();
  void resetIndexes();
  void selectItem(QTreeWidgetItem* item);
  void setRowBrush(int commitIndex, const QBrush& brush);
  void showHistory(bool shown);
  int firstParentIndex(int commitIndex) const;
  QString branchFilter() const;

  HxRevisionController* m_pController = nullptr;
  HxArray<HxString> m_branchNames;
  HxArray<HxCommitDescription> m_commits;
  int m_checkedOut = -1;
  int m_selected = -1;
  int m_stepIndex = -1;
  int m_diffMode = -1;
  bool m_compareMode = false;
  std::shared_ptr<QBrush> m_pDefaultBrush;
  std::shared_ptr<HxDbDatabase> m_pOlderDb;
  std::shared_ptr<HxDbDatabase> m_pNewerDb;

  QPointer<QLabel> m_pBranchesLabel;
  QPointer<QComboBox> m_pBranchCombo;
  QPointer<HxqBranchTree> m_pRevisionTree;
  QPointer<QGroupBox> m_pPropertiesGroup;
  QPointer<QCheckBox> m_pDiffOnlyCheck;
  QPointer<QSlider> m_pDiffSlider;
  QPointer<QTableWidget> m_pChangesTable;
  QPointer<QPushButton> m_pCloseButton;
  QPointer<QPushButton> m_pViewDiffButton;
};
