/*
 * Supplies the rows, groups and load/store steps that the import parameter dialogs share. A
 * derived dialog adds the parts it wants and then calls finishConstruction, which ties Ok to
 * applyParams, Reset to resetImportParams and needUpdateDialog to updateParams. A reset travels
 * through resetParams, which clears the stored group and emits needUpdateDialog so that the
 * controls are loaded again. Control pointers stay null until their group is built, so the read
 * and write methods test them first.
 */
#include "params/import/HxSkUIImportParameters.h"

#include "common/ViewerSettings.h"
#include "params/import/ImportParamsAccess.h"
#include "params/options/HxSkUIGeneralOptions.h"
#include "params/options/HxSkUIPerformanceOptions.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// A box that this dialog never created counts as unchecked.
bool isChecked(const QCheckBox* box)
{
  return box && box->isChecked();
}

void setCheckedIf(QCheckBox* box, bool checked)
{
  if (box)
    box->setChecked(checked);
}

QString matrixCellText(double value)
{
  // Rounding noise is shown as a plain 0: a rotation by 90 degrees can leave about 6e-17 where the
  // exact cosine is 0.
  return QStringLiteral("%1").arg(std::fabs(value) > 1e-16 ? value : 0.0);
}

} // namespace

namespace {

QHBoxLayout* indentedRow(int indent)
{
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->addSpacing(indent);
  return row;
}

} // namespace

QHBoxLayout* wrapInHLayout(QWidget* widget, int indent)
{
  QHBoxLayout* row = indentedRow(indent);
  row->addWidget(widget);
  return row;
}

// Takes a whole nested layout; addLayout makes the row its owner.
QHBoxLayout* wrapInHLayout(QBoxLayout* layout, int indent)
{
  QHBoxLayout* row = indentedRow(indent);
  row->addLayout(layout);
  return row;
}

// Sets no buddy, so the label picks up its field's tip in labelsShareTheirFieldsTips only if the
// caller also calls setBuddy.
QHBoxLayout* labelledRow(QLabel* label, QWidget* field)
{
  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(field);
  return row;
}

