#pragma once

#include "kit/HxString.h"
#include "lumiste/HxSkFilerFeedbackForChooseObject.h"

#include <QDialog>
#include <QList>

class QAbstractButton;
class QFontMetrics;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The dialog in which the user picks the views or objects an importer offers while it
// runs. Item names are backslash-separated paths shown as a tree of folders; each item
// has a check box, and Ok writes the boxes back into the items' chosen flags.
class HxSkUIViewsChooseDialog : public QDialog
{
  Q_OBJECT

public:
  HxSkUIViewsChooseDialog(HxSkFilerFeedbackForChooseObject& feedback, QWidget* parent = nullptr);

  QTreeWidget* createTree(HxSkFilerFeedbackItemForChooseArray* items);
  QTreeWidget* tree() const { return m_tree; }
  const QList<QAbstractButton*>& checkBoxes() const { return m_checkBoxes; }

public slots:
  void submitChanges();
  void cancelChanges();

private:
  void fitWidth();

  HxSkFilerFeedbackItemForChooseArray* m_items = nullptr;
  QTreeWidget* m_tree = nullptr;
  QList<QAbstractButton*> m_checkBoxes;
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
  HxString m_caption;
};

// Keeps in width and text the widest column-0 text of the item and its descendants.
void getItemLongestText(QTreeWidgetItem* item, const QFontMetrics& metrics, int& width, QString& text);
