#pragma once

#include <QCheckBox>

// The option pages read and set their boxes by check state: a partly checked box is off.
inline bool isChecked(const QCheckBox* box) { return box->checkState() == Qt::Checked; }

// A page may lack a box in some modes; setting it is then nothing.
inline void setChecked(QCheckBox* box, bool checked)
{
  if (box)
    box->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}
