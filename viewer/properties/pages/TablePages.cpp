// The pages of the database's tables: linetypes with their elements and text styles.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "common/HxSkUIColorComboBox.h"
#include "common/HxSkUIDynamicComboBox.h"
#include "common/StringConversion.h"
#include "kit/HxError.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkLinetype.h"
#include "lumiste/HxSkTextStyle.h"
#include "properties/HxSkQPushButton.h"
#include "properties/PropertyText.h"
#include "properties/ReferenceNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

#include <cmath>

// A row for text that is shown without an apply slot. The tree takes over the line edit once it is
// set as the item's widget.
void HxSkUILumisteObjectProperties::textRow(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label,
                                            const QString& text)
{
  tree->setItemWidget(createChild(tree, parent, label, false, true), 1, createLineEdit(text, true));
}

// addToTree may hand back a plain widget, so the cast decides whether there is an apply button to
// connect. A null row or another kind of widget is passed over quietly.
void HxSkUILumisteObjectProperties::connectApply(QWidget* row, void (HxSkUILumisteObjectProperties::*slot)())
{
  if (auto* button = qobject_cast<HxSkQPushButton*>(row))
    connect(button, &QPushButton::clicked, this, slot);
}

// Returns the button so that the caller can tag it, as fillLinetypeElement does with the element's
// index. The result is null when the row is not such a button, so test it before use.
HxSkQPushButton* HxSkUILumisteObjectProperties::numberRow(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                          const QString& label, double value,
                                                          void (HxSkUILumisteObjectProperties::*slot)())
{
  QWidget* row = addToTree(tree, parent, label, PropertyText::number(value));
  connectApply(row, slot);
  return qobject_cast<HxSkQPushButton*>(row);
}

// May change its argument: a definition that claims a linetype but holds a null id is turned into
// the default one. The result is null when ReferenceNames has no text for the definition.
QComboBox* HxSkUILumisteObjectProperties::getLinetypeCb(HxSkLinetypeDef& linetype)
{
  // Has to come before the test for the default kind, so that a definition reset here takes that
  // branch and is not looked up by a name it lacks.
  if (linetype.getType() == HxSkLinetypeDef::kLinetype && linetype.getLinetype().isNull())
    linetype.setDefault();
  // The entries are read from the database when the box first opens.
  if (linetype.getType() == HxSkLinetypeDef::kDefault)
    return createCombobox({}, 0, false, HxSkUIDynamicComboBox::Linetypes);
  const std::optional<QString> name = ReferenceNames::linetypeText(linetype);
  return name ? createCombobox({}, *name, false, HxSkUIDynamicComboBox::Linetypes) : nullptr;
}

// A linetype that does not open leaves the page empty. The elements are numbered from 0 in the
// order of getElements, and that position is what the element slots later use to find the element
// again.
void HxSkUILumisteObjectProperties::fillLinetypeInfo(QTreeWidget* tree, QTreeWidgetItem* parent)
{
  const HxSkSmartPtr<HxSkLinetype> linetype = m_linetypeId.openObject();
  if (!linetype)
    return;
  tellNativePanelTheSourceOf(m_linetypeId);
  textRow(tree, parent, tr("Name:"), toQString(linetype->getName()));
  textRow(tree, parent, tr("Decription:"), toQString(linetype->getDescription()));
  // The box already has its state when the slot is connected, so filling the page does not write
  // to the linetype.
  connect(addToTree(tree, parent, tr("Scaled to fit:"), linetype->getScaledToFit()), &QCheckBox::stateChanged, this,
          &HxSkUILumisteObjectProperties::linetypeScaledToFit);
  QTreeWidgetItem* elements = createChild(tree, parent, QStringLiteral("Elements"), false, true);
  const std::vector<HxSkLinetypeElementPtr> list = linetype->getElements();
  for (std::size_t i = 0; i < list.size(); ++i)
    fillLinetypeElement(tree, createChild(tree, elements, QStringLiteral("Element_%1").arg(i), false, true), list[i],
                        unsigned(i));
}

