/*
 * Ties a button to up to four line edits, reads them as numbers and turns away bad input.
 * m_accepted runs parallel to m_fields: the constructor seeds it, and acceptNumbers either
 * restores a refused field from it or replaces it with the typed texts.
 */
#include "properties/HxSkQPushButton.h"

#include "properties/PropertyText.h"

#include <QLineEdit>

HxSkQPushButton::HxSkQPushButton(const QString& text, QLineEdit* first, QLineEdit* second, QLineEdit* third,
                                 QLineEdit* fourth, QWidget* parent)
  : QPushButton(text, parent), m_fields{first, second, third, fourth}
{
  for (std::size_t i = 0; i < m_fields.size(); ++i)
    if (m_fields[i])
      m_accepted[i] = m_fields[i]->text();
  setContentsMargins(0, 0, 0, 0);
  setIconSize(QSize(18, 18));
  setFocusPolicy(Qt::NoFocus);
}

bool HxSkQPushButton::acceptNumbers(bool integers, double minimum, double maximum)
{
  bool all = true;
  for (std::size_t i = 0; i < m_fields.size(); ++i) {
    QLineEdit* field = m_fields[i];
    if (!field)
      continue;
    const QString typed = field->text();
    // Converting the optional keeps an empty one empty, so both readers share the tests below; a
    // NaN fails both comparisons and is refused too.
    const std::optional<double> value = integers ? std::optional<double>(PropertyText::readInteger(typed))
                                                 : PropertyText::readDouble(typed);
    QString refusal;
    if (!value)
      refusal = integers ? tr("\"%1\" is not a whole number").arg(typed) : tr("\"%1\" is not a number").arg(typed);
    else if (!(*value >= minimum && *value <= maximum))
      refusal = tr("%1 is outside %2 to %3").arg(typed.trimmed()).arg(minimum).arg(maximum);
    // An accepted field gets an empty tip and a false flag, which clears an earlier refusal.
    field->setToolTip(refusal);
    field->setProperty("refused", !refusal.isEmpty());
    if (refusal.isEmpty())
      continue;
    all = false;
    field->setText(m_accepted[i]);
    field->setCursorPosition(0);
  }
  // One refusal holds back all the texts: with 5 and abc typed, the second field is restored while
  // the first still shows 5, not yet remembered.
  if (all)
    for (std::size_t i = 0; i < m_fields.size(); ++i)
      if (m_fields[i])
        m_accepted[i] = m_fields[i]->text();
  return all;
}

QString HxSkQPushButton::getText() const
{
  return m_fields[0] ? m_fields[0]->text() : QString();
}

HxSkDCRect HxSkQPushButton::getDcRect() const
{
  // HxSkDCRect takes X min, X max, Y max, Y min.
  return HxSkDCRect(integerAt(0), integerAt(1), integerAt(3), integerAt(2));
}

void HxSkQPushButton::setLockStatus()
{
  // m_locked starts out true, so the first call unlocks.
  m_locked = !m_locked;
  if (m_fields[0])
    m_fields[0]->setReadOnly(m_locked);
}

double HxSkQPushButton::numberAt(int field) const
{
  // The index is not checked; field must be 0 to 3.
  const QLineEdit* edit = m_fields[std::size_t(field)];
  return edit ? PropertyText::readDouble(edit->text()).value_or(0.0) : 0.0;
}

long long HxSkQPushButton::integerAt(int field) const
{
  const QLineEdit* edit = m_fields[std::size_t(field)];
  return edit ? PropertyText::readInteger(edit->text()).value_or(0) : 0;
}
