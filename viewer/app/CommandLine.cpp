/*
 * Reads arguments with a QCommandLineParser that lives for one call; asksForText() and parse()
 * both declare their options through setUp(), so they recognise the same help and version
 * switches.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

struct ParserOptions
{
  QCommandLineOption help;
  QCommandLineOption version;

  // The help option also brings "--help-all", which asks for help as well.
  bool asksForHelp(const QCommandLineParser& parser) const
  {
    return parser.isSet(help) || parser.isSet(QStringLiteral("help-all"));
  }
};

ParserOptions setUp(QCommandLineParser& parser)
{
  parser.setApplicationDescription(QStringLiteral("HFN Viewer, a viewer for 2D and 3D design data"));
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("Files to open."),
                               QStringLiteral("[file...]"));
  return {help, version};
}

} // namespace

QString CommandLine::versionText()
{
  // Gives "22.8.0".
  return QStringLiteral("%1.%2.%3").arg(22).arg(8).arg(0);
}

bool CommandLine::asksForText(const QStringList& arguments)
{
  QCommandLineParser parser;
  const ParserOptions options = setUp(parser);
  // The result is ignored: Qt's own options, such as -platform, are unknown here and make it
  // false, yet help and version are still found.
  parser.parse(arguments);
  return options.asksForHelp(parser) || parser.isSet(options.version);
}

void CommandLine::parse(const QStringList& arguments)
{
  QCommandLineParser parser;
  const ParserOptions options = setUp(parser);
  // parse() rather than process(): the caller decides how to print and exit.
  if (!parser.parse(arguments)) {
    // A parse error wins over help: "--help --bogus" ends here with the error text, and no files
    // are stored.
    m_action = Action::Fail;
    m_text = parser.errorText();
    return;
  }
  // Help is tested first, so "--version --help" shows the help.
  if (options.asksForHelp(parser)) {
    m_action = Action::ShowHelp;
    m_text = parser.helpText();
  } else if (parser.isSet(options.version)) {
    m_action = Action::ShowVersion;
    m_text = QStringLiteral("HFN Viewer ") + versionText();
  } else {
    m_action = Action::Run;
    m_files = parser.positionalArguments();
  }
}