// Builds the editors that suit the element's kind. A dash or space gets a size; a shape or text
// also gets offset, rotation, scale, style and two flags; a dot gets its type row alone.
void HxSkUILumisteObjectProperties::fillLinetypeElement(QTreeWidget* tree, QTreeWidgetItem* item,
                                                        const HxSkLinetypeElementPtr& element, unsigned index)
{
  using P = HxSkUILumisteObjectProperties;
  // Indexed directly by the element's type, so the order must follow the type's values and a new
  // type needs a new name here. A type of 1 shows as Dash.
  static const char* const kKinds[] = {"Undefined", "Dash", "Space", "Dot", "Shape", "Text"};
  const int kind = element->getType();
  textRow(tree, item, tr("Type:"), QLatin1String(kKinds[kind]));
  // Every editor tells its slot which element it edits.
  const auto bound = [index](QObject* editor) {
    // Accepts null because numberRow gives null when its row holds no apply button, and returns
    // its argument so that it can wrap a call in place. The property's name must match the one
    // editLinetypeElement reads.
    if (editor)
      editor->setProperty("index", index);
    return editor;
  };
  // Shapes and texts share the placement settings, and editPlaced below writes to the same two
  // kinds.
  const bool placed = kind == HxSkLinetypeElement::kShape || kind == HxSkLinetypeElement::kText;
  if (kind == HxSkLinetypeElement::kText)
    connectApply(
        qobject_cast<QWidget*>(bound(addToTree(tree, item, QStringLiteral("Text:"), toQString(element->getText())))),
        &P::linetypeElText);
  if (kind == HxSkLinetypeElement::kShape)
    textRow(tree, item, QStringLiteral("Source number:"), QString::number(element->getSourceNumber()));
  if (kind == HxSkLinetypeElement::kDash || kind == HxSkLinetypeElement::kSpace || placed)
    bound(numberRow(tree, item, QStringLiteral("Size:"), element->getSize(), &P::linetypeElSize));
  if (!placed)
    return;
  connectApply(qobject_cast<QWidget*>(bound(addToTree(tree, item, QStringLiteral("Offset:"), element->getOffset()))),
               &P::linetypeElOffset);
  bound(numberRow(tree, item, QStringLiteral("Rotation:"), element->getRotation(), &P::linetypeElRotation));
  bound(numberRow(tree, item, QStringLiteral("Scale:"), element->getScale(), &P::linetypeElScale));
  const HxSkTextStyleId style = element->getStyle();
  QComboBox* styles = style.isNull() ? createCombobox(QStringList(), 0, false, HxSkUIDynamicComboBox::TextStyles)
                                     : createCombobox(QStringList(), toQString(style.openObject()->getName()), false,
                                                      HxSkUIDynamicComboBox::TextStyles);
  tree->setItemWidget(createChild(tree, item, QStringLiteral("TextStyle:"), false, true), 1, styles);
  // bound returns a plain QObject, which the pointer form of connect cannot use as the sender of a
  // combo box or check box signal, hence the string form. Its signatures are matched at run time,
  // so a renamed slot would still compile but no longer be connected.
  connect(bound(styles), SIGNAL(activated(QString)), this, SLOT(linetypeElTxtStyle(QString)));
  connect(bound(addToTree(tree, item, QStringLiteral("UCS oriented:"), element->getUcsOriented())),
          SIGNAL(stateChanged(int)), this, SLOT(linetypeElUCSOrient(int)));
  connect(bound(addToTree(tree, item, QStringLiteral("Upright:"), element->getUpright())), SIGNAL(stateChanged(int)),
          this, SLOT(linetypeElUpRight(int)));
}

// The common path of the element slots: it finds the element from the sending editor's index, runs
// the edit on it and stores the list if the edit returned true. With repaintAlways the viewer is
// updated even when nothing changed. It must be called straight from a slot, since sender() is
// null otherwise.
void HxSkUILumisteObjectProperties::editLinetypeElement(const std::function<bool(HxSkLinetypeElement&)>& edit,
                                                        bool repaintAlways)
{
  if (m_linetypeId.isNull() || !sender())
    return;
  // A missing property converts to 0, so without the validity test an untagged editor would change
  // the first element.
  const QVariant index = sender()->property("index");
  if (!index.isValid())
    return;
  runEdit([&] {
    HxSkSmartPtr<HxSkLinetype> linetype = m_linetypeId.openObject(HxSk::kForWrite);
    std::vector<HxSkLinetypeElementPtr> elements = linetype->getElements();
    // The number was taken when the page was filled, and the linetype may have fewer elements by
    // now.
    if (index.toUInt() >= elements.size())
      throw HxError_InvalidIndex();
    const bool changed = edit(*elements[index.toUInt()]);
    // The edit worked on an element of the fetched list; handing the list back is what stores it
    // in the linetype.
    if (changed)
      linetype->setElements(elements);
    // Lets go of the linetype before the signal, because directly connected slots run inside the
    // emit and would otherwise find it still open for writing.
    linetype.release();
    if (changed || repaintAlways)
      emit updateViewer();
  });
}

