#pragma once

#include <QString>

struct ImportFormat;

// What can be told about a file before its import dialog is shown: a file that is not
// there, cannot be read, or is plainly not of its format is refused at once, so that the
// user is not asked for settings of an import that cannot run.
namespace SourceFileCheck {

// The reason the file cannot be imported as its format, or an empty string when the
// import may go on (the importer still has the last word).
QString problemWith(const QString& path, const ImportFormat& format);

// What the user should know before choosing settings for a file that can still be imported in
// part (an IFC cut short before its end: the records before the cut are read), or an empty
// string.
QString warningFor(const QString& path, const ImportFormat& format);

} // namespace SourceFileCheck
