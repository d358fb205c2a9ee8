// The highlight styles dialog: listing, editing on the preview, adding, removing, applying.
#include "tools/HxSkUIHighlightStylesDlg.h"

#include "common/DialogSizing.h"
#include "common/HxSkUIColorComboBox.h"
#include "common/StringConversion.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkGsDevice.h"
#include "tools/HxSkUIHighlightStylesPreview.h"
#include "view/HxSkUIBaseView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// Lists the styles of the view's database and edits copies of them in the preview's own database,
// so edits reach the view on Ok. Selecting a list item makes changeHighlightStyle find or create
// the copy by name and rebuild the editors. An editor's handler reads a flag from the widget that
// sent the signal, writes to the shown copy and calls edited(), which records the style's name.
// applyChangesToApp walks the recorded names, and accept() then looks the chosen style up in the
// view's database. The flag, kept under this property name, tells which entry an editor belongs to
// and whether it edits faces or edges.
const char* const kFlagProperty = "PropertyFlag";
// Or-ed with an entry to mean its faces; the bare entry means its edges. For an entry value of 2
// the faces carry 0x102 (258) and the edges 2, and the low byte gives 2 back for both. Entry
// values must therefore stay below 256.
constexpr int kFacesFlag = 0x100;

const std::pair<HxSkHighlightStyle::Entry, const char*> kEntries[] = {{HxSkHighlightStyle::k2DEntry, "2D Entry"},
                                                                       {HxSkHighlightStyle::k2DTopEntry, "2D Top Entry"},
                                                                       {HxSkHighlightStyle::k3DEntry, "3D Entry"},
                                                                       {HxSkHighlightStyle::k3DTopEntry, "3D Top Entry"}};

// setStipple makes the same test as flag >> 8 == 1, so the two must change together.
bool isFacesFlag(int flag)
{
  return flag >= 256 && flag <= 511;
}

HxSkHighlightStyle::Entry entryOf(int flag)
{
  return HxSkHighlightStyle::Entry(flag & 0xFF);
}

QString switchText(bool to3D)
{
  return QObject::tr("Switch to %1D").arg(to3D ? 3 : 2);
}

// Styles are matched between the two databases by name, since the preview's copy has an id of its
// own. A null database gives a null id.
HxSkHighlightStyleId findStyle(const HxSkDatabaseId& database, const QString& name)
{
  auto db = database.isNull() ? HxSkSmartPtr<HxSkDatabase>() : database.openObject();
  return db ? db->findHighlightStyle(toHxString(name)) : HxSkHighlightStyleId();
}

// A new style of the database with the settings of a style that may belong to another one;
// null when the name is empty or taken.
HxSkHighlightStyleId createCopy(HxSkDatabase& database, const HxString& name, const HxSkHighlightStyleId& source)
{
  HxSkHighlightStyleId created;
  if (database.createHighlightStyle(name, HxSkHighlightStyleId(), created) != eHxSkOk)
    return HxSkHighlightStyleId();
  if (auto settings = source.isNull() ? HxSkSmartPtr<HxSkHighlightStyle>() : source.openObject())
    created.openObject(HxSk::kForWrite)->copyFrom(*settings);
  return created;
}

// An editor whose handler goes through editedStyle needs this tag: a missing property reads as 0,
// which means the edges of entry value 0.
template <class Widget>
Widget* flagged(Widget* widget, int flag)
{
  widget->setProperty(kFlagProperty, flag);
  return widget;
}

void blockWheel(QWidget* widget)
{
  widget->installEventFilter(new WheelEventHandler(widget));
}

QSpinBox* spinBox(int maximum, int value, int flag)
{
  auto* box = flagged(new QSpinBox, flag);
  // The range comes first: a new QSpinBox reaches only to 99, so a transparency of 200 set before
  // it would be cut to 99.
  box->setRange(0, maximum);
  box->setValue(value);
  blockWheel(box);
  return box;
}

} // namespace

void clearLayout(QLayout* layout)
{
  if (!layout)
    return;
  // takeAt(0) hands the item to the caller and moves the rest up, so index 0 serves until null
  // comes back. The layout passed in stays and can be filled again.
  while (QLayoutItem* item = layout->takeAt(0))
  {
    if (QLayout* child = item->layout())
    {
      clearLayout(child);
      delete child;
    }
    else
      delete item->widget();
    if (!item->layout())
      delete item;
  }
}

