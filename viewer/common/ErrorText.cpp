#include "common/ErrorText.h"

#include <QMessageBox>
#include <exception>

namespace ErrorText {

Outcome runCatching(const std::function<void()>& body)
{
  Outcome outcome;
  try {
    body();
    return outcome;
  } catch (const std::exception& e) {
    outcome.text = QString::fromUtf8(e.what());
  } catch (...) {
    outcome.unexpected = true;
  }
  outcome.ok = false;
  return outcome;
}

QString message(const Outcome& outcome)
{
  return outcome.unexpected ? QStringLiteral("Unexpected error")
                            : QStringLiteral("Error: ") + outcome.text;
}

bool guard(QWidget* parent, const std::function<void()>& body)
{
  const Outcome outcome = runCatching(body);
  if (!outcome.ok)
    report(parent, message(outcome));
  return outcome.ok;
}

void report(QWidget* parent, const QString& text)
{
  QMessageBox::warning(parent, QStringLiteral("HFN Viewer"), text);
}

} // namespace ErrorText
