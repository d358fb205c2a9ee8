/*
 * Fills a combo box on its first drop-down from lists that all boxes share by type. showPopup asks
 * entries, which runs readList only when the map holds no list of that type; the database is not
 * part of the key, so reset must come before a list is wanted from another database. Boxes already
 * filled keep their rows after a reset.
 */
#include "common/HxSkUIDynamicComboBox.h"

#include "common/ErrorText.h"
#include "common/StringConversion.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/HxSkLinetype.h"
#include "lumiste/HxSkMaterial.h"
#include "lumiste/HxSkTextStyle.h"

#include <map>

namespace {

std::map<int, QStringList>& sharedLists()
{
  static std::map<int, QStringList> lists;
  return lists;
}

template <class Id>
void appendNames(QStringList& list, const std::vector<Id>& ids)
{
  for (const Id& id : ids)
    list << toQString(id.openObject()->getName());
}

QStringList readList(const HxSkDatabaseId& database, HxSkUIDynamicComboBox::Type type)
{
  using T = HxSkUIDynamicComboBox;
  HxSkSmartPtr<HxSkDatabase> db = database.openObject();
  QStringList list{QString()};
  switch (type) {
  case T::Materials:
    list << "ByBlock" << "ByLayer";
    appendNames(list, db->getMaterials());
    break;
  case T::Linetypes:
    list << "ByBlock" << "ByLayer" << "Solid" << "DashDot" << "Dashed" << "Dotted" << "Dash2Dot"
         << "Dash3Dot" << "LongDash" << "LongDashShortDash" << "LongDash2ShortDash";
    appendNames(list, db->getLinetypes());
    break;
  case T::TextStyles: appendNames(list, db->getTextStyles()); break;
  case T::Layers: appendNames(list, db->getLayers()); break;
  case T::None: break;
  }
  return list;
}

} // namespace

HxSkUIDynamicComboBox::HxSkUIDynamicComboBox(const HxSkDatabaseId& database, Type type, QWidget* parent)
  : QComboBox(parent), m_database(database), m_type(type)
{
}

void HxSkUIDynamicComboBox::reset()
{
  sharedLists().clear();
}

const QStringList& HxSkUIDynamicComboBox::entries(const HxSkDatabaseId& database, Type type)
{
  auto it = sharedLists().find(type);
  // The list is stored only once readList has returned, so a read that throws leaves no entry
  // behind and is tried again next time.
  if (it == sharedLists().end())
    it = sharedLists().emplace(type, readList(database, type)).first;
  return it->second;
}

void HxSkUIDynamicComboBox::showPopup()
{
  if (m_type != None && !m_filled && !m_database.isNull()) {
    // The list comes from the SDK, whose errors must not leave this event handler.
    const bool read = ErrorText::guard(this, [this] {
      const QString current = currentText();
      const QStringList list = entries(m_database, m_type);
      // Clearing and refilling change the current index, which listeners should not see. The
      // former text is then chosen again, or row 0, the empty entry, when the list lacks it.
      const QSignalBlocker block(this);
      clear();
      addItems(list);
      setCurrentIndex(std::max(0, findText(current)));
    });
    // A failed read opens no popup and leaves m_filled false, so the next drop-down tries again.
    if (!read)
      return;
    m_filled = true;
  }
  QComboBox::showPopup();
}
