/*
 * Keeps a view's cutting-plane fill settings in step with the stored user settings, and shows
 * hints that a stored flag can silence. The constructor reads each key with a fallback. Afterwards
 * every setter goes through store(), which compares, assigns and, while saving is on, writes that
 * one key. The two message functions at the end share only the check of the stored flag.
 */
#include "view/HxSkUISectioningOptions.h"

#include "common/ViewerSettings.h"

#include <QMessageBox>

namespace {

const char* const kFilledKey = "settings/cuttingplane/fillingenabled";
const char* const kColorKey = "settings/cuttingplane/rgbacolor";
const char* const kPatternEnabledKey = "settings/cuttingplane/fillingpatternenabled";
const char* const kPatternStyleKey = "settings/cuttingplane/fillingpatternstyle";
const char* const kPatternColorKey = "settings/cuttingplane/fillingpatternrgbacolor";

unsigned int storedColor(const QSettings& settings, const char* key, unsigned int fallback)
{
  // The fallback stands in only for a missing key. The 64-bit type holds the whole unsigned range:
  // 0xFF0000FF is 4278190081, more than a signed 32-bit int can take.
  return unsigned(settings.value(QLatin1String(key), quint64(fallback)).toULongLong());
}

// A style the scene SDK does not know would be refused where the cut is filled with it: a
// stored value out of range counts as none stored.
HxSkGsView::CuttingPlaneFillStyle storedStyle(const QSettings& settings)
{
  bool isNumber = false;
  const int style = settings.value(QLatin1String(kPatternStyleKey), int(HxSkGsView::kCheckerboard)).toInt(&isNumber);
  // toInt() gives 0 for text that is no number, so the flag is needed to tell that from a stored
  // 0.
  if (!isNumber || style < HxSkGsView::kSolid || style > HxSkGsView::kVerticalBars)
    return HxSkGsView::kCheckerboard;
  return HxSkGsView::CuttingPlaneFillStyle(style);
}

// Whether the hint is kept quiet by its stored flag.
bool suppressed(quint16 message)
{
  // The position in this array is the message number, so the order must stay as callers use it.
  static const char* const kNames[] = {"CuttingPlaneFill", "CollideHowTo", "CuttingPlaneFillGeometryCheck"};
  if (message > 2)
    return false;
  return ViewerSettings().value(QStringLiteral("settings/donshowdlgs/") + QLatin1String(kNames[message]), 0).toInt() !=
         0;
}

} // namespace

HxSkUISectioningOptions::HxSkUISectioningOptions()
{
  // The fields are filled directly, not through the setters, so loading writes nothing back.
  ViewerSettings settings;
  m_bFilled = settings.value(QLatin1String(kFilledKey), true).toBool();
  m_fillingColor = storedColor(settings, kColorKey, 0xFF0000FF);
  m_bFillingPatternEnabled = settings.value(QLatin1String(kPatternEnabledKey), true).toBool();
  m_fillingPatternStyle = storedStyle(settings);
  m_fillingPatternColor = storedColor(settings, kPatternColorKey, 0x00FF0000);
}

// Stored differs from T where the setting is kept in another type: a style goes in as int, a
// colour as quint64, matching how they are read above.
template <class T, class Stored>
void HxSkUISectioningOptions::store(T& field, T value, const char* key, Stored stored)
{
  // An unchanged value leaves the settings untouched, so a fallback that was never changed is not
  // written as if the user had chosen it.
  if (field == value)
    return;
  field = value;
  if (m_bNeedSaveSettings)
    ViewerSettings().setValue(QLatin1String(key), stored);
}

void HxSkUISectioningOptions::setFilled(bool filled)
{
  store(m_bFilled, filled, kFilledKey, filled);
}

void HxSkUISectioningOptions::setFillingColor(unsigned int color)
{
  store(m_fillingColor, color, kColorKey, quint64(color));
}

void HxSkUISectioningOptions::setFillingPatternEnabled(bool enabled)
{
  store(m_bFillingPatternEnabled, enabled, kPatternEnabledKey, enabled);
}

void HxSkUISectioningOptions::setFillingPatternStyle(HxSkGsView::CuttingPlaneFillStyle style)
{
  store(m_fillingPatternStyle, style, kPatternStyleKey, int(style));
}

void HxSkUISectioningOptions::setFillingPatternColor(unsigned int color)
{
  store(m_fillingPatternColor, color, kPatternColorKey, quint64(color));
}

bool askSuppressibleQuestion(const QString& title, const QString& text, quint16 message, QWidget* parent)
{
  // A silenced question counts as answered No, which is also the default button.
  if (suppressed(message))
    return false;
  return QMessageBox::information(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
         QMessageBox::Yes;
}

void showSuppressibleInformation(const QString& title, const QString& text, quint16 message, QWidget* parent)
{
  if (!suppressed(message))
    QMessageBox::information(parent, title, text, QMessageBox::Ok);
}