bool WheelEventHandler::eventFilter(QObject*, QEvent* event)
{
  return event->type() == QEvent::Wheel;
}

// Brings the view's settings into the preview, then wires the signals and selects the starting
// style. The editors are not built here directly: they come from that selection, through
// changeHighlightStyle. A null view gives an empty list and no editors.
HxSkUIHighlightStylesDlg::HxSkUIHighlightStylesDlg(const HxSkHighlightStyleId& style, bool is3D, HxSkUIBaseView* view,
                                                   QWidget* parent)
  : QDialog(parent), m_pView(view), m_initialStyleId(style), m_pPreview(new HxSkUIHighlightStylesPreview(view, this)),
    m_pSwitch(new QPushButton(switchText(!is3D))), m_pList(new QListWidget), m_pControlsLayout(new QVBoxLayout),
    m_pRemove(new QPushButton(tr("Remove"))), m_pReset(new QPushButton(tr("Reset")))
{
  setWindowTitle(tr("Highlight styles"));
  setMinimumSize(850, 600);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  m_pPreview->setFixedSize(250, 250);
  m_pSwitch->setProperty("is3D", is3D);

  auto* left = new QVBoxLayout;
  left->addWidget(m_pPreview, 0, Qt::AlignHCenter);
  left->addWidget(m_pSwitch);
  left->addWidget(m_pList);
  auto* listButtons = new QHBoxLayout;
  auto* add = new QPushButton(tr("Add"));
  listButtons->addWidget(m_pReset, 1);
  listButtons->addWidget(add);
  listButtons->addWidget(m_pRemove);
  left->addLayout(listButtons);

  auto* content = new QWidget;
  content->setLayout(m_pControlsLayout);
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setWidget(content);
  auto* ok = new QPushButton(tr("Ok"));
  auto* cancel = new QPushButton(tr("Cancel"));
  auto* okRow = new QHBoxLayout;
  okRow->addStretch();
  okRow->addWidget(ok);
  okRow->addWidget(cancel);
  auto* right = new QVBoxLayout;
  right->addWidget(scroll);
  right->addLayout(okRow);

  auto* grid = new QGridLayout(this);
  grid->addLayout(left, 0, 0);
  grid->addLayout(right, 0, 1);
  grid->setColumnStretch(0, 0);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(0, 1);

  QListWidgetItem* initialItem = nullptr;
  auto previewDb = m_pPreview->database().openObject(HxSk::kForWrite);
  if (auto viewDb = viewDatabase().isNull() ? HxSkSmartPtr<HxSkDatabase>() : viewDatabase().openObject())
    for (const HxSkHighlightStyleId& id : viewDb->getHighlightStyles())
    {
      auto viewStyle = id.openObject();
      const QString name = toQString(viewStyle->getName());
      if (name.isEmpty())
        continue;
      auto* item = new QListWidgetItem(tr(name.toUtf8().constData()), m_pList);
      if (id == m_initialStyleId)
        initialItem = item;
      // Styles the preview's database already has take the view's settings now; the others, apart
      // from the initial one, are copied when they are first selected.
      if (const HxSkHighlightStyleId copy = previewDb->findHighlightStyle(viewStyle->getName()); !copy.isNull())
        copy.openObject(HxSk::kForWrite)->copyFrom(*viewStyle);
    }
  if (auto initial = m_initialStyleId.isNull() ? HxSkSmartPtr<HxSkHighlightStyle>() : m_initialStyleId.openObject())
  {
    HxSkHighlightStyleId shown = previewDb->findHighlightStyle(initial->getName());
    if (shown.isNull())
      shown = createCopy(*previewDb, initial->getName(), m_initialStyleId);
    // The preview has no device yet, so this only stores the id; its set-up on the first paint
    // hands the style to the device.
    m_pPreview->setHighlightStyle(shown);
  }
  if (initialItem)
  {
    QFont bold = initialItem->font();
    bold.setWeight(75);
    initialItem->setFont(bold);
  }
  else if (m_pList->count() > 0)
    initialItem = m_pList->item(0);
  m_pList->setFocus();

  // Connected before the selection below, which relies on this signal to run changeHighlightStyle
  // and build the editors.
  connect(m_pList, &QListWidget::currentItemChanged, this, &HxSkUIHighlightStylesDlg::changeHighlightStyle);
  connect(m_pList, &QListWidget::itemDoubleClicked, this, &HxSkUIHighlightStylesDlg::okBtnClicked);
  connect(add, &QPushButton::clicked, this, &HxSkUIHighlightStylesDlg::addHighlightStyle);
  connect(m_pRemove, &QPushButton::clicked, this, &HxSkUIHighlightStylesDlg::removeHighlightStyle);
  connect(ok, &QPushButton::clicked, this, &HxSkUIHighlightStylesDlg::okBtnClicked);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_pReset, &QPushButton::clicked, this, &HxSkUIHighlightStylesDlg::resetStyle);
  connect(m_pSwitch, &QPushButton::clicked, this, &HxSkUIHighlightStylesDlg::switchDimension);
  m_currentStyleId = m_initialStyleId;
  // A paint at once makes the preview set up its scene and device, so that the starting
  // dimension applies to them.
  QPaintEvent paint(rect());
  QCoreApplication::sendEvent(m_pPreview, &paint);
  // Comes before the selection, because createControls picks its starting tab from the mode set
  // here.
  m_pPreview->set2DMode(!is3D);
  if (initialItem)
  {
    m_pList->setCurrentItem(initialItem);
    initialItem->setSelected(true);
  }
  holdContentSize(*this);
}

