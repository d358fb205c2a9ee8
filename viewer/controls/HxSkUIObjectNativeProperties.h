#pragma once

#include <QString>
#include <QWidget>

class QTreeWidget;

// The properties the source file keeps for the chosen object, read through the importer
// module of the file's format. Without that module the panel stays empty and says nothing.
class HxSkUIObjectNativeProperties : public QWidget
{
  Q_OBJECT

public:
  explicit HxSkUIObjectNativeProperties(QWidget* parent = nullptr);

  // The importer module for the file's extension, or an empty name when the format has none.
  static QString moduleForFile(const QString& fileName);
  // Loads the property module of the file; false when it is missing.
  bool setFileName(const QString& fileName);
  bool hasModule() const { return !m_module.isEmpty(); }
  QTreeWidget* tree() const { return m_pTree; }

signals:
  void openObjectPropertiesTabSg();

public slots:
  void chngeCurHandleSl(quint64 handle);
  void enableObjectNativePropertiesSl(bool enabled);

private:
  QTreeWidget* m_pTree;
  QString m_module;
};