void HxSkUILumisteObjectProperties::linetypeScaledToFit(int state)
{
  // Only the full check counts as on; a partial state would be written as off.
  writeAlways(m_linetypeId, &HxSkLinetype::setScaledToFit, state == Qt::Checked);
}

namespace {

// A parameter written through the view of each kind that has it: the element is of one kind,
// so one view at most is there; a kind without the parameter writes nothing.
template <class Edit>
bool editSized(HxSkLinetypeElement& e, const Edit& edit)
{
  // Each view has its own class, so the edit must be a generic callable. When it returns false the
  // chain goes on, but the views of the other kinds are null, so the edit runs at most once. For a
  // dash that already has the size, the first pair is false, the other three are null and the
  // result is false.
  return (e.getAsDash() && edit(*e.getAsDash())) || (e.getAsSpace() && edit(*e.getAsSpace())) ||
         (e.getAsShape() && edit(*e.getAsShape())) || (e.getAsText() && edit(*e.getAsText()));
}

// For a dash, a space or a dot both views are null, so nothing is written and the result is false.
template <class Edit>
bool editPlaced(HxSkLinetypeElement& e, const Edit& edit)
{
  return (e.getAsShape() && edit(*e.getAsShape())) || (e.getAsText() && edit(*e.getAsText()));
}

} // namespace

// The value is read from the button first and then compared inside the edit, so applying an
// unchanged size does not rewrite the linetype, yet the viewer is still updated.
void HxSkUILumisteObjectProperties::linetypeElSize()
{
  HxSkQPushButton* button = acceptedSender(false, 0);
  if (!button)
    return;
  const double size = button->getValue();
  editLinetypeElement(
      [&](HxSkLinetypeElement& e) {
        return editSized(e, [size](auto& view) {
          if (view.getSize() == size)
            return false;
          view.setSize(size);
          return true;
        });
      },
      true);
}

// Takes the button straight from sender() and not through acceptedSender. An empty text is written
// like any other, provided it differs.
void HxSkUILumisteObjectProperties::linetypeElText()
{
  auto* button = qobject_cast<HxSkQPushButton*>(sender());
  if (!button)
    return;
  const HxString text = toHxString(button->getText());
  editLinetypeElement([&](HxSkLinetypeElement& e) {
    HxSkLinetypeTextElement* view = e.getAsText();
    if (!view || view->getText() == text)
      return false;
    view->setText(text);
    return true;
  });
}

// Works like the size slot, but through editPlaced, so it reaches shapes and texts alone; rotation
// and scale follow the same pattern.
void HxSkUILumisteObjectProperties::linetypeElOffset()
{
  HxSkQPushButton* button = acceptedSender();
  if (!button)
    return;
  const HxGeVector2d offset = button->getVector2d();
  editLinetypeElement(
      [&](HxSkLinetypeElement& e) {
        return editPlaced(e, [&offset](auto& view) {
          if (view.getOffset() == offset)
            return false;
          view.setOffset(offset);
          return true;
        });
      },
      true);
}

void HxSkUILumisteObjectProperties::linetypeElRotation()
{
  HxSkQPushButton* button = acceptedSender();
  if (!button)
    return;
  // The number goes to the element as entered, without a change of unit; the row showed
  // getRotation the same way.
  const double rotation = button->getValue();
  editLinetypeElement(
      [&](HxSkLinetypeElement& e) {
        return editPlaced(e, [rotation](auto& view) {
          if (view.getRotation() == rotation)
            return false;
          view.setRotation(rotation);
          return true;
        });
      },
      true);
}

void HxSkUILumisteObjectProperties::linetypeElScale()
{
  HxSkQPushButton* button = acceptedSender();
  if (!button)
    return;
  const double scale = button->getValue();
  editLinetypeElement(
      [&](HxSkLinetypeElement& e) {
        return editPlaced(e, [scale](auto& view) {
          // The comparison is exact, so the smallest difference counts as a change.
          if (view.getScale() == scale)
            return false;
          view.setScale(scale);
          return true;
        });
      },
      true);
}

// Tells two cases of a null style apart: an empty name clears the element's style on purpose,
// while a name the database does not know leaves the style as it was.
void HxSkUILumisteObjectProperties::linetypeElTxtStyle(const QString& name)
{
  editLinetypeElement(
      [&](HxSkLinetypeElement& e) {
        return editPlaced(e, [&](auto& view) {
          const HxSkTextStyleId style =
              name.isEmpty() ? HxSkTextStyleId() : m_databaseId.openObject()->findTextStyle(toHxString(name));
          // Choosing the style already in use also stops here, so the linetype is not rewritten.
          if ((!name.isEmpty() && style.isNull()) || view.getStyle() == style)
            return false;
          view.setStyle(style);
          return true;
        });
      },
      true);
}

