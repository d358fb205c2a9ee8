// The row factory of the scene panel: text, point, combo, check-box, slider, colour, button
// and matrix rows, and the widgets they are made of.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "common/HxSkUIColorComboBox.h"
#include "common/HxSkUIDynamicComboBox.h"
#include "properties/HxSkQPushButton.h"
#include "properties/HxSkUIReadOnlyComboBox.h"
#include "properties/PropertyText.h"
#include "view/HxSkUIBaseView.h"

#include <QCheckBox>
#include <QDialog>
#include <QGraphicsDropShadowEffect>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

// Builds the rows of a property tree: a labelled item in column 0 and, in column 1, a widget that
// shows or edits the value. The addToTree overloads first make the item through createChild, then
// build the widget with a create... helper, place it with setItemWidget and hand a widget back so
// that the caller can connect its signals. The panel-wide m_readOnly is combined with the row's
// own readOnly flag, so a row can be locked in a writable panel but not unlocked in a read-only
// one. Matrix rows also store their sixteen values on a button, from which showMatrix later
// rebuilds the matrix for a dialog.
QTreeWidgetItem* HxSkUILumisteObjectProperties::createChild(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                            const QString& label, bool grey, bool expanded)
{
  QTreeWidgetItem* item = HxSkUIBaseObjectProperties::createChild(tree, parent, label, expanded);
  // Grey sets a row apart only while the panel is writable; in a read-only panel the label keeps
  // its normal colour.
  if (grey && !m_readOnly)
    item->setForeground(0, m_greyLabelColor);
  return item;
}

// Returns the widget the caller should connect to: the apply button when the row can be edited and
// has one, otherwise the line edit itself. With noButton the edit can still be writable, so the
// caller must then work with the signals of a line edit, not those of a button.
QWidget* HxSkUILumisteObjectProperties::addToTree(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label,
                                                  const QString& text, bool readOnly, bool grey, bool noButton)
{
  QTreeWidgetItem* item = createChild(tree, parent, label, grey, true);
  QLineEdit* edit = createLineEdit(text, readOnly);
  if (readOnly || m_readOnly || noButton) {
    tree->setItemWidget(item, 1, edit);
    return edit;
  }
  auto* button = new HxSkQPushButton(QString(), edit);
  button->setIcon(m_applyIcon);
  createCommonWidget(tree, item, createLayoutWithWidgets(edit, button));
  // Return in the edit re-emits the button's clicked signal, so a slot connected to the button
  // serves both the key and the mouse.
  connect(edit, SIGNAL(returnPressed()), button, SIGNAL(clicked()));
  return button;
}

// Adds a group item with one child row per value and, when editable, a last row with an empty
// label that holds the apply button. The values must number at most three, the size of edits and
// kAxes. For the values 1, 2, 3 and no axes the children are X:, Y:, Z: and the button row.
// *result receives the button, or the first edit when the rows are read-only; the group item
// itself is the return value.
QTreeWidgetItem* HxSkUILumisteObjectProperties::addCoordinateRows(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                                  const QString& label,
                                                                  const std::vector<double>& values, bool expanded,
                                                                  bool readOnly, QWidget** result,
                                                                  const QStringList& axes)
{
  static const char* const kAxes[] = {"X:", "Y:", "Z:"};
  QTreeWidgetItem* group = createChild(tree, parent, label, false, expanded);
  QLineEdit* edits[3] = {};
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Caller-supplied axis names replace the default ones as a whole. A list shorter than the
    // values gives empty labels for the rest, because QStringList::value returns an empty string
    // when out of range.
    QTreeWidgetItem* row = createChild(tree, group, axes.isEmpty() ? tr(kAxes[i]) : axes.value(int(i)), false, true);
    edits[i] = createLineEdit(PropertyText::coordinate(values[i]), readOnly);
    tree->setItemWidget(row, 1, edits[i]);
  }
  *result = edits[0];
  if (readOnly || m_readOnly)
    return group;
  // Takes the edits of the whole group, so one button stands for the complete point or vector. For
  // two values edits[2] is still null here.
  auto* button = new HxSkQPushButton(QString(), edits[0], edits[1], edits[2]);
  button->setIcon(m_applyIcon);
  // The empty QLabel fills the left part of the cell, in front of the button.
  createCommonWidget(tree, createChild(tree, group, QString(), false, true),
                     createLayoutWithWidgets(new QLabel(), button));
  *result = button;
  return group;
}

