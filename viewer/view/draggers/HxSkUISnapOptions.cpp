// The snap options' two stored values.
#include "view/draggers/HxSkUISnapOptions.h"

#include "common/ViewerSettings.h"

namespace {
const QString kSizeKey = QStringLiteral("settings/snap_opt/snap_size");
const QString kColorKey = QStringLiteral("settings/snap_opt/snap_color");
} // namespace

// The record must be filled beforehand, as its values are the fallbacks.
void loadSnapOptionsFromRegister(HxSkUISnapOptions* options)
{
  ViewerSettings settings;
  options->m_snapSize = settings.value(kSizeKey, options->m_snapSize).toUInt();
  options->m_snapColor = settings.value(kColorKey, options->m_snapColor).toUInt();
}

// Only size and colour are stored; the snap distance and pick box keep their values from the code.
void writeSnapOptionsInRegister(const HxSkUISnapOptions* options)
{
  ViewerSettings settings;
  settings.setValue(kSizeKey, options->m_snapSize);
  settings.setValue(kColorKey, options->m_snapColor);
}