// The preview goes first: its database holds the styles the controls still point at.
HxSkUIHighlightStylesDlg::~HxSkUIHighlightStylesDlg()
{
  // The editors are deleted while the preview and its database still exist. Deleting the preview
  // by hand also takes it off the dialog's child list, so the base destructor does not delete it
  // again.
  clearLayout(m_pControlsLayout);
  delete m_pPreview;
}

HxSkDatabaseId HxSkUIHighlightStylesDlg::viewDatabase() const
{
  return m_pView ? m_pView->databaseId() : HxSkDatabaseId();
}

// Shows the style named by the item's text and rebuilds the editors for it. With no current item,
// as when the list runs empty, or without a view, everything stays as it was.
void HxSkUIHighlightStylesDlg::changeHighlightStyle(QListWidgetItem* current, QListWidgetItem*)
{
  if (!current || !m_pView)
    return;
  const QString name = current->text();
  HxSkHighlightStyleId shown = findStyle(m_pPreview->database(), name);
  // First selection of a style the preview's database lacks: it is copied from the view's. Styles
  // added in this dialog are already on the preview's side.
  if (shown.isNull())
  {
    const HxSkHighlightStyleId original = findStyle(viewDatabase(), name);
    if (original.isNull())
      return;
    shown = createCopy(*m_pPreview->database().openObject(HxSk::kForWrite), toHxString(name), original);
  }
  m_currentStyleId = shown;
  m_pPreview->setHighlightStyle(shown);
  if (auto style = m_currentStyleId.isNull() ? HxSkSmartPtr<HxSkHighlightStyle>() : m_currentStyleId.openObject())
  {
    // Either Reset or Remove is enabled, not both: a default style can be restored but not
    // removed, another one removed but not restored.
    m_pReset->setEnabled(style->isDefault());
    m_pRemove->setEnabled(!style->isDefault());
  }
  createControls();
}

// Builds the editors anew from the stored values, as they are not updated in place. It is called
// on a list selection and on Reset, both outside this panel; an editor's own handler must not call
// it, since that would delete the widget that is still sending its signal.
void HxSkUIHighlightStylesDlg::createControls()
{
  clearLayout(m_pControlsLayout);
  // The map holds bare pointers to widgets just deleted above, so it is emptied together with
  // them.
  m_stippleDependents.clear();
  m_pTabs = new QTabWidget;
  m_pControlsLayout->addWidget(m_pTabs);
  m_pControlsLayout->setContentsMargins(0, 0, 0, 0);
  auto style = m_currentStyleId.isNull() ? HxSkSmartPtr<HxSkHighlightStyle>() : m_currentStyleId.openObject();
  if (!style)
    return;
  QWidget* pages[2] = {new QWidget, new QWidget};
  auto* pageLayouts = new QVBoxLayout(pages[0]);
  auto* page3DLayout = new QVBoxLayout(pages[1]);
  for (const auto& [entry, caption] : kEntries)
  {
    auto* group = new QGroupBox(tr(caption));
    group->setObjectName(QStringLiteral("HSGB"));
    group->setStyleSheet(QStringLiteral("#HSGB{border: none; padding-top: 10px;}"));
    QFont bold = group->font();
    bold.setWeight(75);
    group->setFont(bold);
    auto* layout = new QVBoxLayout(group);
    if (entry == HxSkHighlightStyle::k3DTopEntry)
    {
      auto* onTop = new QCheckBox(tr("On Top of Depth"));
      onTop->setChecked(style->getOnTopOfDepth());
      connect(onTop, &QCheckBox::stateChanged, this, &HxSkUIHighlightStylesDlg::onTopOfDepthChanged);
      layout->addWidget(onTop);
    }
    // The group goes to the 2D or the 3D page by a comparison of enum values, which needs both 2D
    // entries to be numbered below the 3D ones.
    auto* row = new QHBoxLayout;
    row->addWidget(createFaceStyleControls(style, entry));
    row->addWidget(createEdgeStyleControls(style, entry));
    layout->addLayout(row);
    (entry <= HxSkHighlightStyle::k2DTopEntry ? pageLayouts : page3DLayout)->addWidget(group);
  }
  m_pTabs->addTab(pages[0], tr("2D"));
  m_pTabs->addTab(pages[1], tr("3D"));
  // Follows the preview's mode, so a rebuild can leave a tab that was picked by hand.
  m_pTabs->setCurrentIndex(m_pPreview->is2DMode() ? 0 : 1);
}