// Returns the group's apply button, or the X edit when the row or the panel is read-only; the
// group item is not passed on.
QWidget* HxSkUILumisteObjectProperties::addToTree(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label,
                                                  const HxGePoint3d& point, bool expanded, bool readOnly)
{
  QWidget* result = nullptr;
  addCoordinateRows(tree, parent, label, {point.x, point.y, point.z}, expanded, readOnly, &result);
  return result;
}

QWidget* HxSkUILumisteObjectProperties::addToTree(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label,
                                                  const HxGePoint2d& point, bool expanded, bool readOnly)
{
  QWidget* result = nullptr;
  addCoordinateRows(tree, parent, label, {point.x, point.y}, expanded, readOnly, &result);
  return result;
}

QWidget* HxSkUILumisteObjectProperties::addToTree(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label,
                                                  const HxGeVector3d& vector, bool expanded, bool readOnly)
{
  QWidget* result = nullptr;
  addCoordinateRows(tree, parent, label, {vector.x, vector.y, vector.z}, expanded, readOnly, &result);
  return result;
}

QWidget* HxSkUILumisteObjectProperties::addToTree(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label,
                                                  const HxGeVector2d& vector, bool expanded, bool readOnly)
{
  QWidget* result = nullptr;
  addCoordinateRows(tree, parent, label, {vector.x, vector.y}, expanded, readOnly, &result);
  return result;
}

// Selects by index. The overload that takes a string looks the current entry up by its text
// instead.
QComboBox* HxSkUILumisteObjectProperties::addToTree(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label,
                                                    const QStringList& entries, int current, bool readOnly, bool grey,
                                                    int dynamicType)
{
  QTreeWidgetItem* item = createChild(tree, parent, label, grey, true);
  QComboBox* box = createCombobox(entries, current, readOnly, dynamicType);
  tree->setItemWidget(item, 1, box);
  return box;
}

QComboBox* HxSkUILumisteObjectProperties::addToTree(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label,
                                                    const QStringList& entries, const QString& current, bool readOnly,
                                                    bool grey, int dynamicType)
{
  QTreeWidgetItem* item = createChild(tree, parent, label, grey, true);
  QComboBox* box = createCombobox(entries, current, readOnly, dynamicType);
  tree->setItemWidget(item, 1, box);
  return box;
}

QCheckBox* HxSkUILumisteObjectProperties::addToTree(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label,
                                                    bool checked, bool readOnly, bool grey)
{
  QTreeWidgetItem* item = createChild(tree, parent, label, grey, true);
  QCheckBox* box = createCheckBox(checked, readOnly);
  tree->setItemWidget(item, 1, box);
  return box;
}

QSlider* HxSkUILumisteObjectProperties::addToTree(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label,
                                                  unsigned minimum, unsigned maximum, unsigned value)
{
  // setItemWidget needs an item that is already in the tree, so the row is created before its
  // slider is placed.
  QTreeWidgetItem* item = createChild(tree, parent, label, false, true);
  QSlider* slider = createSlider(int(minimum), int(maximum));
  // The range has to be set before the value, which createSlider has done: a new QSlider runs from
  // 0 to 99 and would clamp a value of 150 to 99. The unsigned arguments must fit in an int.
  slider->setValue(int(value));
  tree->setItemWidget(item, 1, slider);
  return slider;
}

QSlider* HxSkUILumisteObjectProperties::createSlider(int minimum, int maximum, QWidget* parent)
{
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setRange(minimum, maximum);
  return slider;
}

