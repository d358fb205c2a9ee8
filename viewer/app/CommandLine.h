#pragma once

#include <QString>
#include <QStringList>

// The viewer's command line: the standard help and version options and any number of
// positional "file" arguments, opened in turn after start-up.
class CommandLine
{
public:
  enum class Action { Run, ShowHelp, ShowVersion, Fail };

  // Parses the arguments (the program name first, as QCoreApplication gives them).
  void parse(const QStringList& arguments);

  Action action() const { return m_action; }
  const QStringList& files() const { return m_files; }
  // The text to print for help, version or a parse failure.
  const QString& text() const { return m_text; }

  static QString versionText();
  // Whether the arguments ask for help or the version, read before any application
  // object exists (so Qt's own options may still be among them).
  static bool asksForText(const QStringList& arguments);

private:
  Action m_action = Action::Run;
  QStringList m_files;
  QString m_text;
};
