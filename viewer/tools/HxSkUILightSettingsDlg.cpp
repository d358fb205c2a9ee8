// The default lighting dialog.
#include "tools/HxSkUILightSettingsDlg.h"

#include "common/DialogSizing.h"
#include "common/HxSkUIColorComboBox.h"

#include "lumiste/HxSkError.h"
#include "lumiste/HxSkGsView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The position of a name here is the number exchanged with the view: fillControls() selects the
// entry by getDefaultLightingType(), and onOk() passes the current index to
// enableDefaultLighting(), so "UserDefined" stands for type 3. The names must also stay as they
// are, since defLightTypeChanges() compares the text.
const QStringList kTypes{"OneLight", "TwoLights", "BackLight", "UserDefined"};
const QColor kWhite(255, 255, 255);
const QColor kGrey(128, 128, 128);

// Makes a field for numbers from bottom to 99 with at most two decimals. The validator belongs to
// the field; the field itself has no parent until createTreeItem() hands it to the tree.
QLineEdit* numberEdit(double bottom)
{
  auto* edit = new QLineEdit;
  edit->setObjectName(QStringLiteral("TreeQLineEdit"));
  edit->setValidator(new QDoubleValidator(bottom, 99, 2, edit));
  return edit;
}

// Formats with the default locale, the same one read() parses with, so 1.5 shown as "1,5" under a
// decimal-comma locale is read back as 1.5.
QString shown(double value)
{
  return QLocale().toString(value, 'g', 6);
}

// White labels stand only on a dark tree; on a light one they take the tree's own text colour.
QColor enabledLabelColor(const QTreeWidget* tree)
{
  const QPalette& palette = tree->palette();
  return palette.color(QPalette::Base).lightness() < 128 ? kWhite : palette.color(QPalette::Text);
}

// Text that does not parse, an empty field included, counts as 0.
double read(const QLineEdit* edit)
{
  return QLocale().toDouble(edit->text());
}

} // namespace

HxSkUILightSettingsDlg::HxSkUILightSettingsDlg(const HxSkGsViewId& view, QWidget* parent)
    : QDialog(parent), m_viewId(view)
{
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setModal(true);
  setWindowTitle(tr("Default lighting parameters"));
  setObjectName(tr("HxSkUILightSettingsDlg"));
  setMinimumSize(350, 250);
  HxSkResult result = eHxSkOk;
  // A null id never reaches openObject(). It leaves the same empty pointer as a failed open, so
  // the one check below covers both before any widget is made.
  auto opened = view.isNull() ? HxSkSmartPtr<HxSkGsView>() : view.openObject(HxSk::kForRead, &result);
  if (!opened)
    throw HxSkError(eHxSkNullObjectPtr);
  // Must run before fillControls(), which writes into the controls made here. The two colours are
  // passed now because the colour boxes take their starting colour on construction; fillControls()
  // does not set them.
  buildTree(opened->getDevice(), opened->getLightColor(), opened->getAmbientLightColor());
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  for (QAbstractButton* b : buttons->buttons())
    b->setObjectName(QStringLiteral("CommonParamsOkBtn"));
  connect(buttons, &QDialogButtonBox::accepted, this, &HxSkUILightSettingsDlg::onOk);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Installing the layout on the dialog makes the dialog the parent of the tree and the buttons,
  // both of which were created without one.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pTree);
  layout->addWidget(buttons);
  fillControls();
  holdContentSize(*this);
}

void HxSkUILightSettingsDlg::buildTree(const HxSkGsDeviceId& device, const HxSkColorDef& light,
                                       const HxSkColorDef& ambient)
{
  m_pTree = new QTreeWidget;
  m_pTree->setColumnCount(2);
  m_pTree->setHeaderHidden(true);
  m_pTree->setUniformRowHeights(true);
  m_pTree->header()->setStretchLastSection(true);
  m_pTree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  m_pTree->setSelectionMode(QAbstractItemView::NoSelection);
  m_pTree->setFocusPolicy(Qt::NoFocus);
  m_pEnable = new QCheckBox;
  m_pEnable->setObjectName(QStringLiteral("TreeQCheckBox"));
  connect(m_pEnable, &QCheckBox::stateChanged, this, &HxSkUILightSettingsDlg::enableDefLightChanged);
  // This row has to be the first top-level one: enableDefLightChanged() recognises it by index 0
  // and leaves it enabled.
  createTreeItem(tr("Enable default lighting:"), m_pEnable, nullptr)
      ->setData(0, Qt::ForegroundRole, enabledLabelColor(m_pTree));
  m_pType = new QComboBox;
  m_pType->setObjectName(QStringLiteral("TreeQComboBox"));
  m_pType->setStyleSheet(QStringLiteral("QComboBox{background: white;}"));
  m_pType->setFocusPolicy(Qt::NoFocus);
  m_pType->addItems(kTypes);
  // Connected after the names are added, because filling an empty combo box moves its index from
  // -1 to 0 and signals it. The slot would then use m_pDirectionRow, which is not created until
  // below.
  connect(m_pType, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this](int index) { defLightTypeChanges(m_pType->itemText(index)); });
  createTreeItem(tr("Lighting type:"), m_pType, nullptr);
  // A row without an editor that carries the three axis rows as children, so hiding it hides all
  // of them together.
  m_pDirectionRow = createTreeItem(tr("Light direction:"), nullptr, nullptr);
  const char* axes[] = {"X:", "Y:", "Z:"};
  for (int k = 0; k < 3; ++k)
    createTreeItem(tr(axes[k]), m_pAxes[k] = numberEdit(-99), m_pDirectionRow);
  // The lower bound of 0 keeps negative intensities from being typed, while the axes above accept
  // -99 to 99.
  createTreeItem(tr("Light intensity:"), m_pIntensity = numberEdit(0), nullptr);
  m_pLightColor = new HxSkUIColorComboBox(device, light, false, this);
  m_pAmbientColor = new HxSkUIColorComboBox(device, ambient, false, this);
  for (HxSkUIColorComboBox* box : {m_pLightColor, m_pAmbientColor})
    box->setObjectName(QStringLiteral("TreeQComboBox"));
  createTreeItem(tr("Light color:"), m_pLightColor, nullptr);
  createTreeItem(tr("Ambient color:"), m_pAmbientColor, nullptr);
}

