// The PDF export parameter dialog.
#include "tools/HxSkUIPdfExportParameters.h"

#include "common/StringConversion.h"
#include "common/ViewerSettings.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/params/HxSkPdfExportParams.h"
#include "lumistepdf/HxSkPdfExport.h"
#include "properties/HxSkQPushButton.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <limits>
#include <tuple>

namespace {
// setValueFromRegister() reads these keys and applyParams() writes them, so a renamed key loses
// the user's stored choice.
const QString kPublishKey = QStringLiteral("settings/export_params/pdf/ispublish");
const QString kZoomKey = QStringLiteral("settings/export_params/pdf/zoom_to_extents");
const QString kDeviceKey = QStringLiteral("settings/export_params/pdf/device");
const QString kBackgroundKey = QStringLiteral("settings/export_params/pdf/background");

// Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
// chooseBackgroundColor() packs in the same order, and the two must stay matched.
QColor colorOfWord(unsigned word)
{
  return QColor(int(word & 0xFF), int((word >> 8) & 0xFF), int((word >> 16) & 0xFF));
}

QString paperText(double millimetres)
{
  return QStringLiteral("%1").arg(millimetres);
}
} // namespace

HxSkUIPdfExportParameters::HxSkUIPdfExportParameters(const HxSkDatabaseId& database, HxSkPdfExportParams* params,
                                                     QWidget* parent)
    : HxSkUIExportParameters(database, parent), m_pParams(params)
{
  auto* publishRow = new QHBoxLayout;
  m_pPublish = new QCheckBox;
  m_pPublish->setObjectName(QStringLiteral("PublishBox"));
  publishRow->addWidget(new QLabel(tr("Publish 3D:")));
  publishRow->addWidget(m_pPublish);
  m_pParamsLayout->addLayout(publishRow);
  connect(m_pPublish, &QCheckBox::stateChanged, this, &HxSkUIPdfExportParameters::isPublishChangedSl);

  m_pExportGroup = new QGroupBox(tr("PDF export"));
  auto* exportLayout = new QVBoxLayout(m_pExportGroup);
  m_pParamsLayout->addWidget(m_pExportGroup);

  auto* columns = new QHBoxLayout;
  auto* labels = new QVBoxLayout;
  auto* controls = new QVBoxLayout;
  for (const QString& label : {tr("Zoom to extents:"), tr("Device:"), tr("Background color:")})
    labels->addWidget(new QLabel(label));
  m_pZoomToExtents = new QCheckBox;
  m_pZoomToExtents->setObjectName(QStringLiteral("ZoomToExtentsBox"));
  connect(m_pZoomToExtents, &QCheckBox::stateChanged, this, &HxSkUIPdfExportParameters::zoomToExtentsSl);
  m_pDevice = new QComboBox;
  // The position of an entry is the device kind kept in the record and the settings, so the order
  // of the three is part of the stored data.
  m_pDevice->addItems({tr("OpenGL"), tr("OpenGLES2"), tr("Bitmap")});
  m_pBackground = new QPushButton;
  m_pBackground->setObjectName(QStringLiteral("BackgroundButton"));
  m_pBackground->setFixedWidth(100);
  connect(m_pBackground, &QPushButton::clicked, this, &HxSkUIPdfExportParameters::chooseBackgroundColor);
  controls->addWidget(m_pZoomToExtents);
  controls->addWidget(m_pDevice);
  controls->addWidget(m_pBackground);
  columns->addLayout(labels);
  columns->addLayout(controls);
  exportLayout->addLayout(columns);

  m_backgroundColor = m_pParams->getBackgroundColor();

  auto* devicesGroup = new QGroupBox(tr("Devices for export"));
  auto* devicesLayout = new QHBoxLayout(devicesGroup);
  exportLayout->addWidget(devicesGroup);
  m_pPaperGroup = new QGroupBox(tr("Paper size"));
  m_pPaperLayout = new QHBoxLayout(m_pPaperGroup);
  exportLayout->addWidget(m_pPaperGroup);

  // Has to come before setValueFromRegister(). Loading the zoom choice runs zoomToExtentsSl(), and
  // through turnPapers() that reads the device tree and writes the paper fields created here.
  createDevicesChooseAndPaperSizeDialog(devicesLayout);
  setValueFromRegister();
  m_pPaperGroup->setEnabled(m_pZoomToExtents->isChecked());
  setMinimumWidth(300);
  connectParams(this, tr("PDF export parameters"));
}

