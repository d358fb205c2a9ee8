#pragma once

#include <QString>
#include <functional>

class QWidget;

// Turns whatever the SDK or the program throws into the texts the viewer shows.
// An exception must never leave a Qt slot or event handler, so every slot that
// calls into the SDK runs its body through guard().
namespace ErrorText {

struct Outcome
{
  bool ok = true;
  bool unexpected = false;
  QString text;
};

// Runs body and catches everything it throws.
Outcome runCatching(const std::function<void()>& body);

// The message for a failed outcome: "Error: " + text, or "Unexpected error".
QString message(const Outcome& outcome);

// Runs body; on failure reports the message in a warning box over parent.
// Returns whether body completed.
bool guard(QWidget* parent, const std::function<void()>& body);

// Shows a warning box with the message; the one place the viewer reports errors.
void report(QWidget* parent, const QString& message);

} // namespace ErrorText
