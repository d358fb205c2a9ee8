// The background page: a solid, gradient or image background of the views, and the names
// the view page's background chooser lists.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "common/HxSkUIColorComboBox.h"
#include "common/StringConversion.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkGsViewBackground.h"
#include "properties/HxSkQPushButton.h"
#include "properties/PropertyText.h"

#include <QCheckBox>
#include <QTreeWidget>

#include <cmath>

namespace {

using Properties = HxSkUILumisteObjectProperties;
using ColorSlot = void (Properties::*)(const HxSkColorDef&);

// A number written when it differs from the current one, or when either is not a number.
template <class T>
auto changeNumber(double (T::*get)() const, void (T::*set)(double))
{
  // The two member pointers are captured by value, so the returned lambda can outlive this call.
  // It reads the number from the button without a null test, so it may run only where
  // editBackgroundAs was asked for numbers.
  return [get, set](T& background, const HxSkQPushButton* button) {
    const double current = (background.*get)(), value = button->getValue();
    // The match is exact, with no tolerance. With a rotation of 0 and 45 entered, the setter runs
    // and true is returned; entering 45 again returns false, and no viewer update follows.
    if (current == value && !std::isnan(current))
      return false;
    (background.*set)(value);
    return true;
  };
}

// Builds the edit for a color slot. The new color comes with the signal rather than from a button,
// so the lambda ignores its second argument and the slots pass false for needsNumbers.
template <class T>
auto changeColor(HxSkColorDef (T::*get)() const, void (T::*set)(const HxSkColorDef&), const HxSkColorDef& color)
{
  // The color is captured as a copy, so the lambda does not depend on how long the signal's
  // argument lives.
  return [get, set, color](T& background, const HxSkQPushButton*) {
    if (!((background.*get)() != color))
      return false;
    (background.*set)(color);
    return true;
  };
}

// Builds the edit for a check box slot from the state that stateChanged delivers.
template <class T>
auto changeFlag(bool (T::*get)() const, void (T::*set)(bool), int state)
{
  return [get, set, state](T& background, const HxSkQPushButton*) {
    // Only the full check counts as on: Qt::Checked (2) gives true, while Qt::Unchecked (0) and
    // Qt::PartiallyChecked (1) both give false.
    const bool flag = state == Qt::Checked;
    if ((background.*get)() == flag)
      return false;
    (background.*set)(flag);
    return true;
  };
}

} // namespace

// The common path of the edit slots below: check the type, fetch the button if numbers are needed,
// open for writing, run the edit, and announce a change only if the edit returned true. T has to
// be named by the caller, because it cannot be deduced from a lambda passed as a std::function.
template <class T>
void HxSkUILumisteObjectProperties::editBackgroundAs(
    HxSkSmartPtr<T> (HxSkGsViewBackgroundId::*open)(HxSk::OpenMode, HxSkResult*) const, int kind,
    const std::function<bool(T&, const HxSkQPushButton*)>& edit, bool needsNumbers)
{
  // The type is compared before anything is opened, so a slot that fires while a background of
  // another kind is current does nothing.
  if (m_backgroundId.isNull() || m_backgroundId.getType() != kind)
    return;
  // The sender is asked for here, before runEdit, and a null result ends the slot with nothing
  // opened. When no numbers are needed, the edit receives a null button and must not use it.
  HxSkQPushButton* button = needsNumbers ? acceptedSender() : nullptr;
  if (needsNumbers && !button)
    return;
  // The lambda captures the locals and the edit by reference, so runEdit has to call it before
  // this function returns.
  runEdit([&] {
    HxSkSmartPtr<T> background = (m_backgroundId.*open)(HxSk::kForWrite, nullptr);
    if (!edit(*background, button))
      return;
    // The reference to the background opened for writing is dropped before the signal, so directly
    // connected slots run after this pointer has let go of it.
    background.release();
    emit updateViewer();
  });
}