// Creates the common widgets as children of the dialog but puts none of them in a layout;
// addCommonControls places or hides them later.
HxSkUIImportParameters::HxSkUIImportParameters(QWidget* parent) : QDialog(parent)
{
  // No Cancel button: closing the window or Escape rejects the dialog.
  m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Reset, this);
  connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
  m_dontShow = new QCheckBox(tr("Don't show this dialog again"), this);
  m_dontShow->setToolTip(tr("Later files of this format open with these settings, without this dialog; the "
                            "import parameters of the Options dialog bring it back"));
  m_spacer = std::make_unique<QSpacerItem>(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
  m_line = new QFrame(this);
  m_line->setFrameShape(QFrame::HLine);
  m_line->setFrameShadow(QFrame::Sunken);
  m_colorLabel = new QLabel(tr("Default color:"), this);
  m_colorButton = new QPushButton(this);
  m_colorButton->setFixedWidth(m_buttonWidth);
  connect(m_colorButton, &QPushButton::clicked, this, &HxSkUIImportParameters::chooseColor);
  // Identity stands until addTransform finds an append transform in the parameter object.
  m_transform.setToIdentity();
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

// Must be the last step of a derived constructor: the helpers search the existing child widgets
// and need the finished layout, so a button or label added later would be missed.
void HxSkUIImportParameters::finishConstruction()
{
  connect(this, &HxSkUIImportParameters::needUpdateDialog, this, &HxSkUIImportParameters::updateParams);
  // The slots are virtual, so these connections reach the derived dialog's own versions.
  connect(this, &QDialog::accepted, this, &HxSkUIImportParameters::applyParams);
  connect(resetButton(), &QPushButton::clicked, this, &HxSkUIImportParameters::resetImportParams);
  makeOkTheDefault();
  holdItsSize();
  labelsShareTheirFieldsTips();
  m_constructed = true;
}

// A terse label ("X min:") says what its field's tip says.
void HxSkUIImportParameters::labelsShareTheirFieldsTips()
{
  // Labels without a buddy, or with a tip of their own, are left as they are.
  for (QLabel* label : findChildren<QLabel*>())
    if (label->toolTip().isEmpty() && label->buddy() && !label->buddy()->toolTip().isEmpty())
      label->setToolTip(label->buddy()->toolTip());
}

// The dialog takes the size its contents ask for and no other: a window manager draws no
// resize handle (a strip along the bottom edge) under a window that cannot be resized, and the
// dialog still grows and shrinks with its pages. A spacer as wide as the title keeps the title
// whole within that size.
void HxSkUIImportParameters::holdItsSize()
{
  auto* box = qobject_cast<QBoxLayout*>(layout());
  // Without a box layout there is no spacer, m_titleRoom stays null and the dialog keeps its
  // ordinary sizing.
  if (!box)
    return;
  m_titleRoom = new QSpacerItem(titleWidth(), 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
  box->addSpacerItem(m_titleRoom);
  // Under this constraint the layout itself fixes the dialog to its size hint, so a minimum width
  // set on the dialog would not be enough; the spacer has to widen the hint.
  box->setSizeConstraint(QLayout::SetFixedSize);
}

int HxSkUIImportParameters::titleWidth() const
{
  QFont titleFont = font();
  titleFont.setBold(true);
  // Adds 112 pixels to the text: a title 180 pixels wide asks for 292.
  constexpr int kTitleBarExtras = 4 * 28;
  return QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + kTitleBarExtras;
}

void HxSkUIImportParameters::changeEvent(QEvent* event)
{
  QDialog::changeEvent(event);
  // Both events alter what titleWidth returns. A title set before holdItsSize has run finds no
  // spacer yet and raises only the minimum width.
  if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::FontChange)
    keepTitleWhole();
}

void HxSkUIImportParameters::keepTitleWhole()
{
  // A narrow dialog's title bar cuts its title ("Obj impor…arameters"): the dialog is at
  // least as wide as the title in a bold title-bar font, with room for the window's icon and
  // its three buttons.
  const int width = titleWidth();
  // The minimum set here only grows, while the spacer below follows the new title in both
  // directions.
  setMinimumWidth(std::max(minimumWidth(), width));
  if (m_titleRoom) {
    m_titleRoom->changeSize(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A layout caches its size hint, so a changed spacer has no effect until the layout is
    // invalidated.
    layout()->invalidate();
  }
}

void HxSkUIImportParameters::makeOkTheDefault()
{
  // A dialog's push buttons take Enter while they have the focus; only Ok should, so
  // that Enter accepts wherever the focus starts (Reset or a colour button, say).
  for (QPushButton* button : findChildren<QPushButton*>())
    button->setAutoDefault(false);
  // Set after the loop, which has just cleared autoDefault on Ok along with the others.
  m_buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);
}

// Defined here because destroying the unique_ptr member needs the complete QSpacerItem, which the
// header only forward-declares.
HxSkUIImportParameters::~HxSkUIImportParameters() = default;

QPushButton* HxSkUIImportParameters::resetButton() const
{
  return m_buttonBox->button(QDialogButtonBox::Reset);
}

// Appends the rows in a fixed order: colour, advanced, separator, "Don't show", buttons. The
// format's own controls therefore have to be in the layout before this call. A null layout adds
// nothing.
void HxSkUIImportParameters::addCommonControls(QBoxLayout* layout, bool hideColorRow, bool hideDontShow,
                                               bool showAdvanced)
{
  if (!layout)
    return;
  if (!hideColorRow) {
    auto* row = new QHBoxLayout;
    row->addWidget(m_colorLabel);
    row->addStretch();
    row->addWidget(m_colorButton);
    layout->addLayout(row);
  } else {
    // These are already children of the dialog, so if they were merely left out of the layout they
    // would appear over its top left corner.
    m_colorLabel->hide();
    m_colorButton->hide();
  }
  if (showAdvanced) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Advanced:"), this));
    row->addStretch();
    auto* button = new QPushButton(QStringLiteral("..."), this);
    button->setFixedWidth(m_buttonWidth);
    // showAdvDlg forwards to the virtual showAdvancedDialog, whose base version does nothing; a
    // dialog that asks for this row should override it.
    connect(button, &QPushButton::clicked, this, &HxSkUIImportParameters::showAdvDlg);
    row->addWidget(button);
    layout->addLayout(row);
  }
  layout->addWidget(m_line);
  if (!hideDontShow)
    layout->addWidget(m_dontShow);
  else
    m_dontShow->hide();
  layout->addWidget(m_buttonBox);
}

