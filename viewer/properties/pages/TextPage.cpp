// The page of a text geometry: its string, placement, size, decorations and style.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "common/StringConversion.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkTextData.h"
#include "lumiste/HxSkTextStyle.h"
#include "properties/HxSkQPushButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTreeWidget>

namespace {

using Properties = HxSkUILumisteObjectProperties;

// The style a text takes when it names none.
const HxString kDefaultTextStyle(L"Standard");

// The index in the list is the mode itself, both when shown and when written: choosing Middle
// hands 4 to setAlignmentMode. A name added anywhere but at the end would shift the modes after
// it.
const QStringList& alignmentModes()
{
  static const QStringList modes = {"Left",       "Center",       "Right",       "Aligned",    "Middle",
                                    "Fit",        "TopLeft",      "TopCenter",   "TopRight",   "MiddleLeft",
                                    "MiddleCenter", "MiddleRight", "BottomLeft", "BottomCenter", "BottomRight"};
  return modes;
}

// Serves the underline, overline and strike rows. The position is the stored setting, so 0 leaves
// the decoration to inheritance, 1 turns it on and 2 turns it off.
const QStringList& decorationModes()
{
  static const QStringList modes = {"Inherit", "On", "Off"};
  return modes;
}

// An edit of a text setting from a combo box's index, written when it differs.
template <class Mode>
auto chooseMode(Mode (HxSkTextData::*get)() const, void (HxSkTextData::*set)(int), int index)
{
  // Captures by value because the edit outlives this call. The button parameter is there to fit
  // the signature editGeometryAs expects and is not used. If Underlined is On and index is 1, the
  // result is false and nothing is set; index 2 is written.
  return [get, set, index](HxSkTextData& text, const HxSkQPushButton*) {
    if (int((text.*get)()) == index)
      return false;
    (text.*set)(index);
    return true;
  };
}

// An edit of a number from the sending apply button, written when it differs.
auto changeNumber(double (HxSkTextData::*get)() const, void (HxSkTextData::*set)(double))
{
  // Reads the button without a null test, so it must be used with a call that supplies one. In
  // this file the edits that read the button leave out the last argument of editGeometryAs, and
  // those that ignore it pass false.
  return [get, set](HxSkTextData& text, const HxSkQPushButton* button) {
    if (button->getValue() == (text.*get)())
      return false;
    (text.*set)(button->getValue());
    return true;
  };
}

// An edit of a point from the sending apply button, written when it moved.
auto movePoint(HxGePoint3d (HxSkTextData::*get)() const, void (HxSkTextData::*set)(const HxGePoint3d&))
{
  // Like changeNumber it needs a button, and it leaves equality to the point class's isEqualTo.
  return [get, set](HxSkTextData& text, const HxSkQPushButton* button) {
    if (button->getPoint().isEqualTo((text.*get)()))
      return false;
    (text.*set)(button->getPoint());
    return true;
  };
}

} // namespace

// Also used by the text style page. The overload taking an int is chosen because the slots want
// the position. activated is sent for a choice by the user and not when the program sets the
// current entry, so filling the row writes nothing.
void HxSkUILumisteObjectProperties::modeRow(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label,
                                            const QStringList& modes, int current, void (Properties::*slot)(int))
{
  connect(addToTree(tree, parent, label, modes, current), qOverload<int>(&QComboBox::activated), this, slot);
}

// Adds one row per setting, each tied to the slot that writes it. The slots open the geometry
// anew, so the pointer passed in serves for reading alone. A null text adds no rows.
void HxSkUILumisteObjectProperties::fillTextInfo(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                 HxSkSmartPtr<HxSkTextData> text)
{
  if (!text)
    return;
  connectApply(addToTree(tree, parent, tr("Text:"), toQString(text->getString())), &Properties::textText);
  connectApply(addToTree(tree, parent, QStringLiteral("Position"), text->getPosition()), &Properties::textPosition);
  connectApply(addToTree(tree, parent, QStringLiteral("Normal"), text->getNormal()), &Properties::textNormal);
  modeRow(tree, parent, tr("Alignment mode:"), alignmentModes(), text->getAlignmentMode(), &Properties::textAlignMode);
  numberRow(tree, parent, tr("Rotation:"), text->getRotation(), &Properties::textRotation);
  connectApply(addToTree(tree, parent, QStringLiteral("Alignment point"), text->getAlignmentPoint()),
               &Properties::textAlignmentPoint);
  numberRow(tree, parent, tr("Text size:"), text->getTextSize(), &Properties::textSize);
  numberRow(tree, parent, tr("Width factor:"), text->getWidthFactor(), &Properties::textWidth);
  // Connected after the box has got its state, so showing the page does not count as an edit.
  connect(addToTree(tree, parent, tr("Non rotatable:"), text->getNonRotatable()), &QCheckBox::stateChanged, this,
          &Properties::textNonRotatable);
  modeRow(tree, parent, tr("Underlined:"), decorationModes(), text->getUnderlined(), &Properties::textUnderlined);
  modeRow(tree, parent, tr("Overlined:"), decorationModes(), text->getOverlined(), &Properties::textOverlined);
  modeRow(tree, parent, tr("Striked:"), decorationModes(), text->getStriked(), &Properties::textStriked);

  // Points the member at this text's style, possibly null. The slots of the text style page write
  // through the same member.
  m_textStyleId = text->getTextStyle();
  const HxSkSmartPtr<HxSkTextStyle> style = m_textStyleId.openObject();
  // The list is passed empty in both cases. A text without a style has no name to show, so its row
  // is made by position 0 and marked as default.
  QComboBox* styleBox = style ? addToTree(tree, parent, tr("TextStyle:"), QStringList(), toQString(style->getName()))
                              : addToTree(tree, parent, tr("TextStyle:"), QStringList(), 0, false, true);
  // The slot needs the chosen name and not its position, because it looks the style up in the
  // database by name.
  connect(styleBox, &QComboBox::textActivated, this, &Properties::textTxtStyle);
}

