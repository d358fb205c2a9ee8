#include "common/ErrorText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <exception>
#include <utility>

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
  return outcome.unexpected ? QStringLiteral("Unexpected error") : QStringLiteral("Error: ") + outcome.text;
}

bool guard(QWidget* parent, const std::function<void()>& body)
{
  const Outcome outcome = runCatching(body);
  if (!outcome.ok)
    report(parent, message(outcome));
  return outcome.ok;
}

namespace {

// A key held down repeats: the Enter that accepted an import's dialog, held a moment longer,
// closed the import's error or warning as it came, before it could be read, and left an empty
// window. A report answers only keys pressed while it shows: a repeat is flagged as one, or,
// where the window system cannot flag it, comes as a release and a press of the key at the
// same moment.
class FreshKeysOnly : public QObject
{
public:
  explicit FreshKeysOnly(const QWidget& box) : m_box(box) {}

  bool eventFilter(QObject* watched, QEvent* event) override
  {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::KeyRelease)
      return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != &m_box && !m_box.isAncestorOf(widget)))
      return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::KeyRelease) {
      m_released = {key->key(), key->timestamp()};
      return false;
    }
    return key->isAutoRepeat() || (m_released.first == key->key() && m_released.second == key->timestamp());
  }

private:
  const QWidget& m_box;
  std::pair<int, ulong> m_released{0, 0}; // the key last released over the box, and when
};

} // namespace

void report(QWidget* parent, const QString& text)
{
  QMessageBox box(QMessageBox::Warning, QStringLiteral("HFN Viewer"), text, QMessageBox::Ok, parent);
  FreshKeysOnly freshKeys(box);
  QApplication::instance()->installEventFilter(&freshKeys);
  box.exec();
  QApplication::instance()->removeEventFilter(&freshKeys);
}

} // namespace ErrorText