// Returns true without comparing, because the box signals only when its state has changed. Dashes,
// spaces and dots have no such flag and stay unwritten.
void HxSkUILumisteObjectProperties::linetypeElUCSOrient(int state)
{
  editLinetypeElement(
      [&](HxSkLinetypeElement& e) {
        return editPlaced(e, [state](auto& view) {
          view.setUcsOriented(state == Qt::Checked);
          return true;
        });
      },
      true);
}

void HxSkUILumisteObjectProperties::linetypeElUpRight(int state)
{
  // The edit reports a change for both placed kinds, so the element list is stored on each toggle.
  editLinetypeElement(
      [&](HxSkLinetypeElement& e) {
        return editPlaced(e, [state](auto& view) {
          view.setUpright(state == Qt::Checked);
          return true;
        });
      },
      true);
}

namespace {

// The position in this list is the mode's number: it selects the shown entry, and the chosen
// position goes straight to setAlignmentMode. TopLeft, for example, is 6. Keep the order in step
// with the modes and with the same names on the text page.
const QStringList kTextStyleAlignments = {"Left",         "Center",      "Right",      "Aligned",      "Middle",
                                          "Fit",          "TopLeft",     "TopCenter",  "TopRight",     "MiddleLeft",
                                          "MiddleCenter", "MiddleRight", "BottomLeft", "BottomCenter", "BottomRight"};

} // namespace

// Fills the page from a style opened for reading; a style that does not open leaves the page
// empty. The rows write later through m_textStyleId and not through this pointer.
void HxSkUILumisteObjectProperties::fillTextStyleInfo(QTreeWidget* tree, QTreeWidgetItem* parent)
{
  const HxSkSmartPtr<HxSkTextStyle> style = m_textStyleId.openObject();
  if (!style)
    return;
  tellNativePanelTheSourceOf(m_textStyleId);
  using S = HxSkTextStyle;
  using P = HxSkUILumisteObjectProperties;
  // Makes a check box row and connects it after its state is set, so the first fill does not call
  // the slot.
  const auto flagRow = [&](QTreeWidgetItem* under, const QString& label, bool on, void (P::*slot)(int)) {
    connect(addToTree(tree, under, label, on), &QCheckBox::stateChanged, this, slot);
  };
  textRow(tree, parent, tr("Filename:"), toQString(style->getFontName()));
  textRow(tree, parent, tr("Big font filename:"), toQString(style->getBigFontFileName()));
  modeRow(tree, parent, tr("Alignment mode:"), kTextStyleAlignments, style->getAlignmentMode(), &P::txtStyleAlign);
  flagRow(parent, tr("Backwards:"), style->getFlag(S::kBackwards), &P::txtStyleBackwards);
  HxString typeface;
  bool bold = false, italic = false;
  int charset = 0, pitchAndFamily = 0;
  // One call fills all five values through its reference parameters; the font rows below show them
  // separately.
  style->getFont(typeface, bold, italic, charset, pitchAndFamily);
  QTreeWidgetItem* font = createChild(tree, parent, tr("Font"), false, true);
  textRow(tree, font, tr("Typeface:"), toQString(typeface));
  flagRow(font, tr("Bold:"), bold, &P::txtStyleFontBold);
  flagRow(font, tr("Italic:"), italic, &P::txtStyleFontItalic);
  textRow(tree, font, tr("Charset:"), QString::number(charset));
  textRow(tree, font, tr("PitchAndFamily:"), QString::number(pitchAndFamily));
  numberRow(tree, parent, tr("Obliquing angle:"), style->getObliquingAngle(), &P::txtStyleObAngle);
  flagRow(parent, tr("Shape status:"), style->getFlag(S::kShapeStatus), &P::txtStyleShapeStatus);
  flagRow(parent, tr("Upside down:"), style->getFlag(S::kUpsideDown), &P::txtStyleUpsideDown);
  flagRow(parent, tr("Vertical:"), style->getFlag(S::kVertical), &P::txtStyleVertical);
  numberRow(tree, parent, tr("Text size:"), style->getTextSize(), &P::txtStyleSize);
  numberRow(tree, parent, tr("Width factor:"), style->getWidthFactor(), &P::txtStyleWidthFact);
  flagRow(parent, tr("Underlined:"), style->getFlag(S::kUnderlined), &P::txtStyleUnderlined);
  flagRow(parent, tr("Overlined:"), style->getFlag(S::kOverlined), &P::txtStyleOverlined);
  flagRow(parent, tr("Striked:"), style->getFlag(S::kStriked), &P::txtStyleStriked);
}

