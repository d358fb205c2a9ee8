#pragma once

#include "lumiste/HxSkObjectIds.h"
#include "properties/HxSkUIBaseObjectProperties.h"
#include "pxm/HxRxModelTreeBaseNode.h"

#include <QString>

#include <vector>

class HxSkNativePropertySource;
class QTreeWidgetItem;
struct PropertyInfo;

// The properties the source file keeps for the chosen object, read through the importer
// module of the file's format. Without that module, or when it reads none, the panel stays
// empty and says nothing. In the palette it is the "Native" tab beside the scene panel.
class HxSkUIObjectNativeProperties : public HxSkUIBaseObjectProperties
{
  Q_OBJECT

public:
  explicit HxSkUIObjectNativeProperties(QWidget* parent = nullptr);

  // The importer module for the file's extension, or an empty name when the format has none.
  static QString moduleForFile(const QString& fileName);
  // Loads the property module of the file; false when it is missing.
  bool setFileName(const QString& fileName);
  // The database whose entities the handles name; its file chooses the module.
  bool setDatabase(const HxSkDatabaseId& database);
  // Loads the named module instead of the one the file's extension names.
  bool setModule(const QString& module);
  bool hasModule() const { return !m_module.isEmpty(); }

  // The entity chosen in the scene explorer shows the properties of its source object.
  void setHxSkObject(HxSkEntityId entity, BrowserItemType type) override;
  using HxSkUIBaseObjectProperties::setHxSkObject;
  void onDatabaseChanged(HxSkDatabaseId database, const HxString& fileName) override;
  void onSetEmpty() override;

signals:
  void openObjectPropertiesTabSg();

public slots:
  void chngeCurHandleSl(quint64 handle);
  // A model-tree node shows the properties of the entity it draws; a node that draws
  // nothing (a storey, the project) those of the instance it names.
  void chngeCurNodeSl(const HxRxModelTreeBaseNodePtr& node);
  // The source object with that number in the file, drawn or not.
  void showInstanceSl(quint64 instance);
  // A geometry shows the source object of the entity that holds it.
  void geomNativeSl(const HxSkGeometryDataId& geometry);
  // Disabling empties the panel and its tab; a panel without a module is never enabled.
  void enableObjectNativePropertiesSl(bool enabled);

private:
  HxSkNativePropertySource* propertySource() const;
  void fill(const std::vector<PropertyInfo>& properties);
  void addReferences(QTreeWidgetItem* row, const QString& value);
  void followReference(QTreeWidgetItem* item);

  // The item data that holds the instance a reference row names.
  static constexpr int kInstanceRole = Qt::UserRole + 1;

  QString m_module;
  HxSkDatabaseId m_database;
  bool m_frontBeforeDisabled = false;
};
