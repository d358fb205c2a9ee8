// The native-properties panel.
#include "controls/HxSkUIObjectNativeProperties.h"

#include "common/StringConversion.h"
#include "controls/HxSkUINonCOMPropertyControl.h"
#include "kit/HxRxDynamicLinker.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkNativePropertySource.h"
#include "lumiste/HxSkPXMTreeNode.h"

#include <QFileInfo>
#include <QFont>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

HxSkUIObjectNativeProperties::HxSkUIObjectNativeProperties(QWidget* parent) : HxSkUIBaseObjectProperties(parent)
{
  setObjectName(QStringLiteral("NativeObjectProperties"));
  m_tree = new QTreeWidget(this);
  m_tree->setObjectName(QStringLiteral("PropertiesTree"));
  setTree(m_tree);
  m_tree->setUniformRowHeights(false);
  m_layout = new QVBoxLayout(this);
  m_layout->setContentsMargins(0, 0, 0, 0);
  m_layout->addWidget(m_tree);
  connect(m_tree, &QTreeWidget::itemActivated, this, &HxSkUIObjectNativeProperties::followReference);
}

// The suffix after the last dot decides, in lower case, so "Plan.v2.DWG" gives "Dwg2Lumiste". An
// empty name or an extension outside the table gives an empty string, which setModule takes as "no
// module".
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
  return setModule(moduleForFile(fileName));
}

bool HxSkUIObjectNativeProperties::setDatabase(const HxSkDatabaseId& database)
{
  // Stored before the module is chosen, because handles and instance numbers are later looked up
  // in this database. When it can't be opened, the empty file name goes through setFileName and
  // drops the module of the database shown before.
  m_database = database;
  const HxSkSmartPtr<HxSkDatabase> opened = database.openObject(HxSk::kForRead);
  return setFileName(opened ? toQString(opened->getFilePath()) : QString());
}

bool HxSkUIObjectNativeProperties::setModule(const QString& module)
{
  // The rows and the module name go first, so a load that fails can't leave the panel reading
  // through the module of the previous file.
  m_tree->clear();
  m_module.clear();
  HxRxDynamicLinker* linker = hxrxDynamicLinker();
  // A format without its module has no native properties: the panel just stays empty.
  if (!module.isEmpty() && linker && !linker->loadModule(toHxString(module), true).isNull())
    m_module = module;
  // Must follow the assignment of m_module, since hasModule() only tests whether that name is
  // empty.
  enableObjectNativePropertiesSl(hasModule());
  return hasModule();
}

HxSkNativePropertySource* HxSkUIObjectNativeProperties::propertySource() const
{
  if (!hasModule())
    return nullptr;
  const HxRxModulePtr module = hxrxDynamicLinker()->getModule(toHxString(m_module));
  // Gives null for a module that doesn't implement the property interface, so callers test the
  // result even when hasModule() is true.
  return dynamic_cast<HxSkNativePropertySource*>(module.get());
}

void HxSkUIObjectNativeProperties::chngeCurHandleSl(quint64 handle)
{
  // Cleared before the checks, so a handle of 0, a missing module or a null database leaves an
  // empty panel instead of the rows of the last object.
  m_tree->clear();
  HxSkNativePropertySource* source = propertySource();
  if (!source || m_database.isNull() || handle == 0)
    return;
  // A handle means something only within its own database, so m_database has to be the one it came
  // from; onDatabaseChanged keeps the two in step.
  fill(source->getNativeProperties(HxSkEntityId(m_database.database(), handle)));
  // A page of the scene panel may have disabled the tab just before the handle came.
  if (m_tree->topLevelItemCount() > 0)
    enableObjectNativePropertiesSl(true);
}