// The way each style flag is written. The flags for underline, overline and strike ask for a
// regeneration of the view, the others for an update.
void HxSkUILumisteObjectProperties::writeTextStyleFlag(HxSkTextStyle::Flag flag, int state, bool regenerate)
{
  if (m_textStyleId.isNull())
    return;
  runEdit([&] {
    // The opened style is a temporary that ends with this statement, so it is closed before either
    // signal goes out.
    m_textStyleId.openObject(HxSk::kForWrite)->setFlag(flag, state == Qt::Checked);
    if (regenerate)
      emit regenViewer();
    else
      emit updateViewer();
  });
}

// setFont takes the whole font at once, so the current one is read back first and a single value
// replaced. Without that, ticking bold would lose the typeface, the italic state, the charset and
// the pitch.
void HxSkUILumisteObjectProperties::writeTextStyleFont(bool isBold, int state)
{
  if (m_textStyleId.isNull())
    return;
  runEdit([&] {
    HxSkSmartPtr<HxSkTextStyle> style = m_textStyleId.openObject(HxSk::kForWrite);
    HxString typeface;
    bool bold = false, italic = false;
    int charset = 0, pitchAndFamily = 0;
    style->getFont(typeface, bold, italic, charset, pitchAndFamily);
    (isBold ? bold : italic) = state == Qt::Checked;
    style->setFont(typeface, bold, italic, charset, pitchAndFamily);
    // Closes the style before the viewer is told, as in editLinetypeElement.
    style.release();
    emit updateViewer();
  });
}

// Writes without comparing, so choosing the current entry again is a write as well.
void HxSkUILumisteObjectProperties::txtStyleAlign(int index)
{
  writeAlways(m_textStyleId, &HxSkTextStyle::setAlignmentMode, index);
}

// This slot and the three after it change a flag for which an update of the viewer is requested.
void HxSkUILumisteObjectProperties::txtStyleBackwards(int state)
{
  writeTextStyleFlag(HxSkTextStyle::kBackwards, state, false);
}
void HxSkUILumisteObjectProperties::txtStyleShapeStatus(int state)
{
  writeTextStyleFlag(HxSkTextStyle::kShapeStatus, state, false);
}
void HxSkUILumisteObjectProperties::txtStyleUpsideDown(int state)
{
  writeTextStyleFlag(HxSkTextStyle::kUpsideDown, state, false);
}
void HxSkUILumisteObjectProperties::txtStyleVertical(int state)
{
  writeTextStyleFlag(HxSkTextStyle::kVertical, state, false);
}
// The three line decorations pass true and so ask for regenViewer in place of updateViewer.
void HxSkUILumisteObjectProperties::txtStyleUnderlined(int state)
{
  writeTextStyleFlag(HxSkTextStyle::kUnderlined, state, true);
}
void HxSkUILumisteObjectProperties::txtStyleOverlined(int state)
{
  writeTextStyleFlag(HxSkTextStyle::kOverlined, state, true);
}
void HxSkUILumisteObjectProperties::txtStyleStriked(int state)
{
  writeTextStyleFlag(HxSkTextStyle::kStriked, state, true);
}
// Bold and italic belong to the font and not to the flags, so they take the path that reads the
// font and writes it back.
void HxSkUILumisteObjectProperties::txtStyleFontBold(int state)
{
  writeTextStyleFont(true, state);
}
void HxSkUILumisteObjectProperties::txtStyleFontItalic(int state)
{
  writeTextStyleFont(false, state);
}

// The numeric rows write only while their apply button is locked (as it is made).
void HxSkUILumisteObjectProperties::txtStyleObAngle()
{
  // A null sender ends the edit without a message. The getter goes along with the setter so that
  // writeChanged can compare before it writes.
  if (HxSkQPushButton* button = lockedSender())
    writeChanged(m_textStyleId, &HxSkTextStyle::getObliquingAngle, &HxSkTextStyle::setObliquingAngle,
                 button->getValue());
}

void HxSkUILumisteObjectProperties::txtStyleWidthFact()
{
  if (HxSkQPushButton* button = lockedSender())
    writeChanged(m_textStyleId, &HxSkTextStyle::getWidthFactor, &HxSkTextStyle::setWidthFactor, button->getValue());
}

// Same pattern as the angle and the width factor; the value is passed on without a range check
// here.
void HxSkUILumisteObjectProperties::txtStyleSize()
{
  if (HxSkQPushButton* button = lockedSender())
    writeChanged(m_textStyleId, &HxSkTextStyle::getTextSize, &HxSkTextStyle::setTextSize, button->getValue());
}