// The "Color" / "Stipple" choice and the colour and transparency rows that only a colour
// choice enables, all carrying the group's flag.
void HxSkUIHighlightStylesDlg::addColorControls(QVBoxLayout* layout, int flag, const HxSkRGBColorDef& color,
                                                std::uint8_t transparency, bool stippled, int blockStretch)
{
  auto* colorButton = flagged(new QRadioButton(tr("Color")), flag);
  auto* stippleButton = flagged(new QRadioButton(tr("Stipple")), flag);
  auto* modeRow = new QHBoxLayout;
  modeRow->addWidget(colorButton, 1);
  modeRow->addWidget(stippleButton);
  layout->addLayout(modeRow);

  auto* colorLabel = new QLabel(tr("Color:"));
  auto* colorBox = flagged(new HxSkUIColorComboBox(HxSkGsDeviceId(), color, true), flag);
  blockWheel(colorBox);
  auto* transparencyLabel = new QLabel(tr("Transparency:"));
  // 0 to 255 is the range of std::uint8_t, so the cast in onTransparencyChanged loses nothing.
  auto* transparencyBox = spinBox(255, transparency, flag);
  auto* block = new QVBoxLayout;
  for (const auto& [label, editor] : {std::pair<QWidget*, QWidget*>(colorLabel, colorBox),
                                      std::pair<QWidget*, QWidget*>(transparencyLabel, transparencyBox)})
  {
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(editor);
    block->addLayout(row);
  }
  layout->addLayout(block, blockStretch);

  (stippled ? stippleButton : colorButton)->setChecked(true);
  m_stippleDependents[flag] = {colorLabel, colorBox, transparencyLabel, transparencyBox};
  for (QWidget* widget : m_stippleDependents[flag])
    widget->setEnabled(!stippled);
  connect(colorBox, QOverload<const HxSkRGBColorDef&>::of(&HxSkUIColorComboBox::colorChanged), this,
          &HxSkUIHighlightStylesDlg::onColorChanged);
  connect(transparencyBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
          &HxSkUIHighlightStylesDlg::onTransparencyChanged);
  // clicked fires on a user's choice but not on setChecked, and the button that loses the choice
  // does not send it, so one change calls one handler.
  connect(colorButton, &QRadioButton::clicked, this, &HxSkUIHighlightStylesDlg::onEnableColor);
  connect(stippleButton, &QRadioButton::clicked, this, &HxSkUIHighlightStylesDlg::onEnableStipple);
}

// Values are set before their signals are connected, so building the group writes nothing to the
// style that the caller holds open. The edge group keeps to the same order.
QGroupBox* HxSkUIHighlightStylesDlg::createFaceStyleControls(const HxSkSmartPtr<HxSkHighlightStyle>& style,
                                                             HxSkHighlightStyle::Entry entry)
{
  const int flag = kFacesFlag | int(entry);
  auto* group = new QGroupBox(tr("Faces"));
  auto* layout = new QVBoxLayout(group);
  auto* visible = flagged(new QCheckBox(tr("Visible")), flag);
  visible->setChecked(style->getFacesVisibility(entry));
  connect(visible, &QCheckBox::stateChanged, this, &HxSkUIHighlightStylesDlg::onVisibilityChanged);
  layout->addWidget(visible);
  addColorControls(layout, flag, style->getFacesColor(entry), style->getFacesTransparency(entry),
                   style->getFacesStipple(entry), 1);
  layout->addStretch();
  return group;
}

