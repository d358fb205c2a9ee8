#include "app/SourceFileCheck.h"

#include "app/FileLoadTaskImpl.h"
#include "lumiste/HxSkResult.h"
#include "params/import/ImportFormat.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace SourceFileCheck {
namespace {

// A STEP physical file opens with its keyword; a byte-order mark, a comment or blank lines
// may come first.
bool startsAsStepFile(QFile& file)
{
  QByteArray head = file.read(4096);
  if (head.startsWith("\xEF\xBB\xBF"))
    head.remove(0, 3);
  for (;;) {
    head = head.trimmed();
    if (!head.startsWith("/*"))
      break;
    const int end = head.indexOf("*/");
    if (end < 0)
      return false;
    head = head.mid(end + 2);
  }
  return head.startsWith("ISO-10303-21");
}

constexpr qint64 kTail = 4096;

// A whole STEP physical file ends with its closing keyword; blanks and comments may follow.
// Without it the file was cut short (a copy or a save that did not finish).
bool endsAsStepFile(const QByteArray& tail)
{
  QByteArray end = tail.trimmed();
  while (end.endsWith("*/")) {
    const int start = end.lastIndexOf("/*");
    if (start < 0)
      break;
    end = end.left(start).trimmed();
  }
  return end.endsWith("END-ISO-10303-21;");
}

// The record a file cut short ends inside, as its number and line ("#12: line 40"), found
// in its tail, which starts at `tailStart`; empty when the tail starts none.
QString recordCutAt(QFile& file, const QByteArray& tail, qint64 tailStart)
{
  // The last record started in the tail, its "=" perhaps cut off with the rest of it.
  const QRegularExpression recordStart(QStringLiteral("(?:^|;|\\*/)\\s*#(\\d+)"));
  QRegularExpressionMatch last;
  for (auto it = recordStart.globalMatch(QString::fromLatin1(tail)); it.hasNext();)
    last = it.next();
  if (!last.hasMatch() || !file.seek(0))
    return QString();
  // The lines are counted only in a file found cut, so that a whole one costs no full read.
  const qint64 at = tailStart + last.capturedStart(1);
  qint64 lines = 1;
  for (qint64 read = 0; read < at;) {
    const QByteArray chunk = file.read(std::min<qint64>(1 << 20, at - read));
    if (chunk.isEmpty())
      break;
    lines += chunk.count('\n');
    read += chunk.size();
  }
  return QStringLiteral("#%1: line %2").arg(last.captured(1)).arg(lines);
}

QString cutShortText(QFile& file, const QByteArray& tail, qint64 tailStart)
{
  const QString record = recordCutAt(file, tail, tailStart);
  const QString where =
      record.isEmpty() ? QStringLiteral("it ends") : QStringLiteral("it ends inside record ") + record;
  return QStringLiteral("cut short: %1 before END-ISO-10303-21;, so it was not saved or copied whole").arg(where);
}

} // namespace

QString problemWith(const QString& path, const ImportFormat& format)
{
  // Every format is read from a plain file: a folder named as one (x.ifc, x.step) is said to
  // be a folder, whatever its name.
  const QFileInfo info(path);
  if (!info.exists())
    return FileLoadTaskImpl::failureText(eHxSkCantOpenFile, path, QStringLiteral("the file does not exist"));
  if (info.isDir())
    return FileLoadTaskImpl::failureText(eHxSkCantOpenFile, path,
                                         QStringLiteral("it is a folder, not a file; open a file inside it"));
  QFile file(path);
  // Only a plain file is read: a pipe or a device is refused as one that cannot be read.
  if (!info.isFile() || !file.open(QIODevice::ReadOnly))
    return FileLoadTaskImpl::failureText(eHxSkCantOpenFile, path, QStringLiteral("the file cannot be read"));
  if (format.family != ImportFormat::Family::Ifc)
    return QString();
  // An empty file (or one of blanks only) is said to be so, not to be some other format.
  if (file.peek(4096).trimmed().isEmpty() && file.size() <= 4096)
    return FileLoadTaskImpl::failureText(eHxSkDamagedFile, path, QStringLiteral("the file is empty"));
  if (!startsAsStepFile(file))
    return FileLoadTaskImpl::failureText(eHxSkDamagedFile, path,
                                         QStringLiteral("it is not an IFC file (no ISO-10303-21 at its start)"));
  return QString();
}

QString warningFor(const QString& path, const ImportFormat& format)
{
  if (format.family != ImportFormat::Family::Ifc)
    return QString();
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
    return QString();
  const qint64 tailStart = std::max<qint64>(0, file.size() - kTail);
  const QByteArray tail = file.seek(tailStart) ? file.read(kTail) : QByteArray();
  if (endsAsStepFile(tail))
    return QString();
  return QStringLiteral("The file \"%1\" is %2. What is read before the cut is imported.")
      .arg(path, cutShortText(file, tail, tailStart));
}

} // namespace SourceFileCheck
