#include "lumiste/HxSkFactory.h"

#include "lumiste/HxSkModelDevice.h"
#include "lumiste/detail/AnswerWait.h"
#include "lumiste/detail/Factory.h"
#include "lumiste/detail/HxSkText.h"
#include "lumiste/detail/Importers.h"
#include "lumiste/detail/Reporting.h"
#include "lumiste/store/FileBytes.h"
#include "lumiste/store/LsfReader.h"

#include "kit/HxError.h"
#include "kit/HxProcessHeap.h"

#include <algorithm>
#include <chrono>
#include <cwctype>
#include <filesystem>

using namespace lumiste;

namespace {

HxSkDatabaseId idOf(const std::shared_ptr<DatabaseData>& db)
{
  return HxSkDatabaseId(db, kHxSkDatabaseHandle);
}

std::wstring lowerExtension(const std::wstring& path)
{
  std::wstring ext = std::filesystem::path(path).extension().wstring();
  if (!ext.empty())
    ext.erase(0, 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
  return ext;
}

std::uint64_t fileSize(const std::wstring& path)
{
  std::error_code ec;
  const auto size = std::filesystem::file_size(std::filesystem::path(path), ec);
  return ec ? 0 : static_cast<std::uint64_t>(size);
}

std::int64_t msSince(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

// The stage times an importer may report besides the import itself.
struct StageTimes
{
  std::int64_t times[4] = {0, 0, 0, 0};

  static StageTimes of(const HxSkFilerTimeProfiling& t)
  {
    return {{t.getLoadingTime(), t.getComposingEntitiesTime(), t.getPXMCreationTime(), t.getTessellationTime()}};
  }
  // The sum of the stages set anew since `before`.
  std::int64_t reportedSince(const StageTimes& before) const
  {
    std::int64_t sum = 0;
    for (int i = 0; i < 4; ++i)
      if (times[i] != before.times[i] && times[i] > 0)
        sum += times[i];
    return sum;
  }
};

// Runs a load that makes a new database; registers it on success. Every failure becomes a
// result or an HxSkError, whatever the loader threw.
template <class Load>
HxSkDatabaseId load(const std::wstring& path, HxSkDatabase::FileKind kind, HxSkResult* pResult, Load&& run)
{
  const std::shared_ptr<Factory> factory = Factory::instance();
  if (!factory) {
    report(HxSkError(eHxSkNotInitialized), pResult);
    return HxSkDatabaseId();
  }
  try {
    auto db = std::make_shared<DatabaseData>();
    const HxSkResult result = run(db);
    db->filePath = path;
    db->fileKind = kind;
    db->initialSize = fileSize(path);
    reportOk(result, pResult);
    return idOf(factory->add(db));
  } catch (const Failure& f) {
    report(toHxSkError(f), pResult);
  } catch (const HxSkError& e) {
    report(e, pResult);
  } catch (const HxError& e) {
    // A kit error out of an import module: keep its text.
    report(HxSkError(eHxSkImportFailed, toHx(std::wstring(L"The importer failed: ") + toWide(e.description()))),
           pResult);
  } catch (const std::bad_alloc&) {
    report(HxSkError(eHxSkOutOfMemory), pResult);
  } catch (const std::exception& e) {
    // Anything else an import module lets out.
    report(HxSkError(eHxSkImportFailed, HxString(e.what())), pResult);
  }
  return HxSkDatabaseId();
}

// A folder cannot be imported, whatever its name says. (A missing file is the importer's
// to report: without its module the answer is the missing module.)
void checkNotAFolder(const std::wstring& path)
{
  std::error_code ec;
  if (std::filesystem::is_directory(std::filesystem::path(path), ec))
    throw Failure(eHxSkCantOpenFile, "a folder, not a file: " + pathText(path));
}

HxSkResult runImporter(const std::shared_ptr<DatabaseData>& db, const std::wstring& path, HxSkBaseImportParams* params,
                       HxSkFilerTimeProfiling* timing)
{
  checkNotAFolder(path);
  const std::wstring ext = lowerExtension(path);
  if (ImportFunction importer = builtInImporter(ext)) {
    const HxSkResult result = importer(*db, path, params);
    // The built-in importers read meshes and point clouds, which a user looks at shaded.
    HxSkDatabase database(db, HxSk::kForWrite);
    hxSkCreateModelDevice(database);
    return result;
  }
  const std::wstring module = importModuleName(ext);
  if (module.empty())
    throw Failure(eHxSkImportModuleMissed, "no import module for this file type");
  return importThroughModule(module, db, path, params, timing);
}

} // namespace

HxSkResult hxSkInitialize()
{
  Factory::initialize();
  return eHxSkOk;
}

void hxSkUninitialize()
{
  Factory::uninitialize();
}

HxSkFactoryId hxSkGetFactory()
{
  return HxSkFactoryId();
}

bool HxSkFactoryId::isNull() const
{
  return Factory::instance() == nullptr;
}

HxSkDatabaseId HxSkFactoryId::createDatabase(HxSkResult* pResult) const
{
  return load(std::wstring(), HxSkDatabase::kNewDatabase, pResult,
              [](const std::shared_ptr<DatabaseData>&) { return eHxSkOk; });
}

void HxSkFactoryId::removeDatabase(HxSkDatabaseId& database) const
{
  if (const std::shared_ptr<Factory> factory = Factory::instance())
    factory->remove(database.database());
  database = HxSkDatabaseId();
}

std::vector<HxSkDatabaseId> HxSkFactoryId::getDatabases() const
{
  std::vector<HxSkDatabaseId> ids;
  if (const std::shared_ptr<Factory> factory = Factory::instance())
    for (const auto& db : factory->databases())
      ids.push_back(idOf(db));
  return ids;
}

HxSkDatabaseId HxSkFactoryId::readFile(const HxString& path, HxSkFilerTimeProfiling* pTiming, HxSkResult* pResult,
                                       bool multithreaded, bool partial) const
{
  const std::wstring wide = toWide(path);
  const auto start = std::chrono::steady_clock::now();
  HxSkDatabaseId id = load(wide, HxSkDatabase::kSceneStream, pResult, [&](const std::shared_ptr<DatabaseData>& db) {
    db->store = LsfReader::readFile(wide, multithreaded);
    db->multithreadedOpen = multithreaded;
    db->partiallyOpened = partial;
    return eHxSkOk;
  });
  HxProcessHeap::returnFreedPages();
  if (pTiming && !id.isNull())
    pTiming->setLoadingTime(msSince(start));
  return id;
}

HxSkDatabaseId HxSkFactoryId::importFile(const HxString& path, HxSkBaseImportParams* pParams,
                                         HxSkFilerTimeProfiling* pTiming, HxSkResult* pResult) const
{
  const std::wstring wide = toWide(path);
  const auto start = std::chrono::steady_clock::now();
  const StageTimes before = pTiming ? StageTimes::of(*pTiming) : StageTimes{};
  HxSkDatabaseId id;
  std::int64_t answerWaitMs = 0;
  {
    // The importer's threads reuse the pages they free rather than give each back.
    const HxProcessHeap::FreedPagesKept kept;
    const AnswerWait answers(pParams);
    id = load(wide, HxSkDatabase::kImportedFile, pResult,
              [&](const std::shared_ptr<DatabaseData>& db) { return runImporter(db, wide, pParams, pTiming); });
    answerWaitMs = answers.waitedMs();
  }
  HxProcessHeap::returnFreedPages();
  // The import row is what the importer's own stages leave of the whole, so that the rows
  // add up to the time the import took; the user's time answering its questions is left out.
  if (pTiming && !id.isNull())
    pTiming->setImportTime(
        std::max<std::int64_t>(0, msSince(start) - answerWaitMs - StageTimes::of(*pTiming).reportedSince(before)));
  return id;
}
