#include "app/SourceFileCheck.h"

#include "app/FileLoadTaskImpl.h"
#include "lumiste/HxSkResult.h"
#include "params/import/ImportFormat.h"

#include <QFile>
#include <QFileInfo>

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

// A whole STEP physical file ends with its closing keyword; blanks and comments may follow.
// Without it the file was cut short (a copy or a save that did not finish).
bool endsAsStepFile(QFile& file)
{
  constexpr qint64 kTail = 4096;
  if (!file.seek(std::max<qint64>(0, file.size() - kTail)))
    return false;
  QByteArray tail = file.read(kTail).trimmed();
  while (tail.endsWith("*/")) {
    const int start = tail.lastIndexOf("/*");
    if (start < 0)
      break;
    tail = tail.left(start).trimmed();
  }
  return tail.endsWith("END-ISO-10303-21;");
}

} // namespace

QString problemWith(const QString& path, const ImportFormat& format)
{
  if (format.family != ImportFormat::Family::Ifc)
    return QString();
  const QFileInfo info(path);
  if (!info.exists())
    return FileLoadTaskImpl::failureText(eHxSkCantOpenFile, path, QStringLiteral("the file does not exist"));
  QFile file(path);
  // Only a plain file is read: a folder or a pipe is refused as one that cannot be read.
  if (!info.isFile() || !file.open(QIODevice::ReadOnly))
    return FileLoadTaskImpl::failureText(eHxSkCantOpenFile, path, QStringLiteral("the file cannot be read"));
  // An empty file (or one of blanks only) is said to be so, not to be some other format.
  if (file.peek(4096).trimmed().isEmpty() && file.size() <= 4096)
    return FileLoadTaskImpl::failureText(eHxSkDamagedFile, path, QStringLiteral("the file is empty"));
  if (!startsAsStepFile(file))
    return FileLoadTaskImpl::failureText(eHxSkDamagedFile, path,
                                         QStringLiteral("it is not an IFC file (no ISO-10303-21 at its start)"));
  if (!endsAsStepFile(file))
    return FileLoadTaskImpl::failureText(
        eHxSkDamagedFile, path,
        QStringLiteral(
            "the file is cut short: it ends without END-ISO-10303-21;, so it was not saved or copied whole"));
  return QString();
}

} // namespace SourceFileCheck