namespace {

// Makes a button without a parent whose background is the colour; the tree takes ownership once it
// is set as an item widget. The shadow belongs to the button.
QPushButton* colorSwatch(const QString& text, const QColor& color)
{
  auto* swatch = new QPushButton(text);
  auto* shadow = new QGraphicsDropShadowEffect(swatch);
  shadow->setBlurRadius(1);
  shadow->setOffset(2, 2);
  swatch->setGraphicsEffect(shadow);
  // QColor::name() gives the #rrggbb form, for example #ff0000 for 255, 0, 0, which style sheets
  // accept. Alpha is not part of it.
  swatch->setStyleSheet(QStringLiteral("background-color: %1").arg(color.name()));
  return swatch;
}

} // namespace

QPushButton* HxSkUILumisteObjectProperties::addToTree(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label,
                                                      const QString& text, const HxSkColorDef& color, bool grey)
{
  QTreeWidgetItem* item = createChild(tree, parent, label, grey, true);
  // A default colour is labelled as inherited whatever text the caller passed, while the swatch
  // still shows what getColor() returns.
  const QString shown = color.getType() == HxSkColorDef::kDefault ? tr("Inherited") : text;
  QPushButton* swatch = colorSwatch(shown, getQColorFromDef(color));
  tree->setItemWidget(item, 1, swatch);
  return swatch;
}

QPushButton* HxSkUILumisteObjectProperties::addToTree(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label,
                                                      const QString& text, const HxSkRGBColorDef& color, bool grey)
{
  QTreeWidgetItem* item = createChild(tree, parent, label, grey, true);
  QPushButton* swatch = colorSwatch(text, getQColorFromDef(color));
  tree->setItemWidget(item, 1, swatch);
  return swatch;
}

// Unlike the addToTree overloads this creates no row: the item must already be in the tree, and
// its column 1 is filled.
HxSkUIColorComboBox* HxSkUILumisteObjectProperties::addToTreeColorCb(QTreeWidget* tree, QTreeWidgetItem* item,
                                                                     const HxSkColorDef& color, bool withoutInherited,
                                                                     bool readOnly)
{
  HxSkUIColorComboBox* box = createColorComboBox(color, withoutInherited);
  tree->setItemWidget(item, 1, box);
  // createColorComboBox has applied the panel-wide flag already; this adds the row's own readOnly.
  if (readOnly || m_readOnly)
    box->setReadOnly(true);
  return box;
}

// Always returns a button, so callers can connect without a null check. In a read-only panel a
// grey button gets no row and is already scheduled for deletion, so the pointer must not be kept
// beyond the current call chain.
QPushButton* HxSkUILumisteObjectProperties::addBtnToTree(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                         const QString& label, const QString& buttonText, bool grey)
{
  QPushButton* button = createButton(buttonText);
  // The row is left out; the caller still connects to the button, which no tree owns.
  if (m_readOnly && grey) {
    // deleteLater waits for the event loop, which keeps the pointer valid while the caller makes
    // its connections.
    button->deleteLater();
    return button;
  }
  // The 0 is the item type, not a parent. The item is attached below, before setItemWidget, which
  // has no effect on an item outside the tree.
  auto* item = new QTreeWidgetItem(0);
  item->setText(0, label);
  if (grey && !m_readOnly)
    item->setForeground(0, m_greyLabelColor);
  if (parent)
    parent->addChild(item);
  else
    tree->addTopLevelItem(item);
  tree->setItemWidget(item, 1, button);
  return button;
}

