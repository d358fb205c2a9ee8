/*
 * Maps a file's extension to its family, its dialog group and the settings key that tells whether
 * its import dialog is skipped. forFile looks the extension up in one table and fills in an
 * ImportFormat, on which the other queries then work. withDialogs sends the table's extensions
 * through the same lookup to list one format per dialog group. What this build can read is a
 * separate list, so a known format may still be refused with notSupportedText.
 */
#include "params/import/ImportFormat.h"

#include <algorithm>

#include "common/ViewerSettings.h"

#include <QFileInfo>
#include <QStringList>

namespace {

using Family = ImportFormat::Family;

struct FamilyInfo
{
  Family family;
  const char* extensions; // space separated
  const char* suffix;
  const char* flagGroup; // below "settings/import_params/"
  int bit;               // -1: a bool "dontshow" key
  // The word assumed when nothing is stored. For STL it is 3, which leaves bit 3 clear, so the
  // dialog is shown.
  unsigned flagDefault;
};

// Extensions must be in upper case, as forFile compares them with an upper-cased suffix, and the
// first matching row wins. The order of the rows is also the order of withDialogs. An empty
// flagGroup means that the family has no stored choice.
const FamilyInfo kFamilies[] = {
    {Family::Lsf, "LSF", "", "", 0, 0},
    {Family::Stl, "STL", "Stl", "stl", 3, 3},
    {Family::Obj, "OBJ", "Obj", "obj", 0, 0},
    {Family::Rcs, "RCS RCP", "", "rcs", 0, 0},
    {Family::PointCloud, "PTS XYZ", "", "upc", 0, 0},
    {Family::Dwg, "DWG DXF DRW KSF", "Dwg", "dwg", 2, 0},
    {Family::Dgn, "DGN", "Dgn", "dgn", 2, 0},
    {Family::Prc, "PRC U3D", "Prc", "prc", 2, 0},
    {Family::Bim, "RVT RFA", "Bim", "bim", 2, 0},
    {Family::Nw, "NWD NWC NWF", "Nw", "nw", -1, 0},
    {Family::Ifc, "IFC", "IFC", "ifc", -1, 0},
    {Family::Dwf, "DWF DWFX", "Dwf", "dwf", 2, 0},
    {Family::Mcad,
     "STEP STP IGES IGS X_T X_B XMT_TXT JT IPT IAM SLDPRT SLDASM PAR ASM PSM PRT CATPART "
     "CATPRODUCT 3DM SAT SAB",
     "", "dtk", 2, 0},
};

// The dialog group: one per family, except where the extension itself names it.
QString groupFor(Family family, const QString& ext)
{
  // DWG and DXF thus share the group DRW, while STEP and STP, though of one family, form two
  // groups.
  switch (family) {
  case Family::Dwg: return QStringLiteral("DRW");
  case Family::Bim: return QStringLiteral("BIM");
  case Family::Nw: return QStringLiteral("NW");
  default: return ext;
  }
}

// Extensions of the known families that this build reads: the built-in importers, the IFC,
// STEP/IGES and DXF import modules, and revision storages.
const char* const kReadable[] = {"LSF", "STL", "OBJ", "PTS", "XYZ", "IFC", "DXF", "KSF", "STEP", "STP", "IGES", "IGS"};

// Formats users know by their system's name rather than by the extension.
struct FormatName
{
  const char* extensions; // space separated
  const char* name;
};

// These names are used only in the refusal text; they play no part in recognising a file.
const FormatName kFormatNames[] = {
    {"X_T X_B XMT_TXT", "Parasolid"},
    {"SLDPRT SLDASM", "SolidWorks"},
    {"IPT IAM", "Inventor"},
    {"CATPART CATPRODUCT", "CATIA"},
    {"PAR PSM", "Solid Edge"},
    {"3DM", "Rhino"},
    {"SAT SAB", "ACIS"},
    {"RCS RCP", "ReCap"},
    {"RVT RFA", "Revit"},
    {"U3D", "U3D"},
};

} // namespace

bool ImportFormat::opensHere() const
{
  if (!isKnown())
    return true; // the SDK answers for files of no known type
  // The comparison is case-sensitive and relies on forFile having upper-cased the extension.
  for (const char* readable : kReadable)
    if (extension == QLatin1String(readable))
      return true;
  return false;
}

