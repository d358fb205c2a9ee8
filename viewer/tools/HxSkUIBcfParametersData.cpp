// The BCF settings and their keys.
#include "tools/HxSkUIBcfParametersData.h"

#include "common/ViewerSettings.h"

namespace {
const QString kAuthorKey = QStringLiteral("settings/bcf/author");
const QString kSnapshotKey = QStringLiteral("settings/bcf/create_snapshot");
const QString kWidthKey = QStringLiteral("settings/bcf/snapshot_width");
const QString kHeightKey = QStringLiteral("settings/bcf/snapshot_height");
} // namespace

// Built by the default constructor, which therefore has to set every field: loadFromRegister takes
// its fallbacks from here.
const HxSkUIBcfParametersData HxSkUIBcfParametersData::kDefault;

HxSkUIBcfParametersData::HxSkUIBcfParametersData()
  : m_author(QStringLiteral("HFN Viewer") + QStringLiteral(" user")), m_bCreateSnapshot(true), m_snapshotWidth(640),
    m_snapshotHeight(480)
{
}

// The default replaces an absent key only. A stored text that is no number makes toInt answer 0,
// and sizes are not checked against a range here; the spin boxes of the settings widget raise such
// a value to their minimum when it is shown.
void HxSkUIBcfParametersData::loadFromRegister()
{
  ViewerSettings settings;
  m_author = settings.value(kAuthorKey, kDefault.m_author).toString();
  m_bCreateSnapshot = settings.value(kSnapshotKey, kDefault.m_bCreateSnapshot).toBool();
  m_snapshotWidth = settings.value(kWidthKey, kDefault.m_snapshotWidth).toInt();
  m_snapshotHeight = settings.value(kHeightKey, kDefault.m_snapshotHeight).toInt();
}

void HxSkUIBcfParametersData::writeInRegister() const
{
  ViewerSettings settings;
  settings.setValue(kAuthorKey, m_author);
  settings.setValue(kSnapshotKey, m_bCreateSnapshot);
  settings.setValue(kWidthKey, m_snapshotWidth);
  settings.setValue(kHeightKey, m_snapshotHeight);
}