// Fills an existing item with a summary of the matrix and a button that opens the full 4 x 4
// table. A matrix equal to a default-constructed one gets a single line with the word Identity;
// any other is split into origin, axes and translation.
void HxSkUILumisteObjectProperties::fillMatrixInfo(QTreeWidget* tree, QTreeWidgetItem* item, const HxGeMatrix3d& matrix,
                                                   HxSkMapperItemData* mapper)
{
  // Holds the matrix filled in last, and serves showMatrix as the fallback when the sender carries
  // no values.
  m_currentMatrix = matrix;
  // A page can show several matrices: each button keeps the values of its own.
  QVariantList values;
  // Row by row, so element (1, 3) lands at index 7. showMatrix reverses this with 7 / 4 = 1 and 7
  // % 4 = 3, so both loops must keep the same order.
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      values << matrix(row, column);
  const auto wireButton = [&](QPushButton* button) {
    button->setProperty("matrix", values);
    // Stored as an untyped, non-owning pointer: a reader has to cast it back to
    // HxSkMapperItemData*, and the mapper must still exist when it does.
    button->setProperty("mapper", QVariant::fromValue(static_cast<void*>(mapper)));
    connect(button, &QPushButton::clicked, this, &HxSkUILumisteObjectProperties::showMatrix);
  };
  if (matrix == HxGeMatrix3d()) {
    QLineEdit* identity = createLineEdit(QStringLiteral("Identity"), true);
    QPushButton* more = createButton(QStringLiteral("..."));
    more->setFixedWidth(20);
    wireButton(more);
    createCommonWidget(tree, item, createLayoutWithWidgets(identity, more));
    return;
  }
  // Takes the upper three elements of a column; the bottom row appears only in the matrix dialog.
  // Columns 0 to 2 are the axes and column 3 the translation.
  const auto column = [&matrix](int c) { return HxGeVector3d(matrix(0, c), matrix(1, c), matrix(2, c)); };
  const HxGeVector3d translation = column(3);
  // Origin and translation vector show the same three numbers, (0, 3), (1, 3) and (2, 3), once as
  // a point and once as a vector.
  addToTree(tree, item, tr("Origin"), HxGePoint3d(translation.x, translation.y, translation.z), false);
  addToTree(tree, item, tr("X-Axis"), column(0), false);
  addToTree(tree, item, tr("Y-Axis"), column(1), false);
  addToTree(tree, item, tr("Z-Axis"), column(2), false);
  addToTree(tree, item, tr("Translation vector"), translation, false);
  wireButton(addBtnToTree(tree, item, tr("Show matrix"), QStringLiteral("...")));
}

// Slot of the matrix buttons. It finds its matrix through sender(), so a direct call, or a sender
// without exactly sixteen values, shows m_currentMatrix instead.
void HxSkUILumisteObjectProperties::showMatrix()
{
  HxGeMatrix3d matrix = m_currentMatrix;
  const QVariantList values = sender() ? sender()->property("matrix").toList() : QVariantList();
  if (values.size() == 16)
    for (int i = 0; i < 16; ++i)
      matrix(i / 4, i % 4) = values[i].toDouble();
  auto* table = new QTableWidget(4, 4);
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) {
      // The panel writes no matrix back, so the cells only show their values.
      auto* cell = new QTableWidgetItem(PropertyText::coordinate(matrix(row, column)));
      cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
      table->setItem(row, column, cell);
    }
  auto* content = new QVBoxLayout();
  content->addWidget(table);
  // The dialog is modal and lives on the heap, so the unique_ptr deletes it after exec() returns.
  const std::unique_ptr<QDialog> dialog(createDialog(QStringLiteral("Matrix"), 300, 125, content));
  dialog->exec();
}

// Calls the base class version directly and without a parent, so the grey label logic of this
// class plays no part.
QTreeWidgetItem* HxSkUILumisteObjectProperties::createGeneralNode(QTreeWidget* tree, const QString& title)
{
  QTreeWidgetItem* item = HxSkUIBaseObjectProperties::createChild(tree, nullptr, title, true);
  makeItemTextBold(item, 0);
  return item;
}

QTreeWidgetItem* HxSkUILumisteObjectProperties::createMiscNode(QTreeWidget* tree, QTreeWidgetItem* parent)
{
  QTreeWidgetItem* item = createChild(tree, parent, tr("Misc"), false, true);
  makeItemTextBold(item, 0);
  return item;
}