void HxSkUIImportParameters::setColor(uint32_t color)
{
  m_color = color;
  // Red sits in the lowest byte, then green, then blue. For example 0xFF8000 gives red 0, green
  // 128 and blue 255, which c.name() writes as #0080ff.
  const QColor c(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
  m_colorButton->setStyleSheet(QStringLiteral("background-color: %1").arg(c.name()));
}

void HxSkUIImportParameters::chooseColor()
{
  const QColor initial(int(m_color & 0xFF), int((m_color >> 8) & 0xFF), int((m_color >> 16) & 0xFF));
  const QColor c = QColorDialog::getColor(initial, this, QString());
  // A cancelled picker returns an invalid colour, and the current one stays.
  if (!c.isValid())
    return;
  // Packs the bytes in the order setColor unpacks them. Only m_color and the button change here;
  // applyDefaultColor carries the value into the object and the store.
  setColor(uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16);
}

// ----- transform -----

void HxSkUIImportParameters::addTransform(QBoxLayout* layout, HxSkBaseImportParams* params)
{
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(tr("Transform:"), this));
  row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
  auto* button = new QPushButton(QStringLiteral("..."), this);
  button->setAutoDefault(false);
  button->setMinimumWidth(100);
  connect(button, &QPushButton::clicked, this, &HxSkUIImportParameters::showTransform);
  row->addWidget(button);
  layout->addLayout(row);
  // A null pointer means there is no append transform to show, and m_transform keeps its value.
  // Otherwise the matrix is copied, so edits stay in the dialog until setTransform.
  if (const HxGeMatrix3d* appended = ImportParamsAccess::appendTransform(params))
    m_transform = *appended;
}

void HxSkUIImportParameters::setTransform(HxSkBaseImportParams* params) const
{
  const HxGeMatrix3d* current = ImportParamsAccess::appendTransform(params);
  // Writes only a real change, and nothing at all for an object that yields no append transform.
  if (current && *current != m_transform)
    ImportParamsAccess::setAppendTransform(params, m_transform);
}

// Edits a text copy of m_transform in a nested modal dialog. Cancel returns before any cell is
// read, so the matrix is untouched.
void HxSkUIImportParameters::showTransform()
{
  QDialog dialog(this);
  dialog.setFixedSize(430, 180);
  dialog.setWindowTitle(tr("Transform"));
  auto* layout = new QVBoxLayout(&dialog);
  layout->setAlignment(Qt::AlignRight);
  auto* table = new QTableWidget(4, 4, &dialog);
  table->horizontalHeader()->hide();
  table->verticalHeader()->hide();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      table->setItem(r, c, new QTableWidgetItem(matrixCellText(m_transform(r, c))));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(table);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted)
    return;
  // Flattened row by row, the layout applyTransformTexts expects. The texts are copied out while
  // the local dialog still owns the table.
  QStringList cells;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      cells << table->item(r, c)->text();
  applyTransformTexts(cells);
}

void HxSkUIImportParameters::applyTransformTexts(const QStringList& cells)
{
  HxGeMatrix3d m;
  m.setToIdentity();
  // The last row of an affine transform is always (0, 0, 0, 1).
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c)
      m(r, c) = cells.value(r * 4 + c).toDouble();
  if (m != m_transform)
    m_transform = m;
}

// ----- vectorization group -----

