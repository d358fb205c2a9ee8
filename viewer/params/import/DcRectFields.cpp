/*
 * Builds four captioned line edits and carries a DcRect to and from them as plain text. The fields
 * hold the only copy of the values, so rect() parses whatever is shown at that moment.
 */
#include "params/import/DcRectFields.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

DcRectFields::DcRectFields(QWidget* parent) : QGroupBox(tr("DCRect"), parent)
{
  auto* grid = new QGridLayout(this);
  // Each caption and field pair takes two grid columns: column 1 puts the caption in grid column 2
  // and the field in 3.
  auto field = [this, grid](const QString& label, int row, int column) {
    auto* edit = new QLineEdit(this);
    edit->setFixedWidth(70);
    auto* caption = new QLabel(label, this);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, column * 2);
    grid->addWidget(edit, row, column * 2 + 1);
    return edit;
  };
  m_xmin = field(tr("X min:"), 0, 0);
  m_xmax = field(tr("X max:"), 0, 1);
  m_ymin = field(tr("Y min:"), 1, 0);
  m_ymax = field(tr("Y max:"), 1, 1);
  // The labels are terse: the tips say what the rectangle is for and in which unit.
  setToolTip(tr("The screen area, in pixels, that the import sets the file's views up for (the "
                "device rectangle); it starts as the size of the document area"));
  m_xmin->setToolTip(tr("Left edge of the device rectangle, in pixels"));
  m_xmax->setToolTip(tr("Right edge of the device rectangle, in pixels"));
  m_ymin->setToolTip(tr("Bottom edge of the device rectangle, in pixels"));
  m_ymax->setToolTip(tr("Top edge of the device rectangle, in pixels"));
}

void DcRectFields::setRect(const DcRect& r)
{
  m_xmin->setText(QString::number(r.m_xmin));
  m_xmax->setText(QString::number(r.m_xmax));
  m_ymax->setText(QString::number(r.m_ymax));
  m_ymin->setText(QString::number(r.m_ymin));
}

// The constructor takes Y max before Y min, unlike the order on screen. All four are integers, so
// the compiler would not notice a swap.
DcRect DcRectFields::rect() const
{
  return DcRect(m_xmin->text().toInt(), m_xmax->text().toInt(), m_ymax->text().toInt(), m_ymin->text().toInt());
}
