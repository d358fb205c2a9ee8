/*
 * Turns IFC text into a model through a schema module loaded at run time, and writes a model back
 * to a file. Each way in sets up a reader, gives it the text and passes it to read(), which takes
 * the header, finds and loads the module, and then either scans the records or fills a model.
 * Observer and thread count are set on the reader before any data is read. Failures, including
 * exceptions thrown while the module is loaded or the data read, end up in the result's errors, so
 * a model may come with errors beside it.
 */
#include "ifchub/HxIfcModelFile.h"

#include <chrono>
#include <exception>

#include "ifchub/HxIfcSchemaMap.h"
#include "ifchub/HxIfcTextAround.h"
#include "kit/HxError.h"
#include "kit/HxRxDynamicLinker.h"
#include "sdai/HxDAIInstanceFactory.h"
#include "sdai/HxDAISchema.h"
#include "sdai/HxExpSchemaModule.h"
#include "sdai/HxSpfReader.h"
#include "sdai/HxSpfWriter.h"

namespace HxIfc {
namespace {
void fail(HxIfcOpenResult& result, const std::string& message)
{
  HxDAI::HxSpfDiagnostic diagnostic;
  diagnostic.message = message;
  result.errors.push_back(diagnostic);
}

std::string describe(const HxError& error)
{
  return HxAnsiString(error.description()).c_str();
}

// The module that serves the header's first schema identifier, or null.
const char* moduleForHeader(HxIfcOpenResult& result)
{
  // Only the first identifier decides; further ones are not tried.
  const auto& identifiers = result.header.schemaIdentifiers;
  const HxIfcSchemaChoice choice =
      identifiers.empty() ? HxIfcSchemaChoice() : chooseSchemaModule(identifiers.front().c_str());
  // No module is an error and ends the read. An inexact choice goes on and leaves a warning, which
  // is kept apart from the errors.
  if (!choice.module)
    fail(result, identifiers.empty() ? "The file names no schema in FILE_SCHEMA."
                                     : "No schema module reads files of the schema " + identifiers.front() + ".");
  else if (!choice.exact)
    result.schemaWarning = "The file's schema " + identifiers.front() + " is read as " + choice.schema +
                           ", the nearest schema a module reads; records of entities it lacks are skipped.";
  return choice.module;
}

HxSmartPtr<HxExpSchemaModule> loadSchemaModule(HxIfcOpenResult& result, const std::string& name)
{
  // Set before loading, so the result names the module even when it cannot be loaded.
  result.schemaModule = name;
  HxRxModulePtr module = hxrxDynamicLinker()->loadModule(HxString(name.c_str()), true);
  HxSmartPtr<HxExpSchemaModule> schemaModule;
  // A module that loads but yields no HxExpSchemaModule ends like one that is missing: a null
  // pointer and the error below.
  if (module)
    schemaModule = HxSmartPtr<HxExpSchemaModule>(
        static_cast<HxExpSchemaModule*>(module->queryX(HxExpSchemaModule::desc())), kHxRxObjAttach);
  if (!schemaModule)
    fail(result, "The schema module " + name + " could not be loaded.");
  return schemaModule;
}

// Reads header and data; the module is the forced one, or the header's. A scan
// hands the records to the observer alone and makes no model; with a label, only
// what that instance's attributes show is read.
HxIfcOpenResult read(HxDAI::HxSpfReader& reader, HxIfcOpenResult result, std::string moduleName = std::string(),
                     HxDAI::HxSpfRecordObserver* scanner = nullptr, std::optional<std::uint64_t> around = std::nullopt)
{
  if (!reader.readHeader()) {
    // Taken over here because this return does not reach the merge at the end.
    result.errors = reader.errors();
    fail(result, "The file has no readable HEADER section.");
    return result;
  }
  result.header = reader.header();
  try {
    // A module named by the caller bypasses the header's schema, so no schema warning arises then.
    if (moduleName.empty()) {
      const char* mapped = moduleForHeader(result);
      if (!mapped)
        return result;
      moduleName = mapped;
    }
    HxSmartPtr<HxExpSchemaModule> module = loadSchemaModule(result, moduleName);
    if (!module)
      return result;
    const HxSmartPtr<HxDAI::Schema> schema = module->getSchemaDef();
    const HxSmartPtr<HxDAI::InstanceFactory> factory = module->getInstanceFactory();
    if (!schema || !factory) {
      fail(result, "The schema module " + moduleName + " has no schema or no instance factory.");
      return result;
    }
    // A scan has needed the module, schema and factory too, although it uses none of them on the
    // records: a file whose schema no module serves fails here just as in an open.
    if (scanner) {
      reader.scanData(*scanner);
      result.times = reader.times();
    } else {
      // Held locally until the inverses are resolved, so an exception on the way leaves
      // result.model null rather than half filled.
      HxSmartPtr<HxDAI::Model> model = HxDAI::Model::create(schema);
      model->openReadWrite();
      if (around)
        reader.readDataAround(*model, *factory, *around);
      else
        reader.readData(*model, *factory);
      // Copied before the inverses are timed, since the copy replaces the whole struct and would
      // wipe that figure.
      result.times = reader.times();
      const auto start = std::chrono::steady_clock::now();
      model->setInverseCounterParts();
      result.times.inverses = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      result.model = model;
    }
    result.schema = schema;
  } catch (const HxError& error) {
    fail(result, describe(error));
  } catch (const std::exception& error) {
    fail(result, error.what());
  }
  // The reader's errors go in front of one caught above: two bad records followed by an exception
  // give three entries, the exception last.
  result.errors.insert(result.errors.begin(), reader.errors().begin(), reader.errors().end());
  return result;
}

// Opens the file for read; false, with the reason in result, when it cannot be read.
bool openFile(HxDAI::HxSpfReader& reader, const std::string& path, HxIfcOpenResult& result)
{
  if (reader.openFile(path))
    return true;
  result.errors = reader.errors();
  fail(result, "The file " + path + " cannot be read.");
  return false;
}

} // namespace

HxIfcOpenResult HxIfcModelFile::open(const std::string& path)
{
  return open(path, std::string());
}

HxIfcOpenResult HxIfcModelFile::open(const std::string& path, const std::string& schemaModule)
{
  return open(path, schemaModule, nullptr, 0);
}

HxIfcOpenResult HxIfcModelFile::openAround(const std::string& path, std::uint64_t label,
                                           const std::string& schemaModule)
{
  HxDAI::HxSpfReader reader;
  HxIfcOpenResult result;
  // A large file's few records around the label are read without holding all its text.
  std::string around;
  // If no extract can be made the whole file is opened instead; the label passed to read() still
  // limits what is kept.
  if (textAroundLabel(path, label, around))
    reader.openBuffer(std::move(around));
  else if (!openFile(reader, path, result))
    return result;
  return read(reader, std::move(result), schemaModule, nullptr, label);
}

HxIfcOpenResult HxIfcModelFile::open(const std::string& path, HxDAI::HxSpfRecordObserver& observer,
                                     unsigned threadCount)
{
  return open(path, std::string(), &observer, threadCount);
}

HxIfcOpenResult HxIfcModelFile::open(const std::string& path, const std::string& schemaModule,
                                     HxDAI::HxSpfRecordObserver* observer, unsigned threadCount)
{
  HxDAI::HxSpfReader reader;
  // The observer is set on the reader, not passed to read() as its scanner, so a model is still
  // made. It is null when the caller gave none.
  reader.setRecordObserver(observer);
  reader.setThreadCount(threadCount);
  HxIfcOpenResult result;
  if (!openFile(reader, path, result))
    return result;
  return read(reader, std::move(result), schemaModule);
}

HxIfcOpenResult HxIfcModelFile::scan(const std::string& path, HxDAI::HxSpfRecordObserver& observer,
                                     unsigned threadCount)
{
  HxDAI::HxSpfReader reader;
  reader.setThreadCount(threadCount);
  HxIfcOpenResult result;
  if (!openFile(reader, path, result))
    return result;
  // Passing the observer as the scanner is what selects the branch without a model.
  return read(reader, std::move(result), std::string(), &observer);
}

HxIfcOpenResult HxIfcModelFile::openBuffer(std::string data, unsigned threadCount)
{
  HxDAI::HxSpfReader reader;
  reader.setThreadCount(threadCount);
  reader.openBuffer(std::move(data));
  // There is no file to fail on, so unusable text first shows up as the missing HEADER error.
  return read(reader, HxIfcOpenResult());
}

bool HxIfcModelFile::save(const HxDAI::Model& model, const HxDAI::HxSpfHeader& header, const std::string& path,
                          std::vector<HxDAI::HxSpfDiagnostic>& errors)
{
  // A copy, so that a schema name filled in below does not reach the caller's header.
  HxDAI::HxSpfHeader written = header;
  // A header that already names a schema is written as it stands, without comparing it with the
  // model's.
  if (written.schemaIdentifiers.empty() && model.underlyingSchema())
    written.schemaIdentifiers.push_back(model.underlyingSchema()->name().c_str());
  HxDAI::HxSpfWriter writer;
  const bool saved = writer.writeFile(model, written, path);
  // Replaces whatever the caller's vector held, after a successful write as well.
  errors = writer.errors();
  return saved;
}
} // namespace HxIfc
