#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class HxSkUIBaseView;
class QStatusBar;

// What a view's tool waits for, in the status bar: shown while its view is the current one,
// gone when the tool has it, when Escape ends the tool, when another view becomes current and
// when its view goes. Beneath it, the prompt of a running window command (collide), shown
// whenever no tool of the view says more. A status tip covers either only while it shows.
class StatusPrompt : public QObject
{
  Q_OBJECT
public:
  StatusPrompt(QStatusBar* bar, QObject* parent);

  // Follows the view's prompts; current answers which view the window shows.
  void watch(HxSkUIBaseView* view, std::function<HxSkUIBaseView*()> current);
  // The window shows another view: a prompt of the one before goes, the new one's shows.
  void currentViewChanged(HxSkUIBaseView* current);
  // The running command's prompt; empty when it ends.
  void setCommandPrompt(const QString& text);
  // What the bar shows when nothing else covers it: the view's prompt, else the command's.
  QString current() const { return m_text.isEmpty() ? m_command : m_text; }
  // Puts the prompt back after a status tip went; whether there was one.
  bool restore();

private:
  void show(HxSkUIBaseView* view, const QString& text);
  void clear();

  QStatusBar* m_bar;
  // The view as an object: a view in its destruction is no longer an HxSkUIBaseView.
  QPointer<QObject> m_owner;
  QString m_text;
  QString m_command;
};