QGroupBox* HxSkUIHighlightStylesDlg::createEdgeStyleControls(const HxSkSmartPtr<HxSkHighlightStyle>& style,
                                                             HxSkHighlightStyle::Entry entry)
{
  const int flag = int(entry);
  auto* group = new QGroupBox(tr("Edges"));
  auto* layout = new QVBoxLayout(group);
  auto* visible = flagged(new QCheckBox(tr("Visible")), flag);
  visible->setChecked(style->getEdgesVisibility(entry));
  connect(visible, &QCheckBox::stateChanged, this, &HxSkUIHighlightStylesDlg::onVisibilityChanged);
  auto* lineweight = spinBox(99, style->getEdgesLineweight(entry), flag);
  connect(lineweight, QOverload<int>::of(&QSpinBox::valueChanged), this,
          &HxSkUIHighlightStylesDlg::onLineweightChanged);
  auto* visibleRow = new QHBoxLayout;
  visibleRow->addWidget(visible, 1);
  visibleRow->addWidget(new QLabel(tr("Lineweight")));
  visibleRow->addWidget(lineweight);
  layout->addLayout(visibleRow);
  addColorControls(layout, flag, style->getEdgesColor(entry), style->getEdgesTransparency(entry),
                   style->getEdgesStipple(entry), 0);

  auto* drawMode = new QGroupBox(tr("Draw mode"));
  drawMode->setFixedHeight(50);
  auto* modes = new QHBoxLayout(drawMode);
  auto* buttons = new QButtonGroup(drawMode);
  buttons->setProperty(kFlagProperty, flag);
  // The ids run 0, 1, 2 in the order of the texts and are the stored draw mode values, so the
  // order must not change. isHighlightStyleNeedNotExistingEdges relies on 0 being "Exist".
  int id = 0;
  for (const char* text : {"Exist", "Isolines", "Contour"})
  {
    auto* button = new QRadioButton(tr(text));
    button->setChecked(style->getEdgesDrawMode(entry) == id);
    buttons->addButton(button, id++);
    modes->addWidget(button);
  }
  // The sender here is a button group, which is not a QWidget, so editedStyle would refuse it when
  // a widget is needed. The flag goes through the dialog's own property instead and must be set
  // before the handler reads it.
  connect(buttons, &QButtonGroup::idClicked, this, [this, flag](int mode) {
    setProperty(kFlagProperty, flag);
    onEdgeModeChanged(mode);
  });
  layout->addWidget(drawMode);
  return group;
}

HxSkSmartPtr<HxSkHighlightStyle> HxSkUIHighlightStylesDlg::editedStyle(int& flag, bool needsWidget) const
{
  const HxSkHighlightStyleId& shown = m_pPreview ? m_pPreview->highlightStyle() : HxSkHighlightStyleId();
  // sender() is set only while a slot runs through a signal. Called directly, a handler that needs
  // a widget gets null here and changes nothing.
  QObject* source = sender();
  if (shown.isNull() || (needsWidget && !qobject_cast<QWidget*>(source)))
    return {};
  flag = (source ? source : this)->property(kFlagProperty).toInt();
  return shown.openObject(HxSk::kForWrite);
}

// A handler that changes the shown style must end with this call. It redraws the preview and also
// records the style's name, and applyChangesToApp copies back recorded names only, so without it
// the edit would be lost on Ok.
void HxSkUIHighlightStylesDlg::edited()
{
  m_pPreview->updatePreview(true);
}

void HxSkUIHighlightStylesDlg::onVisibilityChanged(int state)
{
  int flag = 0;
  if (auto style = editedStyle(flag, true))
  {
    isFacesFlag(flag) ? style->setFacesVisibility(entryOf(flag), state == Qt::Checked)
                      : style->setEdgesVisibility(entryOf(flag), state == Qt::Checked);
    edited();
  }
}

void HxSkUIHighlightStylesDlg::onColorChanged(const HxSkRGBColorDef& color)
{
  int flag = 0;
  if (auto style = editedStyle(flag, true))
  {
    isFacesFlag(flag) ? style->setFacesColor(entryOf(flag), color) : style->setEdgesColor(entryOf(flag), color);
    edited();
  }
}