// Adds the rows for the current background under the parent. Each editable row is tied to a slot
// whose kind matches the case that created it, which is the kind editBackgroundAs tests again at
// edit time.
void HxSkUILumisteObjectProperties::fillBackgroundInfo(QTreeWidget* tree, QTreeWidgetItem* parent)
{
  if (m_backgroundId.isNull())
    return;
  // The connection is made after the box has received its color, so signals sent while it is being
  // filled do not reach the slot and cause an edit. qOverload picks the colorChanged overload that
  // carries the color.
  const auto colorRow = [&](const QString& label, const HxSkColorDef& color, ColorSlot slot) {
    QTreeWidgetItem* row = createChild(tree, parent, label, color.getType() == HxSkColorDef::kDefault, true);
    HxSkUIColorComboBox* box = addToTreeColorCb(tree, row, color, true, m_readOnly);
    box->setReadOnly(m_readOnly);
    connect(box, qOverload<const HxSkColorDef&>(&HxSkUIColorComboBox::colorChanged), this, slot);
  };
  // The slot takes an int because stateChanged passes the check state, which changeFlag turns into
  // a bool.
  const auto flagRow = [&](const QString& label, bool flag, void (Properties::*slot)(int)) {
    connect(addToTree(tree, parent, label, flag), &QCheckBox::stateChanged, this, slot);
  };
  // Each case has its own braces because a jump to a later label may not pass an initialized local
  // in the same scope. A type without a case adds no rows.
  switch (m_backgroundId.getType()) {
  case HxSkGsViewBackground::kSolid: {
    const auto solid = m_backgroundId.openAsSolidBackground();
    textRow(tree, parent, tr("Name:"), toQString(solid->getName()));
    textRow(tree, parent, tr("Type:"), QStringLiteral("Solid background"));
    colorRow(QStringLiteral("Solid color"), solid->getColor(), &Properties::bgSolidColor);
    break;
  }
  case HxSkGsViewBackground::kGradient: {
    const auto gradient = m_backgroundId.openAsGradientBackground();
    textRow(tree, parent, tr("Name:"), toQString(gradient->getName()));
    textRow(tree, parent, tr("Type:"), QStringLiteral("Gradient background"));
    colorRow(QStringLiteral("Top color:"), gradient->getColorTop(), &Properties::bgTopColor);
    colorRow(QStringLiteral("Middle color:"), gradient->getColorMiddle(), &Properties::bgMiddleColor);
    colorRow(QStringLiteral("Bottom color:"), gradient->getColorBottom(), &Properties::bgBottomColor);
    numberRow(tree, parent, tr("Height:"), gradient->getHeight(), &Properties::bgHeight);
    numberRow(tree, parent, tr("Horizon:"), gradient->getHorizon(), &Properties::bgHorizon);
    numberRow(tree, parent, tr("Rotation:"), gradient->getRotation(), &Properties::bgRotation);
    break;
  }
  case HxSkGsViewBackground::kImage: {
    const auto image = m_backgroundId.openAsImageBackground();
    textRow(tree, parent, tr("Name:"), toQString(image->getName()));
    textRow(tree, parent, tr("Type:"), QStringLiteral("Background image"));
    textRow(tree, parent, QStringLiteral("Source filename:"), toQString(image->getSourceFileName()));
    flagRow(tr("Fit to screen:"), image->getFitToScreen(), &Properties::bgFitToScreen);
    flagRow(tr("Maintain aspect ratio:"), image->getMaintainAspectRatio(), &Properties::bgMaintainAspectRatio);
    flagRow(tr("Use tiling:"), image->getUseTiling(), &Properties::bgUseTiling);
    numberRow(tree, parent, tr("X offset:"), image->getXOffset(), &Properties::bgXOffset);
    numberRow(tree, parent, tr("Y offset:"), image->getYOffset(), &Properties::bgYOffset);
    numberRow(tree, parent, tr("X scale:"), image->getXScale(), &Properties::bgXScale);
    numberRow(tree, parent, tr("Y scale:"), image->getYScale(), &Properties::bgYScale);
    break;
  }
  default: break;
  }
}

// A null id or a negative type gives an empty string without opening the object.
HxString HxSkUILumisteObjectProperties::getBackgroundName(const HxSkGsViewBackgroundId& background) const
{
  if (background.isNull() || background.getType() < 0)
    return HxString();
  return background.openObject()->getName();
}

QStringList HxSkUILumisteObjectProperties::getBackgroundsList() const
{
  const HxSkSmartPtr<HxSkDatabase> database = m_databaseId.openObject();
  // Without a database the list is wholly empty; it lacks even the blank first entry.
  if (!database)
    return {};
  // The blank first entry shifts the names by one: backgrounds A and B give "", "A", "B", so the
  // background at position i is found at index i + 1. An id without a name adds an empty string
  // instead of being skipped, which keeps that offset intact.
  QStringList names{QString()};
  for (const HxSkGsViewBackgroundId& background : database->getBackgrounds())
    names << toQString(getBackgroundName(background));
  return names;
}