QLineEdit* HxSkUILumisteObjectProperties::createLineEdit(const QString& text, bool readOnly, QWidget* parent)
{
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QStringLiteral("TreeQLineEdit"));
  edit->setText(text);
  // setText leaves the cursor at the end, which would scroll a long text to its tail; position 0
  // shows its beginning.
  edit->setCursorPosition(0);
  edit->setStyleSheet(QStringLiteral("background-color: white;"));
  edit->setReadOnly(readOnly || m_readOnly);
  enlargeFont(edit);
  return edit;
}

namespace {

// A dynamicType of 0 means a plain combo box. Any other value is cast unchecked to
// HxSkUIDynamicComboBox::Type, so it must be one of that enum's values.
QComboBox* editableCombo(const HxSkDatabaseId& database, int dynamicType, QWidget* parent)
{
  QComboBox* box = dynamicType != 0
                       ? new HxSkUIDynamicComboBox(database, HxSkUIDynamicComboBox::Type(dynamicType), parent)
                       : new QComboBox(parent);
  box->setObjectName(QStringLiteral("TreeQComboBox"));
  box->setStyleSheet(QStringLiteral("QComboBox{background: white;}"));
  return box;
}

} // namespace

// Read-only rows get a different widget that receives just the current text, not the list of
// entries.
QComboBox* HxSkUILumisteObjectProperties::createCombobox(const QStringList& entries, int current, bool readOnly,
                                                         int dynamicType)
{
  QComboBox* box = nullptr;
  if (readOnly || m_readOnly) {
    // An index outside the list, such as -1 for no selection, gives an empty text instead of an
    // access out of range.
    box = new HxSkUIReadOnlyComboBox(current >= 0 && current < entries.size() ? entries[current] : QString(), this);
  } else {
    box = editableCombo(m_databaseId, dynamicType, this);
    if (!entries.isEmpty()) {
      box->addItems(entries);
      // Applied only when there are entries. An index of -1 leaves the box with nothing selected.
      box->setCurrentIndex(current);
    }
    // Takes the width from the minimum contents length rather than the longest entry, so a long
    // name does not widen the box.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  }
  box->setFocusPolicy(Qt::NoFocus);
  enlargeFont(box);
  return box;
}

// Selects by text. When read-only, the text is shown as given, even if it is not among the
// entries.
QComboBox* HxSkUILumisteObjectProperties::createCombobox(const QStringList& entries, const QString& current,
                                                         bool readOnly, int dynamicType)
{
  QComboBox* box = nullptr;
  if (readOnly || m_readOnly) {
    box = new HxSkUIReadOnlyComboBox(current, this);
  } else {
    box = editableCombo(m_databaseId, dynamicType, this);
    // Without entries the current text becomes the single item, so the box still shows a value.
    box->addItems(entries.isEmpty() ? QStringList{current} : entries);
    const int index = box->findText(current);
    // The lookup is exact and case-sensitive. A text that is not found selects the first entry:
    // with entries A and B and current C, the box shows A.
    box->setCurrentIndex(index >= 0 ? index : 0);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  }
  box->setFocusPolicy(Qt::NoFocus);
  enlargeFont(box);
  return box;
}

QCheckBox* HxSkUILumisteObjectProperties::createCheckBox(bool checked, bool readOnly)
{
  auto* box = new QCheckBox();
  box->setObjectName(QStringLiteral("TreeQCheckBox"));
  box->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  if (readOnly || m_readOnly) {
    // Still looks enabled, but takes no clicks.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Without focus the space key cannot toggle the box either; ignoring the mouse alone would
    // leave that way open.
    box->setFocusPolicy(Qt::NoFocus);
  }
  return box;
}

// Applies the panel-wide read-only flag only; a row-level flag is up to the caller, as in
// addToTreeColorCb.
HxSkUIColorComboBox* HxSkUILumisteObjectProperties::createColorComboBox(const HxSkColorDef& color,
                                                                        bool withoutInherited)
{
  // Without an active view a default-constructed device id is passed on, so the box can be built
  // before any view is set.
  const HxSkGsDeviceId device = m_activeView ? m_activeView->deviceId() : HxSkGsDeviceId();
  auto* box = new HxSkUIColorComboBox(device, color, withoutInherited, this);
  box->setObjectName(QStringLiteral("TreeQComboBox"));
  box->setReadOnly(m_readOnly);
  return box;
}

HxSkUIColorComboBox* HxSkUILumisteObjectProperties::createColorComboBox(const HxSkRGBColorDef& color,
                                                                        bool withoutInherited)
{
  const HxSkGsDeviceId device = m_activeView ? m_activeView->deviceId() : HxSkGsDeviceId();
  auto* box = new HxSkUIColorComboBox(device, color, withoutInherited, this);
  box->setObjectName(QStringLiteral("TreeQComboBox"));
  box->setReadOnly(m_readOnly);
  return box;
}

QPushButton* HxSkUILumisteObjectProperties::createButton(const QString& text)
{
  auto* button = new QPushButton(text);
  button->setObjectName(QStringLiteral("TreeQPushBtn"));
  button->setStyleSheet(QStringLiteral("QPushButton{background-color: rgb(255, 255, 255);} QPushButton::pressed { "
                                       "background-color: rgb(230, 230, 230)}"));
  return button;
}

// Null widgets are skipped, so two arguments are enough for an edit with its button. The widgets
// get their parent only when the layout is installed on a widget, as createCommonWidget does.
QHBoxLayout* HxSkUILumisteObjectProperties::createLayoutWithWidgets(QWidget* first, QWidget* second, QWidget* third)
{
  auto* layout = new QHBoxLayout();
  // Margins and spacing of zero let the widgets fill the cell like a single one.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (QWidget* widget : {first, second, third})
    if (widget)
      layout->addWidget(widget);
  return layout;
}

// A tree cell takes one widget, so a row with several needs this holder. setLayout makes the
// holder the parent of the widgets in the layout, and setItemWidget gives the holder to the tree,
// so the whole row is deleted together.
QWidget* HxSkUILumisteObjectProperties::createCommonWidget(QTreeWidget* tree, QTreeWidgetItem* item, QLayout* layout)
{
  auto* holder = new QWidget();
  holder->setLayout(layout);
  holder->adjustSize();
  tree->setItemWidget(item, 1, holder);
  return holder;
}

QLabel* HxSkUILumisteObjectProperties::createLabel(const QString& text, QWidget* parent)
{
  auto* label = new QLabel(text, parent);
  enlargeFont(label);
  return label;
}

QGroupBox* HxSkUILumisteObjectProperties::createGroupBox(const QString& title, QWidget* parent)
{
  auto* box = new QGroupBox(title, parent);
  box->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; } "));
  enlargeFont(box);
  return box;
}

QColor HxSkUILumisteObjectProperties::getQColorFromDef(const HxSkColorDef& color)
{
  const HxSkRGBColor c = color.getColor();
  // Only the three colour channels are carried over; QColor defaults to full opacity.
  return QColor(c.red, c.green, c.blue);
}

QColor HxSkUILumisteObjectProperties::getQColorFromDef(const HxSkRGBColorDef& color)
{
  const HxSkRGBColor c = color.getColor();
  return QColor(c.red, c.green, c.blue);
}

// Inherited visibility counts as visible, whatever the parent's state is. The result cannot tell
// the two apart, so it does not allow the original setting to be restored.
bool HxSkUILumisteObjectProperties::getBoolFromVisibilityDef(HxSkGeometryData::Visibility visibility)
{
  return visibility == HxSkGeometryData::kVisible || visibility == HxSkGeometryData::kInheritVisibility;
}