void HxSkUIHighlightStylesDlg::onTransparencyChanged(int value)
{
  int flag = 0;
  if (auto style = editedStyle(flag, true))
  {
    isFacesFlag(flag) ? style->setFacesTransparency(entryOf(flag), std::uint8_t(value))
                      : style->setEdgesTransparency(entryOf(flag), std::uint8_t(value));
    edited();
  }
}

// editedStyle serves here for the flag and the checks; its handle is gone when the condition ends,
// before setStipple opens the style again. With entries below 256 a flag is at most 0x1FF (511),
// which fits a short.
void HxSkUIHighlightStylesDlg::onEnableColor()
{
  int flag = 0;
  if (editedStyle(flag, true))
    setStipple(false, short(flag));
}

void HxSkUIHighlightStylesDlg::onEnableStipple()
{
  int flag = 0;
  if (editedStyle(flag, true))
    setStipple(true, short(flag));
}

// Also keeps the colour and transparency rows in step: they can be used only while stipple is off.
void HxSkUIHighlightStylesDlg::setStipple(bool stipple, short flag)
{
  const HxSkHighlightStyleId& shown = m_pPreview->highlightStyle();
  if (shown.isNull())
    return;
  auto style = shown.openObject(HxSk::kForWrite);
  ((flag >> 8) == 1) ? style->setFacesStipple(entryOf(flag), stipple) : style->setEdgesStipple(entryOf(flag), stipple);
  edited();
  for (QWidget* widget : m_stippleDependents.value(flag))
    widget->setEnabled(!stipple);
}

void HxSkUIHighlightStylesDlg::onLineweightChanged(int value)
{
  int flag = 0;
  if (auto style = editedStyle(flag, true))
  {
    style->setEdgesLineweight(entryOf(flag), std::uint8_t(value));
    edited();
  }
}

void HxSkUIHighlightStylesDlg::onEdgeModeChanged(int mode)
{
  // Put there by the button group's lambda just before the call, so this handler does not depend
  // on the sender.
  int flag = property(kFlagProperty).toInt();
  const HxSkHighlightStyleId& shown = m_pPreview->highlightStyle();
  if (shown.isNull())
    return;
  shown.openObject(HxSk::kForWrite)->setEdgesDrawMode(entryOf(flag), std::uint8_t(mode));
  edited();
}

void HxSkUIHighlightStylesDlg::onTopOfDepthChanged(int state)
{
  const HxSkHighlightStyleId& shown = m_pPreview->highlightStyle();
  if (shown.isNull())
    return;
  shown.openObject(HxSk::kForWrite)->setOnTopOfDepth(state == Qt::Checked);
  edited();
}

// Restores first and rebuilds after, since the editors read their values while they are built.
// edited() then records the name, so that the reset is carried over on Ok.
void HxSkUIHighlightStylesDlg::resetStyle()
{
  if (m_currentStyleId.isNull())
    return;
  m_currentStyleId.openObject(HxSk::kForWrite)->restoreDefaults(true);
  createControls();
  edited();
}

// Traced from 3D: was3D is true, so the preview goes to 2D, tab 0 opens, the text becomes "Switch
// to 3D" and the property turns false.
void HxSkUIHighlightStylesDlg::switchDimension()
{
  const bool was3D = m_pSwitch->property("is3D").toBool();
  m_pPreview->set2DMode(was3D);
  if (m_pTabs)
    m_pTabs->setCurrentIndex(was3D ? 0 : 1);
  m_pSwitch->setText(switchText(was3D));
  m_pSwitch->setProperty("is3D", !was3D);
}

void HxSkUIHighlightStylesDlg::addHighlightStyle()
{
  QListWidgetItem* current = m_pList->currentItem();
  if (!current)
    return;
  // The template is read from the view's database, so edits not yet applied are left out. For a
  // style itself added in this dialog nothing is found there, and the new one keeps the settings
  // it was created with.
  const HxSkHighlightStyleId templateStyle = findStyle(viewDatabase(), current->text());
  for (;;)
  {
    bool accepted = false;
    const QString name = QInputDialog::getText(this, tr("Add highlight style"), tr("Enter highlight style name"),
                                               QLineEdit::Normal, QString(), &accepted);
    if (!accepted)
      return;
    const HxSkHighlightStyleId created =
        name.isEmpty() ? HxSkHighlightStyleId()
                       : createCopy(*m_pPreview->database().openObject(HxSk::kForWrite), toHxString(name), templateStyle);
    if (created.isNull())
    {
      QMessageBox::warning(this, windowTitle(), tr("Incorrect highlight style name"));
      continue;
    }
    auto* item = new QListWidgetItem(name, m_pList);
    m_pList->setCurrentItem(item);
    m_currentStyleId = created;
    m_pPreview->setHighlightStyle(created);
    // Records the name, so Ok creates the style even when nothing in it was edited.
    edited();
    return;
  }
}