HxSkUIPdfExportParameters::~HxSkUIPdfExportParameters()
{
  // The tree rows hold these entries as plain pointers that Qt does not delete, so this vector is
  // their owner.
  for (PdfDevicePaperEntry* entry : m_entries)
    delete entry;
}

// Adds one element per device to m_devices, m_entries and m_deviceChecks, and applyParams()
// matches the three by index. Call it once: a second call would append the devices again.
QTreeWidget* HxSkUIPdfExportParameters::createDevicesChooseTree()
{
  auto* tree = new QTreeWidget;
  tree->setColumnCount(2);
  std::uint64_t position = 0;
  for (const HxSkGsDeviceId& id : databaseDevices(true)) {
    auto device = id.openObject(HxSk::kForRead);
    // A device that does not open is skipped before anything is appended, which keeps the three
    // lists in step.
    if (!device)
      continue;
    const QString name = toQString(device->getName());
    m_devices.getFilerFeedbackItemForChooseArrayPtr()->push_back(
        HxSkFilerFeedbackItemForChoose(device->getName(), device->isActive()));
    auto* row = new QTreeWidgetItem(tree, QStringList(name));
    // The width and height are not given here and start as the default paper, which the next call
    // then turns to suit the device's view.
    auto* entry = new PdfDevicePaperEntry{id, position++};
    // The page shows as it will be printed: a landscape view's A4 as 297 x 210.
    hxSkTurnPdfPaper(id, m_pParams->getZoomToExtents(), entry->m_paperWidth, entry->m_paperHeight);
    m_entries.push_back(entry);
    // Stored as void*, so browserItemChanged() and currentEntry() have to cast back to exactly
    // this type.
    row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(entry)));
    auto* check = new QCheckBox;
    // Devices that are active now start out checked for export.
    check->setChecked(device->isActive());
    tree->setItemWidget(row, 1, check);
    m_deviceChecks.append(check);
  }
  return tree;
}

void HxSkUIPdfExportParameters::createDevicesChooseAndPaperSizeDialog(QBoxLayout* layout)
{
  m_pDeviceTree = createDevicesChooseTree();
  m_pDeviceTree->setObjectName(QStringLiteral("PdfDeviceTree"));
  m_pDeviceTree->setHeaderHidden(true);
  m_pDeviceTree->setUniformRowHeights(true);
  m_pDeviceTree->setSelectionMode(QAbstractItemView::SingleSelection);
  m_pDeviceTree->setFocusPolicy(Qt::NoFocus);
  m_pDeviceTree->header()->setStretchLastSection(false);
  m_pDeviceTree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  connect(m_pDeviceTree, &QTreeWidget::currentItemChanged, this, &HxSkUIPdfExportParameters::browserItemChanged);

  // One validator serves both fields, so it belongs to the dialog and not to either of them.
  auto* validator = new QDoubleValidator(this);
  validator->setBottom(0.0);
  validator->setTop(std::numeric_limits<double>::infinity());
  m_pPaperWidth = new QLineEdit;
  m_pPaperWidth->setObjectName(QStringLiteral("PaperWidthEdit"));
  m_pPaperHeight = new QLineEdit;
  m_pPaperHeight->setObjectName(QStringLiteral("PaperHeightEdit"));
  auto* grid = new QGridLayout;
  const QIcon apply(QStringLiteral(":/browserModel/apply.png"));
  int row = 0;
  // Ties each label to its field and to the slot that stores into the matching member; the row
  // number moves on only after the third cell.
  for (auto [label, edit, slot] :
       {std::make_tuple(tr("Paper width, mm:"), m_pPaperWidth, &HxSkUIPdfExportParameters::editPaperWidth),
        std::make_tuple(tr("Paper height, mm:"), m_pPaperHeight, &HxSkUIPdfExportParameters::editPaperHeight)}) {
    edit->setValidator(validator);
    // The button is built with its field, and takePaperValue() later gets the number from the
    // button that was clicked.
    auto* button = new HxSkQPushButton(QString(), edit);
    button->setObjectName(edit->objectName() + QStringLiteral("Apply"));
    button->setIcon(apply);
    connect(button, &QPushButton::clicked, this, slot);
    grid->addWidget(new QLabel(label), row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(button, row++, 2);
  }
  m_pPaperLayout->addLayout(grid);
  // Selected only now, because the selection runs browserItemChanged(), which writes into both
  // paper fields. With no devices nothing is selected and the fields stay empty.
  if (m_pDeviceTree->topLevelItemCount() > 0)
    m_pDeviceTree->setCurrentItem(m_pDeviceTree->topLevelItem(0));
  layout->addWidget(m_pDeviceTree);
}

void HxSkUIPdfExportParameters::browserItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
  // The current row can become null, for instance when the tree loses its rows; the fields then
  // keep their last values.
  if (!current || current == previous)
    return;
  auto* entry = static_cast<PdfDevicePaperEntry*>(current->data(0, Qt::UserRole).value<void*>());
  if (!entry || entry->m_deviceId.isNull())
    return;
  showPaper(*entry);
}

