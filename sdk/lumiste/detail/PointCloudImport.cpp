/*
 * Imports point clouds from PTS and XYZ text files into the database. Both importers settle their
 * parameters, read the whole file, parse it and pass the result to addCloud, which stores the
 * entity and the warnings.
 */
#include "lumiste/detail/Importers.h"

#include "lumiste/detail/HxSkText.h"
#include "lumiste/detail/Reporting.h"
#include "lumiste/import/PointCloudText.h"
#include "lumiste/params/HxSkPointCloudImportParams.h"
#include "lumiste/store/FileBytes.h"

namespace lumiste {
namespace {

// A null pointer or parameters of another type give `defaults`. The result is a reference, so the
// caller's `defaults` must outlive its use.
const HxSkPointCloudImportParams& pointCloudParams(HxSkBaseImportParams* params, HxSkPointCloudImportParams& defaults)
{
  const auto* p = dynamic_cast<HxSkPointCloudImportParams*>(params);
  return p ? *p : defaults;
}

std::string narrowSeparator(const HxString& separator)
{
  std::string out;
  for (wchar_t c : toWide(separator))
  {
    if (c > 0x7F)
      throw Failure(eHxSkInvalidInput, "XYZ: the separator must be ASCII text");
    out += static_cast<char>(c);
  }
  return out;
}

HxSkResult addCloud(DatabaseData& db, const std::wstring& path, PointCloudText&& text,
                    const HxSkPointCloudImportParams& params, const char* format)
{
  const std::uint8_t size = params.getPointSize();
  // Point sizes outside 1 to 3 fall back to 1, so 0 and 7 both become 1.
  text.cloud.shape.edit().pointSize = size >= 1 && size <= 3 ? size : 1;
  // The warnings are taken while the text is still whole, since the next step moves its cloud
  // away.
  db.importWarnings = widen(text.warnings(format));
  addImportEntity(db, path, std::move(text.cloud), params.getDefaultColor());
  return db.importWarnings.empty() ? eHxSkOk : eHxSkImportedWithWarnings;
}

} // namespace

HxSkResult importPts(DatabaseData& db, const std::wstring& path, HxSkBaseImportParams* params)
{
  HxSkPointCloudImportParams defaults;
  return addCloud(db, path, readPts(readFileBytes(path)), pointCloudParams(params, defaults), "PTS");
}

HxSkResult importXyz(DatabaseData& db, const std::wstring& path, HxSkBaseImportParams* params)
{
  HxSkPointCloudImportParams defaults;
  const HxSkPointCloudImportParams& p = pointCloudParams(params, defaults);
  XyzOptions options;
  // The separator is checked before the file is read, so a non-ASCII one fails without touching
  // the database.
  options.separator = narrowSeparator(p.getSeparator());
  options.skipLines = p.getSkipLinesCount();
  p.getXYZIndexes(options.xyz[0], options.xyz[1], options.xyz[2]);
  p.getRGBIndexes(options.rgb[0], options.rgb[1], options.rgb[2]);
  return addCloud(db, path, readXyz(readFileBytes(path), options), p, "XYZ");
}

} // namespace lumiste