void HxSkUIObjectNativeProperties::chngeCurNodeSl(const HxRxModelTreeBaseNodePtr& node)
{
  // A null node and a node of another kind both give null here and go on to the search for an
  // instance number.
  const auto drawn = std::dynamic_pointer_cast<HxSkPXMTreeNode>(node);
  const std::vector<HxSkEntityId> entities = drawn ? drawn->linkedEntities() : std::vector<HxSkEntityId>();
  if (!entities.empty()) {
    // Where a node draws several entities, the first one stands for all of them.
    chngeCurHandleSl(entities.front().getHandle());
    return;
  }
  // An object that draws nothing is read by the number of its instance in the file.
  quint64 instance = 0;
  // Only an integer "Instance" in the "General" section counts, and the last match wins. Without
  // one the number stays 0, and showInstanceSl then just clears the panel.
  if (node)
    for (const PropertyInfo& property : node->properties())
      if (property.sectionName == HxString(L"General") && property.name == HxString(L"Instance") &&
          property.value.isInt())
        instance = quint64(property.value.getInt());
  showInstanceSl(instance);
}

void HxSkUIObjectNativeProperties::showInstanceSl(quint64 instance)
{
  // Works as chngeCurHandleSl does, but by instance number, so it also reaches objects that have
  // no entity. Activated reference rows arrive here too.
  m_tree->clear();
  HxSkNativePropertySource* source = propertySource();
  if (!source || m_database.isNull() || instance == 0)
    return;
  fill(source->getInstanceProperties(m_database, instance));
  if (m_tree->topLevelItemCount() > 0)
    enableObjectNativePropertiesSl(true);
}

void HxSkUIObjectNativeProperties::followReference(QTreeWidgetItem* item)
{
  // Section headers and ordinary rows hold nothing under kInstanceRole, so activating them does
  // nothing. The number is copied into the queued call because showInstanceSl clears the tree and
  // with it deletes this item.
  const QVariant instance = item ? item->data(0, kInstanceRole) : QVariant();
  // The rows, the activated one among them, are rebuilt once the view is done with it.
  if (instance.isValid())
    QMetaObject::invokeMethod(
        this, [this, label = instance.toULongLong()] { showInstanceSl(label); }, Qt::QueuedConnection);
}

// A value that names instances ("#12" or "(#12, #40)") lists each under its row; each of
// them, and a row naming one, opens that instance's properties when activated.
void HxSkUIObjectNativeProperties::addReferences(QTreeWidgetItem* row, const QString& value)
{
  // The whole value has to match: "#12" and "(#12, #40)" do, while "Wall #12" or "#12,#40" without
  // the space stays plain text.
  static const QRegularExpression list(QStringLiteral("^\\(?#\\d+(, #\\d+)*\\)?$"));
  if (!list.match(value).hasMatch())
    return;
  QStringList labels;
  QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("#(\\d+)")).globalMatch(value);
  while (it.hasNext())
    labels << it.next().captured(1);
  const QString hint = tr("Double-click to show the instance");
  // A bare "#12" makes the row itself the link. "(#12)" is a list of one and still gets a child
  // row, as "(#12, #40)" gets two.
  if (labels.size() == 1 && !value.startsWith(QLatin1Char('('))) {
    row->setData(0, kInstanceRole, labels.first().toULongLong());
    row->setToolTip(0, hint);
    return;
  }
  for (const QString& label : labels) {
    auto* reference = new QTreeWidgetItem(QStringList{QLatin1Char('#') + label});
    reference->setData(0, kInstanceRole, label.toULongLong());
    reference->setToolTip(0, hint);
    row->addChild(reference);
  }
}

void HxSkUIObjectNativeProperties::geomNativeSl(const HxSkGeometryDataId& geometry)
{
  // A null geometry is passed on as a null entity, which setHxSkObject turns into handle 0, and
  // that empties the panel.
  setHxSkObject(geometry.isNull() ? HxSkEntityId() : geometry.getOwnerEntity(), kBrowserGeometry);
}