void HxSkUIImportParameters::createVectorizationGroup(QBoxLayout* layout, FileType type, bool asGroupBox)
{
  if (!layout)
    return;
  // The owner is the group box when there is a frame, otherwise the dialog itself.
  QWidget* owner = this;
  QGroupBox* group = nullptr;
  if (asGroupBox)
    owner = group = new QGroupBox(tr("Vectorization"), this);
  // connectSg is set for the boxes whose state decides whether the two support boxes are usable;
  // the support boxes themselves decide nothing.
  auto check = [owner, this](const QString& text, bool connectSg) {
    auto* box = new QCheckBox(text, owner);
    if (connectSg)
      connect(box, &QCheckBox::stateChanged, this, &HxSkUIImportParameters::sgOptionChanged);
    return box;
  };
  // Stl and Obj are the types left out; for them m_useSceneGraph stays null.
  const bool sceneGraphType = type == Dwg || type == Dgn || type == Bim || type == Nw || type == Ifc || type == Dwf;
  if (sceneGraphType)
    m_useSceneGraph = check(tr("Use Scene Graph"), true);
  if (type == Dwg) {
    m_blockCache = check(tr("Block Cache"), true);
    m_ttfCache = check(tr("Use TTF Cache"), true);
    m_sgBlockCache = check(tr("Support Block Cache in Scene Graph"), false);
    m_sgTtfCache = check(tr("Support TTF Cache in Scene Graph"), false);
    m_multithreading = new QCheckBox(tr("Enable multithreading"), owner);
    connect(m_multithreading, &QCheckBox::stateChanged, this, &HxSkUIImportParameters::enableVectMTChanged);
    m_maxThreadsLabel = new QLabel(tr("Max. Threads:"), owner);
    m_maxThreads = new QSpinBox(owner);
    // The spin box clamps what it is given, so a stored 150 would show as 99.
    m_maxThreads->setRange(0, 99);
    m_maxThreads->setFixedWidth(m_spinWidth);
  }
  m_selectabilityLabel = new QLabel(tr("Selectability:"), owner);
  m_selectability = new QComboBox(owner);
  // The order and the texts both matter: selectabilityChanged takes index 0 to be "Default", and
  // the text itself is what gets stored, so it is not translated.
  m_selectability->addItems({QStringLiteral("Default"), QStringLiteral("Geometries")});
  m_selectability->setMaximumWidth(int(m_selectability->minimumSizeHint().width() * 1.2));
  // activated fires only on a user's choice, so loading a stored value with setCurrentText brings
  // up no warning.
  connect(m_selectability, qOverload<int>(&QComboBox::activated), this, &HxSkUIImportParameters::selectabilityChanged);

  auto* row = new QHBoxLayout;
  row->setSpacing(m_groupSpacing);
  placeVectorizationControls(row, type);
  if (group) {
    group->setLayout(row);
    layout->addWidget(group);
  } else {
    // Without a frame the controls line up with the column's own boxes: the row, narrower
    // than the column, would be centred in it and stand indented under the box above.
    layout->addLayout(row);
    layout->setAlignment(row, Qt::AlignLeft);
  }
  addVectorizationTooltips();
}

// Spreads the controls over two columns according to type. Whatever is not placed must be hidden,
// since it already has a visible parent.
void HxSkUIImportParameters::placeVectorizationControls(QHBoxLayout* row, FileType type)
{
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  row->addLayout(left);
  row->addLayout(right);
  if (type == Dwg) {
    // The DWG dialog shows the selectability row in its advanced dialog.
    left->addWidget(m_blockCache);
    left->addWidget(m_ttfCache);
    left->addWidget(m_multithreading);
    auto* threads = new QHBoxLayout;
    threads->addWidget(m_maxThreadsLabel);
    threads->addWidget(m_maxThreads);
    left->addLayout(wrapInHLayout(threads, 10));
    right->addWidget(m_useSceneGraph);
    right->addLayout(wrapInHLayout(m_sgBlockCache, 10));
    right->addLayout(wrapInHLayout(m_sgTtfCache, 10));
    // Hidden, not deleted: the values are still read and written, and runAdvancedDialog can borrow
    // the pair.
    m_selectabilityLabel->hide();
    m_selectability->hide();
    return;
  }
  if (m_useSceneGraph)
    left->addWidget(m_useSceneGraph);
  if (type == Dgn || type == Bim || type == Nw) {
    right->addWidget(m_selectabilityLabel);
    right->addWidget(m_selectability);
  } else if (type == Ifc) {
    left->addWidget(m_selectabilityLabel);
    left->addWidget(m_selectability);
  } else if (type == Stl || type == Obj) {
    // With no scene graph box in the left column, the label and its combo end up side by side.
    left->addWidget(m_selectabilityLabel);
    right->addWidget(m_selectability);
  } else {
    // Dwf ends here: it has the scene graph box but shows no selectability.
    m_selectabilityLabel->hide();
    m_selectability->hide();
  }
}

