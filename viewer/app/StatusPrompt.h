#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class HxSkUIBaseView;
class QStatusBar;

// What a view's tool waits for, in the status bar: shown while its view is the current one,
// gone when the tool has it, when Escape ends the tool, when another view becomes current and
// when its view goes.
class StatusPrompt : public QObject
{
  Q_OBJECT
public:
  StatusPrompt(QStatusBar* bar, QObject* parent);

  // Follows the view's prompts; current answers which view the window shows.
  void watch(HxSkUIBaseView* view, std::function<HxSkUIBaseView*()> current);
  // The window shows another view: a prompt of the one before goes, the new one's shows.
  void currentViewChanged(HxSkUIBaseView* current);
  const QString& text() const { return m_text; }

private:
  void show(HxSkUIBaseView* view, const QString& text);
  void clear();

  QStatusBar* m_bar;
  QPointer<HxSkUIBaseView> m_owner;
  QString m_text;
};
