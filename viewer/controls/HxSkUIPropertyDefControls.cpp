/*
 * Builds the property rows for a lineweight, a transparency and an array of points, each control
 * placing its widgets in the row layout of its base class. Values appear as text in read-only
 * edits, except an entity's own lineweight, which can be typed over and is checked and written
 * back by a callback. The point row shows just the count and opens a modal table on demand, filled
 * from the control's own copy of the points.
 */
#include "controls/HxSkUIPropertyDefControls.h"

#include "lumiste/HxSkEntity.h"
#include "properties/PropertyText.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QLineEdit* shownText(QWidget* parent, const QString& text)
{
  // The parent owns the edit, so callers only place it in a layout.
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(QStringLiteral("TreeQLineEdit"));
  edit->setReadOnly(true);
  edit->setStyleSheet(QStringLiteral("background-color: white;"));
  return edit;
}

// Keeps six significant digits, for display only: 0.5 stays "0.5", 123456.789 becomes "123457" and
// 1234567 becomes "1.23457e+06".
QString number(double value)
{
  return QStringLiteral("%1").arg(value, 0, 'g', 6);
}

} // namespace

HxSkUIPropertyLineWeightControl::HxSkUIPropertyLineWeightControl(const HxSkEntityId& entity,
                                                                 HxSkUINonCOMPropertyControl* parent)
    : HxSkUINonCOMPropertyControl(L"Lineweight", QStringLiteral("HxSkLineWeightDef"), parent)
{
  const QString shown = QString::number(entity.openObject()->getLineWeight().getValue());
  // The callback runs after this constructor has returned, so it holds its own copy of the entity
  // id. It answers with an empty string when the value stands, or with the message that tells why
  // it doesn't.
  rowLayout()->addWidget(typedEdit(shown, [this, entity](const QString& typed) {
    const std::optional<std::int64_t> value = PropertyText::readInteger(typed);
    // The range is tested on the 64-bit number, before the cast to eight bits; cast first, 256
    // would wrap to 0 and pass as valid.
    if (!value || *value < 0 || *value > 255)
      return tr("A lineweight is a whole number from 0 to 255.");
    const HxSkLineWeightDef wanted{std::uint8_t(*value)};
    // Typing the value the entity already has counts as success and opens no write.
    const bool same = entity.openObject()->getLineWeight() == wanted;
    if (same || writeEntity(entity, [&](HxSkEntity& e) { e.setLineWeight(wanted); }))
      return QString();
    return tr("The lineweight was not written.");
  }));
}

HxSkUIPropertyLineWeightControl::HxSkUIPropertyLineWeightControl(const HxSkLineWeightDef& lineweight,
                                                                 HxSkUINonCOMPropertyControl* parent)
    : HxSkUINonCOMPropertyControl(L"Lineweight", QStringLiteral("HxSkLineWeightDef"), parent)
{
  rowLayout()->addWidget(shownText(this, QString::number(lineweight.getValue())));
}

HxSkUINonCOMPropertyHxCmTransparencyControl::HxSkUINonCOMPropertyHxCmTransparencyControl(
    const HxSkEntityId&, const HxSkTransparencyDef& transparency, const HxString& name, const QString& typeText,
    HxSkUINonCOMPropertyControl* parent)
    : HxSkUINonCOMPropertyControl(name, typeText, parent)
{
  rowLayout()->addWidget(shownText(this, number(transparency.getValue())));
}

HxSkUIPointsArrayControl::HxSkUIPointsArrayControl(const std::vector<HxGePoint3d>& points, const HxString& name,
                                                   HxSkUINonCOMPropertyControl* parent)
    : HxSkUINonCOMPropertyControl(name, QStringLiteral("HxGePoint3dArray"), parent), m_points(points)
{
  // The row shows the number of points, "0" for an empty array. The points themselves are copied
  // into m_points, because the table is built on a later click, when the caller's vector may be
  // gone.
  rowLayout()->addWidget(shownText(this, QString::number(points.size())));
  auto* show = new QPushButton(QStringLiteral("..."), this);
  show->setObjectName(QStringLiteral("ShowPointsButton"));
  show->setMaximumWidth(30);
  connect(show, &QPushButton::clicked, this, &HxSkUIPointsArrayControl::showPoints);
  rowLayout()->addWidget(show);
}

void HxSkUIPointsArrayControl::showPoints()
{
  // The dialog lives on the stack and owns the table, buttons and layout. exec() blocks until it
  // closes, and then all of them go together, so each click builds a new table.
  QDialog dialog(this);
  dialog.setWindowTitle(getPropertyName());
  auto* table = new QTableWidget(int(m_points.size()), 3, &dialog);
  table->setObjectName(QStringLiteral("PointsTable"));
  table->setHorizontalHeaderLabels({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  for (int row = 0; row < int(m_points.size()); ++row) {
    const HxGePoint3d& p = m_points[std::size_t(row)];
    // Listed in header order, so the column number picks X, Y or Z. The table takes ownership of
    // each cell item.
    const double coordinates[] = {p.x, p.y, p.z};
    for (int column = 0; column < 3; ++column)
      table->setItem(row, column, new QTableWidgetItem(number(coordinates[column])));
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(table);
  layout->addWidget(buttons);
  dialog.resize(360, 300);
  dialog.exec();
}
