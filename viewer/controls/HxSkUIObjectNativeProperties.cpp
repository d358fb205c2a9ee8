// The native-properties panel.
#include "controls/HxSkUIObjectNativeProperties.h"

#include "app/StringConversion.h"
#include "controls/HxSkUINonCOMPropertyValueControls.h"
#include "kit/HxRxDynamicLinker.h"

#include <QFileInfo>
#include <QTreeWidget>
#include <QVBoxLayout>

HxSkUIObjectNativeProperties::HxSkUIObjectNativeProperties(QWidget* parent)
  : QWidget(parent), m_pTree(new QTreeWidget(this))
{
  m_pTree->setObjectName(QStringLiteral("PropertiesTree"));
  m_pTree->setColumnCount(2);
  m_pTree->setHeaderHidden(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_pTree);
}

QString HxSkUIObjectNativeProperties::moduleForFile(const QString& fileName)
{
  static const struct
  {
    const char* extension;
    const char* module;
  } kModules[] = {{"dwg", "Dwg2Lumiste"}, {"dxf", "Dwg2Lumiste"}, {"dgn", "Dgn2Lumiste"}, {"nwd", "Nw2Lumiste"},
                  {"nwc", "Nw2Lumiste"},  {"rvt", "Bim2Lumiste"}, {"rfa", "Bim2Lumiste"}, {"ifc", "Ifc2Lumiste"}};
  const QString extension = QFileInfo(fileName).suffix().toLower();
  for (const auto& entry : kModules)
    if (extension == QLatin1String(entry.extension))
      return QString::fromLatin1(entry.module);
  return QString();
}

bool HxSkUIObjectNativeProperties::setFileName(const QString& fileName)
{
  m_pTree->clear();
  m_module.clear();
  const QString module = moduleForFile(fileName);
  HxRxDynamicLinker* linker = hxrxDynamicLinker();
  // A format without its module has no native properties: the panel just stays empty.
  if (!module.isEmpty() && linker && !linker->loadModule(toHxString(module), true).isNull())
    m_module = module;
  return hasModule();
}

void HxSkUIObjectNativeProperties::chngeCurHandleSl(quint64 handle)
{
  m_pTree->clear();
  if (!hasModule())
    return;
  auto* row = new QTreeWidgetItem(QStringList{QStringLiteral("Handle")});
  m_pTree->addTopLevelItem(row);
  m_pTree->setItemWidget(row, 1,
                         new HxSkUINonCOMPropertyLineEditControl(QString::number(handle), L"Handle",
                                                                 QStringLiteral("HxUInt64"), nullptr));
}

void HxSkUIObjectNativeProperties::enableObjectNativePropertiesSl(bool enabled)
{
  if (!enabled)
    m_pTree->clear();
  setEnabled(enabled && hasModule());
}