QString ImportFormat::notSupportedText() const
{
  QString name = extension;
  // Splitting first makes whole extensions match, not parts of them. SLDPRT is reported as
  // SolidWorks, while DGN has no row and keeps its extension.
  for (const FormatName& f : kFormatNames)
    if (QString::fromLatin1(f.extensions).split(QLatin1Char(' ')).contains(extension))
      name = QString::fromLatin1(f.name);
  return QStringLiteral("Opening %1 files is not supported by this build.").arg(name);
}

ImportFormat ImportFormat::forFile(const QString& path)
{
  ImportFormat format;
  // Takes what follows the last dot, so "part.v2.stp" gives STP. A name without a dot gives an
  // empty extension, which matches no row and leaves the format unknown.
  format.extension = QFileInfo(path).suffix().toUpper();
  for (const FamilyInfo& info : kFamilies) {
    const QStringList extensions = QString::fromLatin1(info.extensions).split(QLatin1Char(' '));
    if (!extensions.contains(format.extension))
      continue;
    format.family = info.family;
    format.group = groupFor(info.family, format.extension);
    format.optionSuffix = QString::fromLatin1(info.suffix);
    format.dontShowBit = info.bit;
    format.flagDefault = info.flagDefault;
    // STL gets "settings/import_params/stl/flag", whereas NWD, with bit -1, gets
    // "settings/import_params/nw/dontshow".
    if (*info.flagGroup) {
      const QString group = QStringLiteral("settings/import_params/") + info.flagGroup;
      format.dontShowKey = group + (info.bit < 0 ? "/dontshow" : "/flag");
    }
    // A revision storage opens without an import dialog.
    if (format.extension == QLatin1String("KSF"))
      format.dontShowKey.clear();
    break;
  }
  return format;
}

std::vector<ImportFormat> ImportFormat::withDialogs()
{
  std::vector<ImportFormat> formats;
  for (const FamilyInfo& info : kFamilies)
    for (const QString& extension : QString::fromLatin1(info.extensions).split(QLatin1Char(' '))) {
      // An invented file name takes the extension through forFile, so the list cannot disagree
      // with what a real file would get.
      const ImportFormat format = forFile(QStringLiteral("a.") + extension);
      // The first extension of a group stands for it: DWG is listed, and DXF and DRW are then
      // passed over as the same group. PTS and XYZ are both listed.
      const bool known =
          std::any_of(formats.begin(), formats.end(), [&](const ImportFormat& f) { return f.group == format.group; });
      if (!format.dontShowKey.isEmpty() && !known)
        formats.push_back(format);
    }
  return formats;
}

bool ImportFormat::takesDeviceRect() const
{
  switch (family) {
  case Family::Dwg:
  case Family::Dgn:
  case Family::Prc:
  case Family::Bim:
  case Family::Nw:
  case Family::Dwf:
  case Family::Mcad: return true;
  default: return false;
  }
}

bool ImportFormat::dontShowDialog() const
{
  // Without a key there is no dialog to show, so LSF, KSF and unknown types answer true.
  if (dontShowKey.isEmpty())
    return true;
  const QVariant stored = ViewerSettings().value(dontShowKey);
  // A missing bool key counts as false, so the dialog appears until the user turns it off.
  if (dontShowBit < 0)
    return stored.isValid() && stored.toBool();
  // For DWG, whose bit is 2, a stored 12 (binary 1100) skips the dialog and a stored 8 (binary
  // 1000) shows it.
  const unsigned word = stored.isValid() ? stored.toUInt() : flagDefault;
  return (word >> dontShowBit) & 1u;
}

QString ImportFormat::openDialogFilter()
{
  // The first entry repeats the extensions of kReadable in lower case. A type added there must be
  // added here as well, or the open dialog will list it only under all files.
  return QStringLiteral(
      "All supported files (*.lsf *.stl *.obj *.pts *.xyz *.ifc *.dxf *.ksf *.step *.stp *.iges *.igs);;"
      "Lumiste stream files (*.lsf);;STL meshes (*.stl);;OBJ meshes (*.obj);;"
      "Point clouds (*.pts *.xyz);;IFC models (*.ifc);;Drawings (*.dxf);;"
      "STEP and IGES models (*.step *.stp *.iges *.igs);;Revision storages (*.ksf);;All files (*)");
}
