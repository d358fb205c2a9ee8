#pragma once

#include "kit/HxString.h"
#include "lumiste/HxSkObjectIds.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QListWidgetItem;

// The markup being drawn; saved markup views carry the names the user gives them.
extern const wchar_t* const kMarkupTempEntityName;

// Asks for the name under which the current markup is saved; refuses an empty name and the
// temporary markup's name. The view reads m_name once exec() returns accepted.
class HxSkUISaveMarkupDlg : public QDialog
{
  Q_OBJECT

public:
  HxSkUISaveMarkupDlg(HxSkModelId& markupModel, HxSkEntityId& markupEntity, QWidget* parent = nullptr);

  HxSkModelId m_markupModelId;
  HxSkEntityId m_markupEntityId;
  HxString m_name;
  HxString m_entityName;
  QLineEdit* m_pNameEdit = nullptr;

public slots:
  void onOk();
};

// Lists the saved markup views: "Load" records the chosen one and closes (the view reads
// m_loadedEntityId), "Delete" removes one from the markups model at once.
class HxSkUILoadMarkupDlg : public QDialog
{
  Q_OBJECT

public:
  HxSkUILoadMarkupDlg(HxSkModelId& markupModel, QWidget* parent = nullptr);
  ~HxSkUILoadMarkupDlg() override;

  HxSkModelId m_markupModelId;
  QListWidgetItem* m_pCurrentItem = nullptr;
  HxSkEntityId m_loadedEntityId;
  QListWidget* m_pList = nullptr;

public slots:
  void removeMarkupEntity();
  void loadMarkupEntity();
  void setCurrentMarkupEntity(QListWidgetItem* item);

private:
  HxSkEntityId* currentId() const;
};