QTreeWidgetItem* HxSkUILightSettingsDlg::createTreeItem(const QString& label, QWidget* editor, QTreeWidgetItem* parent)
{
  // Without a parent the row goes to the top level. Either way the item is in the tree before
  // setItemWidget() is called, which places an editor only for an item the tree already holds and
  // then makes the tree its owner.
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_pTree);
  item->setText(0, label);
  if (editor)
    m_pTree->setItemWidget(item, 1, editor);
  return item;
}

void HxSkUILightSettingsDlg::fillControls()
{
  auto view = m_viewId.openObject();
  m_pEnable->setChecked(view->isDefaultLightingEnabled());
  // Called directly as well, because setChecked() signals only a change: the new box is unchecked,
  // so a view with its lighting off would otherwise leave the other rows enabled.
  enableDefLightChanged(m_pEnable->checkState());
  m_pType->setCurrentIndex(view->getDefaultLightingType());
  // Needed for the same reason: type 0 is already current after the list is filled, so no signal
  // would come and the direction row would stay visible for "OneLight".
  defLightTypeChanges(m_pType->currentText());
  const HxGeVector3d d = view->getLightDirection();
  const double components[] = {d.x, d.y, d.z};
  for (int k = 0; k < 3; ++k)
    m_pAxes[k]->setText(shown(components[k]));
  m_pIntensity->setText(shown(view->getLightIntensity()));
}

void HxSkUILightSettingsDlg::enableDefLightChanged(int state)
{
  const bool on = state == Qt::Checked;
  // The iterator also visits child rows, so the axis fields are switched even while their parent
  // is hidden or collapsed.
  for (QTreeWidgetItemIterator it(m_pTree); *it; ++it) {
    // The row with the check box stays usable, or the lighting could not be switched on again from
    // here.
    if (*it == m_pTree->topLevelItem(0))
      continue;
    if (QWidget* editor = m_pTree->itemWidget(*it, 1))
      editor->setEnabled(on);
    (*it)->setData(0, Qt::ForegroundRole, on ? enabledLabelColor(m_pTree) : kGrey);
  }
}

void HxSkUILightSettingsDlg::defLightTypeChanges(const QString& text)
{
  const bool userDefined = text == QStringLiteral("UserDefined");
  // The direction can be edited for the user-defined type only. The row is expanded along with
  // being shown, so the axis fields appear without a further click.
  m_pDirectionRow->setHidden(!userDefined);
  m_pDirectionRow->setExpanded(userDefined);
}

void HxSkUILightSettingsDlg::onOk()
{
  auto view = m_viewId.openObject(HxSk::kForWrite);
  const bool on = m_pEnable->isChecked();
  const int type = m_pType->currentIndex();
  // Switching on passes the type too. Going from off to on with "TwoLights" calls
  // enableDefaultLighting(true, 1) here; going from "OneLight" to "UserDefined" with the lighting
  // already on skips this call and makes the one below with type 3.
  if (view->isDefaultLightingEnabled() != on)
    view->enableDefaultLighting(on, type);
  // Asks the view again after the possible switch. With the lighting off, the type, direction,
  // intensity and colours in the dialog are dropped; with it on, a setter is called only for a
  // value that differs from the view's.
  if (view->isDefaultLightingEnabled()) {
    if (view->getDefaultLightingType() != type)
      view->enableDefaultLighting(on, type);
    const HxGeVector3d direction(read(m_pAxes[0]), read(m_pAxes[1]), read(m_pAxes[2]));
    if (!direction.isEqualTo(view->getLightDirection()))
      view->setLightDirection(direction);
    const double intensity = read(m_pIntensity);
    if (!(intensity == view->getLightIntensity()))
      view->setLightIntensity(intensity);
    if (!(m_pLightColor->currentColor() == view->getLightColor()))
      view->setLightColor(m_pLightColor->currentColor());
    if (!(m_pAmbientColor->currentColor() == view->getAmbientLightColor()))
      view->setAmbientLightColor(m_pAmbientColor->currentColor());
  }
  accept();
}