void HxSkUIPdfExportParameters::showPaper(const PdfDevicePaperEntry& entry)
{
  m_pPaperWidth->setText(paperText(entry.m_paperWidth));
  m_pPaperHeight->setText(paperText(entry.m_paperHeight));
}

void HxSkUIPdfExportParameters::turnPapers()
{
  const bool zoom = m_pZoomToExtents->isChecked();
  // Turns every entry and not just the displayed one, since applyParams() exports the papers of
  // all checked devices. The sizes are changed in place, so values the user has applied are turned
  // too.
  for (PdfDevicePaperEntry* entry : m_entries)
    hxSkTurnPdfPaper(entry->m_deviceId, zoom, entry->m_paperWidth, entry->m_paperHeight);
  if (PdfDevicePaperEntry* entry = currentEntry())
    showPaper(*entry);
}

PdfDevicePaperEntry* HxSkUIPdfExportParameters::currentEntry() const
{
  QTreeWidgetItem* row = m_pDeviceTree->currentItem();
  // Null when no row is current; callers have to check.
  return row ? static_cast<PdfDevicePaperEntry*>(row->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// A paper value is taken only through its apply button, and only as a number not below
// zero: an empty or foreign text is refused and the field shows the device's value again.
void HxSkUIPdfExportParameters::takePaperValue(double PdfDevicePaperEntry::*value)
{
  PdfDevicePaperEntry* entry = currentEntry();
  // sender() is set only while a slot runs for a signal, so the edit slots do nothing when called
  // directly. The member pointer passed in says whether the width or the height receives the
  // number.
  auto* button = qobject_cast<HxSkQPushButton*>(sender());
  if (!entry || !button)
    return;
  if (button->acceptNumbers(false, 0.0))
    entry->*value = button->getValue();
  // The fields show the page as it will be printed, turned as its view lies.
  hxSkTurnPdfPaper(entry->m_deviceId, m_pZoomToExtents->isChecked(), entry->m_paperWidth, entry->m_paperHeight);
  showPaper(*entry);
}

void HxSkUIPdfExportParameters::editPaperWidth()
{
  // The apply buttons need a slot each, because a click carries no hint of which size it is for.
  takePaperValue(&PdfDevicePaperEntry::m_paperWidth);
}

void HxSkUIPdfExportParameters::editPaperHeight()
{
  takePaperValue(&PdfDevicePaperEntry::m_paperHeight);
}

void HxSkUIPdfExportParameters::setValueFromRegister()
{
  ViewerSettings settings;
  // A setting never stored falls back to the value of a freshly constructed record, not to the one
  // in m_pParams.
  m_bPublish = settings.value(kPublishKey, HxSkPdfExportParams().getPublish3D()).toBool();
  m_pPublish->setCheckState(m_bPublish ? Qt::Checked : Qt::Unchecked);
  // Called directly because setCheckState() signals only a change: the new box is unchecked, so
  // loading "not published" would run no slot.
  isPublishChangedSl(m_pPublish->checkState());
  if (m_pParams->getPublish3D() != m_bPublish)
    m_pParams->setPublish3D(m_bPublish);

  suggestPath(m_pParams->getFilePath(), QStringLiteral(".pdf"));

  m_bZoomToExtents = settings.value(kZoomKey, HxSkPdfExportParams().getZoomToExtents()).toBool();
  m_pZoomToExtents->setCheckState(m_bZoomToExtents ? Qt::Checked : Qt::Unchecked);
  // Same reason: a stored "off" matches the new box's state, yet the paper group still has to be
  // disabled and the papers turned. When the state does change, the slot simply runs twice.
  zoomToExtentsSl(m_pZoomToExtents->checkState());
  m_pParams->setZoomToExtents(m_bZoomToExtents);

  const int deviceKind = settings.value(kDeviceKey, HxSkPdfExportParams().getDeviceKind()).toInt();
  m_pDevice->setCurrentIndex(deviceKind);
  m_pParams->setDeviceKind(deviceKind);

  // Unlike the other choices, the background falls back to the colour already in the record. It is
  // stored as a 64-bit number and narrowed to the colour word here.
  const auto background =
      unsigned(settings.value(kBackgroundKey, qulonglong(m_pParams->getBackgroundColor())).toULongLong());
  if (m_pParams->getBackgroundColor() != background)
    m_pParams->setBackgroundColor(background);
  setBackgroundColor(background);
}

void HxSkUIPdfExportParameters::setBackgroundColor(unsigned color)
{
  // Changes the dialog's own copy and the button only; the record gets the colour in
  // applyParams().
  m_backgroundColor = color;
  showBackground(color);
}

void HxSkUIPdfExportParameters::showBackground(unsigned color)
{
  m_pBackground->setStyleSheet(QStringLiteral("background-color: %1").arg(colorOfWord(color).name()));
}

void HxSkUIPdfExportParameters::chooseBackgroundColor()
{
  const QColor color = QColorDialog::getColor(colorOfWord(m_backgroundColor), nullptr, QString());
  // Cancelling the colour dialog returns an invalid colour, and the current one is kept.
  if (!color.isValid())
    return;
  // Packs red lowest: red 255, green 128, blue 0 becomes 0x000080FF.
  setBackgroundColor(unsigned(color.red()) | unsigned(color.green()) << 8 | unsigned(color.blue()) << 16);
}

void HxSkUIPdfExportParameters::isPublishChangedSl(int state)
{
  // Publishing as 3D only blocks editing of this group. Its controls keep their values, and
  // applyParams() reads them even while they are disabled.
  m_pExportGroup->setEnabled(state != Qt::Checked);
}

void HxSkUIPdfExportParameters::zoomToExtentsSl(int state)
{
  m_pPaperGroup->setEnabled(state == Qt::Checked);
  // What the page frames, and so how it lies, changes with the zoom.
  turnPapers();
}

void HxSkUIPdfExportParameters::applyParams()
{
  HxString path = m_pParams->getFilePath();
  takePath(path);
  m_pParams->setFilePath(path);

  ViewerSettings settings;
  m_bPublish = m_pPublish->isChecked();
  // Loading has already put the stored choices into the record, so a difference from the record is
  // one the user made. Only such a choice is written to the settings; an untouched one leaves its
  // key alone.
  if (m_pParams->getPublish3D() != m_bPublish) {
    m_pParams->setPublish3D(m_bPublish);
    settings.setValue(kPublishKey, m_bPublish);
  }
  m_bZoomToExtents = m_pZoomToExtents->isChecked();
  if (m_pParams->getZoomToExtents() != m_bZoomToExtents) {
    m_pParams->setZoomToExtents(m_bZoomToExtents);
    settings.setValue(kZoomKey, m_bZoomToExtents);
  }
  if (m_pParams->getDeviceKind() != m_pDevice->currentIndex()) {
    m_pParams->setDeviceKind(m_pDevice->currentIndex());
    settings.setValue(kDeviceKey, m_pDevice->currentIndex());
  }
  if (m_pParams->getBackgroundColor() != m_backgroundColor) {
    m_pParams->setBackgroundColor(m_backgroundColor);
    settings.setValue(kBackgroundKey, qulonglong(m_backgroundColor));
  }

  const auto& items = m_devices.getFilerFeedbackItemForChooseArray();
  // The same index reaches the check box, the name and the paper of one device. A checked device
  // adds one name and two sizes, width first: with the first and third of three checked, two names
  // and four sizes are added, and the unchecked one leaves no gap.
  for (int i = 0; i < m_deviceChecks.size(); ++i) {
    if (!m_deviceChecks[i]->isChecked())
      continue;
    m_pParams->deviceNames().push_back(items[i].m_name);
    m_pParams->paperSizes().push_back(m_entries[i]->m_paperWidth);
    m_pParams->paperSizes().push_back(m_entries[i]->m_paperHeight);
  }
}

void HxSkUIPdfExportParameters::updateParams()
{
  // Replaces choices not yet applied with the stored ones, in the controls and in the record; the
  // device check boxes are not touched.
  setValueFromRegister();
}

void HxSkUIPdfExportParameters::resetImportParams()
{
  resetParams(QStringLiteral("pdf"));
}