// The result is the position in the table, so reordering the texts changes the numbers callers
// get: "Crop" gives 2. The match is case-sensitive, and a text not found, such as "crop", gives 4,
// one past the last index.
int HxSkUILumisteObjectProperties::getTiling(const QString& text) const
{
  static const char* const kTilings[] = {"InheritTiling", "Tile", "Crop", "Clamp"};
  for (int i = 0; i < int(std::size(kTilings)); ++i)
    if (text == QLatin1String(kTilings[i]))
      return i;
  return 4;
}

// Class, open and kind must describe the same background type. An open that returns another class
// does not compile, but a wrong kind does, and the slot would then turn away the backgrounds it is
// meant for.
#define HXSK_BG_COLOR_SLOT(slot, Class, open, kind, get, set)                                                          \
  void HxSkUILumisteObjectProperties::slot(const HxSkColorDef& color)                                                  \
  {                                                                                                                    \
    editBackgroundAs<Class>(&HxSkGsViewBackgroundId::open, HxSkGsViewBackground::kind,                                 \
                            changeColor(&Class::get, &Class::set, color), false);                                      \
  }
// The last argument is left to its declared default, which has to be true because changeNumber
// reads the button.
#define HXSK_BG_NUMBER_SLOT(slot, Class, open, kind, get, set)                                                         \
  void HxSkUILumisteObjectProperties::slot()                                                                           \
  {                                                                                                                    \
    editBackgroundAs<Class>(&HxSkGsViewBackgroundId::open, HxSkGsViewBackground::kind,                                 \
                            changeNumber(&Class::get, &Class::set));                                                   \
  }
// Class, open and kind are fixed here, since the flags belong to image backgrounds alone.
#define HXSK_BG_FLAG_SLOT(slot, get, set)                                                                              \
  void HxSkUILumisteObjectProperties::slot(int state)                                                                  \
  {                                                                                                                    \
    editBackgroundAs<HxSkImageBackground>(                                                                             \
        &HxSkGsViewBackgroundId::openAsImageBackground, HxSkGsViewBackground::kImage,                                  \
        changeFlag(&HxSkImageBackground::get, &HxSkImageBackground::set, state), false);                               \
  }

// Each line expands to a complete member function, so no semicolon follows. A new property needs a
// line here and a row in fillBackgroundInfo connected to the same slot.
HXSK_BG_COLOR_SLOT(bgSolidColor, HxSkSolidBackground, openAsSolidBackground, kSolid, getColor, setColor)
HXSK_BG_COLOR_SLOT(bgTopColor, HxSkGradientBackground, openAsGradientBackground, kGradient, getColorTop, setColorTop)
HXSK_BG_COLOR_SLOT(bgMiddleColor, HxSkGradientBackground, openAsGradientBackground, kGradient, getColorMiddle,
                   setColorMiddle)
HXSK_BG_COLOR_SLOT(bgBottomColor, HxSkGradientBackground, openAsGradientBackground, kGradient, getColorBottom,
                   setColorBottom)
HXSK_BG_NUMBER_SLOT(bgHeight, HxSkGradientBackground, openAsGradientBackground, kGradient, getHeight, setHeight)
HXSK_BG_NUMBER_SLOT(bgHorizon, HxSkGradientBackground, openAsGradientBackground, kGradient, getHorizon, setHorizon)
HXSK_BG_NUMBER_SLOT(bgRotation, HxSkGradientBackground, openAsGradientBackground, kGradient, getRotation, setRotation)
HXSK_BG_NUMBER_SLOT(bgXOffset, HxSkImageBackground, openAsImageBackground, kImage, getXOffset, setXOffset)
HXSK_BG_NUMBER_SLOT(bgYOffset, HxSkImageBackground, openAsImageBackground, kImage, getYOffset, setYOffset)
HXSK_BG_NUMBER_SLOT(bgXScale, HxSkImageBackground, openAsImageBackground, kImage, getXScale, setXScale)
HXSK_BG_NUMBER_SLOT(bgYScale, HxSkImageBackground, openAsImageBackground, kImage, getYScale, setYScale)
HXSK_BG_FLAG_SLOT(bgFitToScreen, getFitToScreen, setFitToScreen)
HXSK_BG_FLAG_SLOT(bgMaintainAspectRatio, getMaintainAspectRatio, setMaintainAspectRatio)
HXSK_BG_FLAG_SLOT(bgUseTiling, getUseTiling, setUseTiling)

#undef HXSK_BG_COLOR_SLOT
#undef HXSK_BG_NUMBER_SLOT
#undef HXSK_BG_FLAG_SLOT
