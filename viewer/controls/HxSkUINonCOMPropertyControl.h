#pragma once

#include "kit/HxString.h"
#include "lumiste/HxSkObjectIds.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class HxSkEntity;
class QLineEdit;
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

signals:
  // The control wrote what the user gave it into the entity it edits.
  void editedSg();

protected:
  // A layout holding the editors side by side, spacing 2.
  class QHBoxLayout* rowLayout();
  // Writes into the entity, opened for writing for as long as the write takes; a write that
  // fails is reported over the control. True when it went through, editedSg then following.
  bool writeEntity(const HxSkEntityId& entity, const std::function<void(HxSkEntity&)>& write);
  // An editable "TreeQLineEdit" holding the text. When editing ends, `take` is handed the
  // typed text and answers why it refuses it (empty when it took it): a refused text gives
  // way to the last one taken, and the reason becomes the edit's tip.
  QLineEdit* typedEdit(const QString& text, const std::function<QString(const QString&)>& take);

private:
  QString m_name;
  QString m_typeText;
  std::vector<HxSkUINonCOMPropertyControl*> m_children;
};
