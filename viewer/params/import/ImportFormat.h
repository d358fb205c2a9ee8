#pragma once

#include <QString>

#include <vector>

// How the main window treats a file by its extension: which import dialog group it
// belongs to, under which suffix the option sets are reloaded before the load, and
// where the format's "Don't show this dialog again" mark is kept.
struct ImportFormat
{
  enum class Family
  {
    Unknown,
    Lsf,
    Stl,
    Obj,
    Rcs,
    PointCloud,
    Dwg,
    Dgn,
    Prc,
    Bim,
    Nw,
    Ifc,
    Dwf,
    Mcad
  };

  Family family = Family::Unknown;
  QString extension;    // upper case, without the dot
  QString group;        // dialog group ("STL", "DRW", "PTS", ...)
  QString optionSuffix; // suffix for the general and performance sets; empty: no reload
  QString dontShowKey;  // settings key of the mark; empty: no dialog
  int dontShowBit = -1; // bit of the flag word, -1 when the key is a bool
  unsigned flagDefault = 0;

  static ImportFormat forFile(const QString& path);
  // One format for each import dialog group that keeps a "Don't show this dialog again" mark.
  static std::vector<ImportFormat> withDialogs();

  bool isLsf() const { return family == Family::Lsf; }
  bool isKnown() const { return family != Family::Unknown; }
  // Whether this build reads files of the format: false for the closed formats that only
  // their makers' libraries read (DWG, DGN, DWF, NWD, RVT, PRC, JT, Parasolid, native CAD).
  bool opensHere() const;
  // The sentence that says so, naming the format ("Opening DWG files is not supported by
  // this build.").
  QString notSupportedText() const;
  // Formats whose parameter objects get the document area as device rectangle.
  bool takesDeviceRect() const;
  // Whether the stored mark says to skip the format's dialog.
  bool dontShowDialog() const;

  // The filter list of the open dialog: only formats that open.
  static QString openDialogFilter();
};