// Tests each control because the set depends on the file type.
void HxSkUIImportParameters::addVectorizationTooltips()
{
  if (m_useSceneGraph)
    m_useSceneGraph->setToolTip(tr("Enable scene graph usage to optimize geometry and speed up work. "
                                   "The work of the scene graph may require significant memory resources."));
  if (m_blockCache)
    m_blockCache->setToolTip(tr("The option enables caching of a hierarchical block structure. It will "
                                "allow to speed up the vectorization process, gives ability to "
                                "select/highlight entities inside blocks but may reduce a little bit "
                                "the rendering speed."));
  if (m_ttfCache)
    m_ttfCache->setToolTip(tr("TrueType fonts cache is useful for rendering drawings that contain a "
                              "lot of text."));
  if (m_selectabilityLabel && m_selectability) {
    const QString tip = tr("This option defines the appropriate selectability level.");
    m_selectabilityLabel->setToolTip(tip);
    m_selectability->setToolTip(tip);
  }
  if (m_multithreading && m_maxThreadsLabel && m_maxThreads) {
    m_multithreading->setToolTip(tr("The option enables vectorization multithreading."));
    const QString tip = tr("This property can be used to specify the number of threads for "
                           "multithread vectorization.");
    m_maxThreads->setToolTip(tip);
    m_maxThreadsLabel->setToolTip(tip);
  }
}

// Each support box needs the scene graph and its own cache switched on. With the scene graph and
// TTF cache on but the block cache off, only TTF support is enabled. The argument is ignored and
// the boxes are read afresh, so any of the three can trigger it.
void HxSkUIImportParameters::sgOptionChanged(int)
{
  const bool sg = isChecked(m_useSceneGraph);
  if (m_sgBlockCache)
    m_sgBlockCache->setEnabled(sg && isChecked(m_blockCache));
  if (m_sgTtfCache)
    m_sgTtfCache->setEnabled(sg && isChecked(m_ttfCache));
}

void HxSkUIImportParameters::enableVectMTChanged(int state)
{
  if (!m_maxThreadsLabel || !m_maxThreads)
    return;
  // The thread count can be edited only while multithreading is on.
  m_maxThreadsLabel->setEnabled(state == Qt::Checked);
  m_maxThreads->setEnabled(state == Qt::Checked);
}

void HxSkUIImportParameters::readVectorizationParams(const QString& suffix)
{
  HxSkUIGeneralOptions general;
  general.loadFromRegister(suffix, true);
  setCheckedIf(m_useSceneGraph, general.m_useSceneGraph);
  QString selectability = general.m_selectability;
  // The combo has just two entries, so every stored value other than "Default" is shown as
  // "Geometries".
  if (selectability != QLatin1String("Default"))
    selectability = QStringLiteral("Geometries");
  if (m_selectability)
    m_selectability->setCurrentText(selectability);

  HxSkUIPerformanceOptions performance;
  performance.loadFromRegister(suffix);
  setCheckedIf(m_blockCache, performance.m_blocksCache);
  setCheckedIf(m_ttfCache, performance.m_useTTFCache);
  if (m_multithreading && m_maxThreads) {
    m_multithreading->setChecked(performance.m_enableMultithread);
    // Called directly because setChecked emits nothing when the state stays the same: a box that
    // starts unchecked and loads as unchecked would leave the thread count enabled.
    enableVectMTChanged(performance.m_enableMultithread ? Qt::Checked : Qt::Unchecked);
    m_maxThreads->setValue(performance.m_maxRegenThreads);
  }
  // Needed for the same reason, and it has to follow the loading of the three boxes it reads.
  sgOptionChanged(0);
  // setChecked also works on a disabled box, so the stored choice shows greyed out.
  setCheckedIf(m_sgBlockCache, general.m_blocksCacheInSceneGraph);
  setCheckedIf(m_sgTtfCache, general.m_ttfCacheInSceneGraph);
}

// Loads each option set first, so fields without a control here keep their stored values, then
// overlays the controls and writes the set back only if something differed.
void HxSkUIImportParameters::writeVectorizationParams(const QString& suffix)
{
  HxSkUIGeneralOptions general;
  general.loadFromRegister(suffix, false);
  bool changed = false;
  auto copy = [&changed](auto& field, auto value) {
    if (field != value) {
      field = value;
      changed = true;
    }
  };
  if (m_useSceneGraph)
    copy(general.m_useSceneGraph, m_useSceneGraph->isChecked());
  if (m_selectability)
    copy(general.m_selectability, m_selectability->currentText());
  // A disabled support box leaves its stored value alone.
  if (m_sgBlockCache && m_sgBlockCache->isEnabled())
    copy(general.m_blocksCacheInSceneGraph, m_sgBlockCache->isChecked());
  if (m_sgTtfCache && m_sgTtfCache->isEnabled())
    copy(general.m_ttfCacheInSceneGraph, m_sgTtfCache->isChecked());
  if (changed)
    general.writeInRegister(suffix);

  HxSkUIPerformanceOptions performance;
  performance.loadFromRegister(suffix);
  // The lambda shares this flag between both sets; without the reset, a change in the general
  // options would also rewrite the performance options.
  changed = false;
  if (m_blockCache)
    copy(performance.m_blocksCache, m_blockCache->isChecked());
  if (m_ttfCache)
    copy(performance.m_useTTFCache, m_ttfCache->isChecked());
  if (m_multithreading) {
    copy(performance.m_enableMultithread, m_multithreading->isChecked());
    // While multithreading is off the stored count is kept, ready for when it is switched on
    // again. The spin box range of 0 to 99 fits an int16_t.
    if (m_multithreading->isChecked() && m_maxThreads)
      copy(performance.m_maxRegenThreads, int16_t(m_maxThreads->value()));
  }
  if (changed)
    performance.writeInRegister(suffix);
}

