#include "app/StatusPrompt.h"

#include "view/HxSkUIBaseView.h"

#include <QStatusBar>

StatusPrompt::StatusPrompt(QStatusBar* bar, QObject* parent) : QObject(parent), m_bar(bar)
{}

void StatusPrompt::watch(HxSkUIBaseView* view, std::function<HxSkUIBaseView*()> current)
{
  connect(view, &HxSkUIBaseView::hintSg, this, [this, view, current](const QString& hint) {
    if (hint.isEmpty()) {
      if (view == m_owner)
        clear();
    } else if (view == current()) {
      show(view, hint);
    }
  });
  // A tool that Escape only took a step back (a plane let go) prompts again: that stays.
  connect(view, &HxSkUIBaseView::escPressedSg, this, [this, view] {
    if (view == m_owner && view->hint().isEmpty())
      clear();
  });
  connect(view, &QObject::destroyed, this, [this](QObject* gone) {
    // The pointer has already let go of a view in its destruction.
    if (!m_owner || gone == m_owner)
      clear();
  });
}

void StatusPrompt::currentViewChanged(HxSkUIBaseView* current)
{
  if (current && current == m_owner.data())
    return;
  if (!current && !m_owner)
    return;
  clear();
  // A tool still waiting in the view shown again says so again.
  if (current && !current->hint().isEmpty())
    show(current, current->hint());
}

void StatusPrompt::show(HxSkUIBaseView* view, const QString& text)
{
  m_owner = view;
  m_text = text;
  m_bar->showMessage(text);
}

void StatusPrompt::clear()
{
  // Only the prompt goes: a message shown since stays.
  const bool shown = !m_text.isEmpty() && m_bar->currentMessage() == m_text;
  m_owner = nullptr;
  m_text.clear();
  if (shown) {
    if (m_command.isEmpty())
      m_bar->clearMessage();
    else
      m_bar->showMessage(m_command);
  }
}

void StatusPrompt::setCommandPrompt(const QString& text)
{
  const bool shown = !m_command.isEmpty() && m_bar->currentMessage() == m_command;
  m_command = text;
  if (!m_text.isEmpty())
    return;
  if (!text.isEmpty())
    m_bar->showMessage(text);
  else if (shown)
    m_bar->clearMessage();
}

bool StatusPrompt::restore()
{
  const QString prompt = current();
  if (prompt.isEmpty())
    return false;
  m_bar->showMessage(prompt);
  return true;
}