// The style goes from the view's database at once: Cancel does not bring it back.
void HxSkUIHighlightStylesDlg::removeHighlightStyle()
{
  if (!m_pView)
    return;
  if (!m_initialStyleId.isNull())
  {
    const HxSkHighlightStyleId shown = m_pPreview->highlightStyle();
    if (auto style = shown.isNull() ? HxSkSmartPtr<HxSkHighlightStyle>() : shown.openObject())
    {
      // The name is taken before the handle is let go, because the view's own style has another id
      // and is found by name.
      const HxString name = style->getName();
      style.release();
      if (auto viewDb =
              viewDatabase().isNull() ? HxSkSmartPtr<HxSkDatabase>() : viewDatabase().openObject(HxSk::kForWrite))
        if (const HxSkHighlightStyleId gone = viewDb->findHighlightStyle(name); !gone.isNull())
          viewDb->removeHighlightStyle(gone);
      // The name may still be among the recorded ones; applyChangesToApp skips names that no
      // longer lead to a style.
      m_pPreview->database().openObject(HxSk::kForWrite)->removeHighlightStyle(shown);
    }
  }
  // takeItem leaves the item to the caller, hence the delete; without a current row it gives null,
  // and deleting that does nothing. Taking the current item moves the selection to a neighbour, if
  // there is one, which then shows its style.
  delete m_pList->takeItem(m_pList->currentRow());
}

// Copies the recorded styles by name into the view's database and creates the missing ones. The
// result tells whether the style the dialog was opened with was among those written, and
// okBtnClicked redraws the view only then.
bool HxSkUIHighlightStylesDlg::applyChangesToApp()
{
  auto viewDb = viewDatabase().isNull() ? HxSkSmartPtr<HxSkDatabase>() : viewDatabase().openObject(HxSk::kForWrite);
  if (!m_pPreview || !viewDb)
    return false;
  bool initialChanged = false;
  bool regen = false;
  for (const QString& name : m_pPreview->styleNames())
  {
    const HxSkHighlightStyleId edited = findStyle(m_pPreview->database(), name);
    if (edited.isNull())
      continue;
    const HxSkHighlightStyleId existing = viewDb->findHighlightStyle(toHxString(name));
    if (!existing.isNull())
    {
      // Compared before copyFrom, after which the two styles would be alike and no difference
      // could be seen.
      regen = regen || isNeedRegen(existing, edited);
      existing.openObject(HxSk::kForWrite)->copyFrom(*edited.openObject());
      initialChanged = initialChanged || existing == m_initialStyleId;
    }
    else
    {
      createCopy(*viewDb, toHxString(name), edited);
      // A new style has no former state, so it is measured against the style the view uses now.
      regen = regen || isNeedRegen(m_pView->getHighlightStyle(), edited);
    }
  }
  // Isolines and contours are edges the drawn scene does not hold: it is built again.
  if (regen)
    m_pView->runRegenAction(HxSkUIBaseView::kRegenAll);
  return initialChanged;
}

void HxSkUIHighlightStylesDlg::updateAppView()
{
  if (m_pView && !m_pView->deviceId().isNull())
    if (auto device = m_pView->deviceId().openObject(HxSk::kForWrite))
      device->invalidate();
}

// Applying comes before accept(): an added style is in the view's database only afterwards, and
// accept() looks it up there. A double click on a list item ends here too.
void HxSkUIHighlightStylesDlg::okBtnClicked()
{
  if (applyChangesToApp())
    updateAppView();
  accept();
}

// However the dialog is accepted, the chosen style is the view's style of the current name:
// the preview's copies go with the dialog.
void HxSkUIHighlightStylesDlg::accept()
{
  if (m_pView)
  {
    QListWidgetItem* current = m_pList->currentItem();
    m_currentStyleId = current ? findStyle(viewDatabase(), current->text()) : HxSkHighlightStyleId();
  }
  QDialog::accept();
}