// ----- deviation group -----

void HxSkUIImportParameters::initializeDeviationControls()
{
  if (m_deviationGroup)
    return;
  m_customWidth = m_customHeight = m_appWidth = m_appHeight = 0;
  m_deviationGroup = new QGroupBox(tr("Deviation"), this);
  m_widthLabel = new QLabel(tr("Width:"), m_deviationGroup);
  m_heightLabel = new QLabel(tr("Height:"), m_deviationGroup);
  m_widthEdit = new QLineEdit(m_deviationGroup);
  m_heightEdit = new QLineEdit(m_deviationGroup);
  m_fromApplication = new QRadioButton(tr("From application"), m_deviationGroup);
  m_custom = new QRadioButton(tr("Custom"), m_deviationGroup);
  // The common parent makes the radios exclusive, so one switch toggles both and deviationType can
  // run twice. It refills the fields from the kept numbers, so the repeat does no harm.
  for (QRadioButton* radio : {m_fromApplication, m_custom})
    connect(radio, &QRadioButton::toggled, this, &HxSkUIImportParameters::deviationType);
  auto sizeRow = [](QLabel* label, QLineEdit* edit) {
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setFixedWidth(70);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(edit, 1);
    return row;
  };
  auto* radios = new QVBoxLayout;
  radios->addWidget(m_fromApplication);
  radios->addWidget(m_custom);
  auto* sizes = new QVBoxLayout;
  sizes->addLayout(sizeRow(m_widthLabel, m_widthEdit));
  sizes->addLayout(sizeRow(m_heightLabel, m_heightEdit));
  auto* row = new QHBoxLayout(m_deviationGroup);
  row->setSpacing(12);
  row->addLayout(radios);
  row->addSpacing(15);
  row->addLayout(sizes);
  // Placed by the dialogs that show it (their advanced dialogs).
  m_deviationGroup->hide();
}

// Keeps two sizes, the application's and the stored custom one, for deviationType to switch
// between. It also works before the group exists; then only the numbers are kept and the rectangle
// is returned.
HxSkDCRect HxSkUIImportParameters::readDeviationParams(const QString& key, DcRect applicationRect, bool custom)
{
  // Qt must know a custom type before it can load one into a QVariant, so this comes ahead of the
  // value() call.
  DcRect::registerType();
  m_appWidth = applicationRect.width();
  m_appHeight = applicationRect.height();
  // With nothing stored under the key, the custom size starts out equal to the application's.
  const QVariant stored = ViewerSettings().value(key, QVariant::fromValue(applicationRect));
  // A stored value of another kind falls back to a default DcRect.
  const DcRect rect = stored.canConvert<DcRect>() ? stored.value<DcRect>() : DcRect();
  m_customWidth = rect.width();
  m_customHeight = rect.height();
  if (m_custom && m_fromApplication)
    (custom ? m_custom : m_fromApplication)->setChecked(true);
  // Called directly because a radio that is already checked emits no toggled signal, and the
  // fields would keep their old numbers.
  deviationType();
  // The stored rectangle is returned whichever radio is selected.
  return ImportParamsAccess::toSkRect(rect);
}