// The new string is read before the geometry is opened, and the edit refers to this local copy, so
// it has to run before the slot returns.
void HxSkUILumisteObjectProperties::textText()
{
  auto* button = qobject_cast<HxSkQPushButton*>(sender());
  if (!button)
    return;
  const HxString string = toHxString(button->getText());
  editGeometryAs<HxSkTextData>(
    &HxSkGeometryDataId::openAsText,
    [&string](HxSkTextData& text, const HxSkQPushButton*) {
      if (text.getString() == string)
        return false;
      text.setString(string);
      return true;
    },
    false);
}

// The pair of getter and setter is what sets this slot apart from the one for the alignment point;
// comparing and writing are done by movePoint.
void HxSkUILumisteObjectProperties::textPosition()
{
  editGeometryAs<HxSkTextData>(&HxSkGeometryDataId::openAsText,
                               movePoint(&HxSkTextData::getPosition, &HxSkTextData::setPosition));
}

void HxSkUILumisteObjectProperties::textAlignmentPoint()
{
  editGeometryAs<HxSkTextData>(&HxSkGeometryDataId::openAsText,
                               movePoint(&HxSkTextData::getAlignmentPoint, &HxSkTextData::setAlignmentPoint));
}

// Spelled out because movePoint handles points, not vectors. The normal is compared exactly and
// stored as entered, without being brought to unit length here.
void HxSkUILumisteObjectProperties::textNormal()
{
  editGeometryAs<HxSkTextData>(&HxSkGeometryDataId::openAsText, [](HxSkTextData& text, const HxSkQPushButton* b) {
    if (b->getVector() == text.getNormal())
      return false;
    text.setNormal(b->getVector());
    return true;
  });
}

// Hands over the entered number without a conversion, just as the page showed it.
void HxSkUILumisteObjectProperties::textRotation()
{
  editGeometryAs<HxSkTextData>(&HxSkGeometryDataId::openAsText,
                               changeNumber(&HxSkTextData::getRotation, &HxSkTextData::setRotation));
}

void HxSkUILumisteObjectProperties::textSize()
{
  editGeometryAs<HxSkTextData>(&HxSkGeometryDataId::openAsText,
                               changeNumber(&HxSkTextData::getTextSize, &HxSkTextData::setTextSize));
}

// changeNumber compares exactly, so 1.0 applied over 1.0 leaves the text unwritten.
void HxSkUILumisteObjectProperties::textWidth()
{
  editGeometryAs<HxSkTextData>(&HxSkGeometryDataId::openAsText,
                               changeNumber(&HxSkTextData::getWidthFactor, &HxSkTextData::setWidthFactor));
}

// Reports a change each time, since the signal comes only with a new state. The button is ignored,
// because the sender is a check box.
void HxSkUILumisteObjectProperties::textNonRotatable(int state)
{
  editGeometryAs<HxSkTextData>(
    &HxSkGeometryDataId::openAsText,
    [state](HxSkTextData& text, const HxSkQPushButton*) {
      text.setNonRotatable(state == Qt::Checked);
      return true;
    },
    false);
}

// The position chosen in the box is used as the mode, so alignmentModes and the setter must agree
// on the numbering.
void HxSkUILumisteObjectProperties::textAlignMode(int index)
{
  editGeometryAs<HxSkTextData>(&HxSkGeometryDataId::openAsText,
                               chooseMode(&HxSkTextData::getAlignmentMode, &HxSkTextData::setAlignmentMode, index), false);
}

// Index 0 does not remove the line as such: it hands the decision back to whatever the text
// inherits from. The overline and strike slots work the same way.
void HxSkUILumisteObjectProperties::textUnderlined(int index)
{
  editGeometryAs<HxSkTextData>(&HxSkGeometryDataId::openAsText,
                               chooseMode(&HxSkTextData::getUnderlined, &HxSkTextData::setUnderlined, index), false);
}

void HxSkUILumisteObjectProperties::textOverlined(int index)
{
  editGeometryAs<HxSkTextData>(&HxSkGeometryDataId::openAsText,
                               chooseMode(&HxSkTextData::getOverlined, &HxSkTextData::setOverlined, index), false);
}

void HxSkUILumisteObjectProperties::textStriked(int index)
{
  editGeometryAs<HxSkTextData>(&HxSkGeometryDataId::openAsText,
                               chooseMode(&HxSkTextData::getStriked, &HxSkTextData::setStriked, index), false);
}

// An empty choice means the default style, so the text is given Standard by name. On the linetype
// page an empty name clears the style instead.
void HxSkUILumisteObjectProperties::textTxtStyle(const QString& name)
{
  const HxString wanted = name.isEmpty() ? kDefaultTextStyle : toHxString(name);
  editGeometryAs<HxSkTextData>(
    &HxSkGeometryDataId::openAsText,
    [&](HxSkTextData& text, const HxSkQPushButton*) {
      // Looked up at the time of the edit, so the id belongs to the current database; if the text
      // already uses that style, nothing is written.
      const HxSkTextStyleId style = m_databaseId.openObject()->findTextStyle(wanted);
      if (style == text.getTextStyle())
        return false;
      text.setTextStyle(style);
      return true;
    },
    false);
}
