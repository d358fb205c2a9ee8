#pragma once

#include "kit/HxString.h"

#include <QString>
#include <QWidget>
#include <vector>

struct PropertyInfo;

// An editor control of one property: the widget shown beside the property's name in a
// properties tree, with the controls of its child properties below it.
class HxSkUINonCOMPropertyControl : public QWidget
{
  Q_OBJECT

public:
  // The control for the property's value type, or null when none is made (no section, or
  // neither a value nor children). The parent control adopts the new one as a child.
  static HxSkUINonCOMPropertyControl* createControl(const PropertyInfo& property, bool readOnly,
                                                    HxSkUINonCOMPropertyControl* parent);

  HxSkUINonCOMPropertyControl(const HxString& name, const QString& typeText, HxSkUINonCOMPropertyControl* parent);
  ~HxSkUINonCOMPropertyControl() override;

  // The display name; an empty one gives the control no row of its own.
  virtual QString getPropertyName() const { return m_name; }
  // The display name of the value type, "undefined" when it has none.
  QString getPropertyType() const { return m_typeText.isEmpty() ? QStringLiteral("undefined") : m_typeText; }
  const std::vector<HxSkUINonCOMPropertyControl*>& getChildrenControls() const { return m_children; }

protected:
  // A layout holding the editors side by side, spacing 2.
  class QHBoxLayout* rowLayout();

private:
  QString m_name;
  QString m_typeText;
  std::vector<HxSkUINonCOMPropertyControl*> m_children;
};