// Sections in the order the source gives them, a section's properties by weight; properties
// without a section, or without a control for their value, are left out.
void HxSkUIObjectNativeProperties::fill(const std::vector<PropertyInfo>& properties)
{
  // These pointers lead into the caller's vector and are used only during this call; sorting them
  // moves no PropertyInfo.
  std::vector<const PropertyInfo*> shown;
  std::vector<HxString> sections;
  for (const PropertyInfo& property : properties) {
    if (property.sectionName.isEmpty())
      continue;
    shown.push_back(&property);
    if (std::find(sections.begin(), sections.end(), property.sectionName) == sections.end())
      sections.push_back(property.sectionName);
  }
  // A section ranks by where its name first appeared: for properties in sections B, A, B the order
  // is B then A, with both B properties together.
  const auto sectionOf = [&](const PropertyInfo* p) {
    return std::find(sections.begin(), sections.end(), p->sectionName) - sections.begin();
  };
  // The sort has to be stable so that properties of equal weight keep the source's order: weights
  // 2, 1, 1 in one section come out as 1, 1, 2 with the two 1s unswapped.
  std::stable_sort(shown.begin(), shown.end(), [&](const PropertyInfo* a, const PropertyInfo* b) {
    const auto sa = sectionOf(a), sb = sectionOf(b);
    return sa != sb ? sa < sb : a->weight < b->weight - 1e-10f;
  });

  QTreeWidgetItem* section = nullptr;
  for (const PropertyInfo* property : shown) {
    HxSkUINonCOMPropertyControl* control = HxSkUINonCOMPropertyControl::createControl(*property, true, nullptr);
    if (!control)
      continue;
    const QString name = toQString(property->sectionName);
    // The header is made only once a control exists, so a section whose values have no control
    // leaves no empty header. Comparing with the last header is enough because the sort has put
    // each section's properties side by side.
    if (!section || section->text(0) != name) {
      section = new QTreeWidgetItem(QStringList{name});
      QFont font = section->font(0);
      font.setBold(true);
      section->setFont(0, font);
      // The header joins the tree before it is expanded, since an item outside a tree has no view
      // to hold its expanded state.
      m_tree->addTopLevelItem(section);
      section->setExpanded(true);
    }
    auto* row = new QTreeWidgetItem(QStringList{control->getPropertyName()});
    section->addChild(row);
    row->setToolTip(1, control->getPropertyType());
    // The row must already be in the tree here. The control was created without a parent, and the
    // tree takes ownership of it with this call.
    m_tree->setItemWidget(row, 1, control);
    if (property->value.isString())
      addReferences(row, toQString(property->value.toString()));
  }
}

void HxSkUIObjectNativeProperties::setHxSkObject(HxSkEntityId entity, BrowserItemType)
{
  // The item type plays no part; a null entity becomes handle 0, which clears the panel.
  chngeCurHandleSl(entity.isNull() ? 0 : entity.getHandle());
}

void HxSkUIObjectNativeProperties::onDatabaseChanged(HxSkDatabaseId database, const HxString&)
{
  // The same database announced again keeps its module and the rows on show.
  if (database != m_database)
    setDatabase(database);
}

void HxSkUIObjectNativeProperties::onSetEmpty()
{
  m_tree->clear();
}

void HxSkUIObjectNativeProperties::enableObjectNativePropertiesSl(bool enabled)
{
  // The scene pages disable the tab before the source object of their entity arrives; a
  // tab the user had in front comes back to the front when that object fills it again.
  if (!enabled) {
    m_tree->clear();
    // Read before the tab is disabled below, because disabling the front tab can bring another one
    // forward.
    m_frontBeforeDisabled = m_tabWidget && isActive();
  }
  // A request to enable without a module ends up disabling the panel. The exchange resets the
  // flag, so the tab is brought to the front once and later objects don't pull the user back to
  // it.
  const bool usable = enabled && hasModule();
  setEnabled(usable);
  setTabEnabled(usable);
  if (usable && std::exchange(m_frontBeforeDisabled, false))
    setActive();
}