// With an application size of 800 by 600 and a custom size of 1024 by 768, "From application"
// shows 800 and 600 greyed out, and "Custom" shows 1024 and 768 for editing. applyDeviation reads
// these texts, so the choice made here decides what Ok stores.
void HxSkUIImportParameters::deviationType()
{
  if (!m_deviationGroup)
    return;
  const bool custom = m_custom->isChecked();
  m_widthEdit->setText(QString::number(custom ? m_customWidth : m_appWidth));
  m_heightEdit->setText(QString::number(custom ? m_customHeight : m_appHeight));
  for (QWidget* w : {static_cast<QWidget*>(m_widthLabel), static_cast<QWidget*>(m_heightLabel),
                     static_cast<QWidget*>(m_widthEdit), static_cast<QWidget*>(m_heightEdit)})
    w->setEnabled(custom);
}

// ----- advanced dialog -----

void HxSkUIImportParameters::runAdvancedDialog(QCheckBox* objectNaming, QCheckBox* indexedToRgb, bool withSelectability)
{
  QDialog dialog(this);
  dialog.setWindowTitle(tr("Advanced parameters"));
  dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* column = new QVBoxLayout(&dialog);
  column->setSpacing(12);
  auto* row = new QHBoxLayout;
  if (objectNaming)
    row->addWidget(objectNaming);
  row->addStretch();
  const bool selectability = withSelectability && m_selectabilityLabel && m_selectability;
  if (selectability) {
    // Placement may have hidden these explicitly, and such widgets do not reappear just because
    // their new parent is shown.
    m_selectabilityLabel->show();
    m_selectability->show();
    row->addWidget(m_selectabilityLabel);
    row->addWidget(m_selectability);
  }
  column->addLayout(row);
  if (indexedToRgb)
    column->addWidget(indexedToRgb);
  if (m_deviationGroup)
    column->addWidget(m_deviationGroup);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  column->addWidget(buttons);
  for (QWidget* w : {static_cast<QWidget*>(objectNaming), static_cast<QWidget*>(indexedToRgb),
                     static_cast<QWidget*>(m_deviationGroup)})
    if (w)
      w->show();
  // The result is not looked at: closing with Escape keeps the edits just as Ok does.
  dialog.exec();
  // The controls keep their states for this dialog's Ok: give them back before the
  // advanced dialog and its layout go.
  QList<QWidget*> moved{objectNaming, indexedToRgb, m_deviationGroup};
  // Added only if they were borrowed; otherwise this would pull them out of the row they occupy in
  // the main dialog.
  if (selectability)
    moved << m_selectabilityLabel << m_selectability;
  for (QWidget* w : moved)
    if (w) {
      w->setParent(this);
      // Back in the main dialog they belong to no layout, so they have to stay hidden until the
      // next run.
      w->hide();
    }
}

// ----- reset, warnings and frame switches -----

void HxSkUIImportParameters::resetParams(const QString& fmt)
{
  {
    ViewerSettings settings;
    settings.beginGroup(QStringLiteral("settings/import_params/") + fmt + QLatin1Char('/'));
    // An empty key drops every entry of the open group, so the group name alone decides what is
    // lost.
    settings.remove(QString());
    settings.endGroup();
  }
  // Runs updateParams through the connection made in finishConstruction; before that connection
  // exists, a reset changes only the store.
  emit needUpdateDialog();
}

void HxSkUIImportParameters::selectabilityChanged(int index)
{
  // Index 0 is "Default", the first item added in createVectorizationGroup.
  if (index == 0)
    QMessageBox::warning(this, tr("Entities selectability"),
                         tr("In this mode it will be impossible to select a separate geometries."));
}

void HxSkUIImportParameters::enablePxmCacheProperties(int state)
{
  // Loading a checked value while the dialog is built shows nothing.
  if (state == Qt::Checked && m_constructed)
    QMessageBox::warning(this, tr("PXM cache properties"),
                         tr("If this option is enabled, the import time and memory resources may increase."));
}

// Used when the dialog serves as a page of a larger one. Its own Ok can then no longer start
// applyParams, so the host has to call it, as HxSkUIImportOptionsDialog does.
void HxSkUIImportParameters::offButtonBox()
{
  m_buttonBox->setEnabled(false);
  m_buttonBox->hide();
}

void HxSkUIImportParameters::offDontShowCheckBox()
{
  m_dontShow->setEnabled(false);
  m_dontShow->hide();
  // The separator goes too, since it stands directly above the hidden box.
  m_line->hide();
}

bool HxSkUIImportParameters::getDontShowCheckState() const
{
  // Still answers after offDontShowCheckBox, which hides the box without changing its state.
  return m_dontShow->isChecked();
}
