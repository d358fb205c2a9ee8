#include "export/ObjBuffer.h"
#include "io/HxObjFiles.h"
#include "io/HxObjPaths.h"
#include "io/HxObjTextWriter.h"

#include "kit/HxError.h"

namespace ObjKit {

HxString ObjBuffer::objHeader(const HxObjExportOptions* pOptions)
{
  return pOptions && !pOptions->m_header.isEmpty() ? pOptions->m_header : HxString(L"HFN Platform OBJ exporter");
}

HxString ObjBuffer::mtlHeader(const HxObjExportOptions* pOptions)
{
  return pOptions && !pOptions->m_header.isEmpty() ? pOptions->m_header : HxString(L"HFN Platform MTL exporter");
}

HxSmartPtr<HxStreamBuf>& ObjBuffer::current()
{
  static HxSmartPtr<HxStreamBuf> m_pStreamBuf;
  return m_pStreamBuf;
}

HxSmartPtr<HxStreamBuf> ObjBuffer::instance(bool keepOpen, const HxString& path, const HxObjExportOptions* pOptions)
{
  HxSmartPtr<HxStreamBuf>& pStream = current();
  if (!keepOpen) {
    pStream.release();
    return HxSmartPtr<HxStreamBuf>();
  }
  if (pStream.isNull())
    pStream = open(path, pOptions);
  return pStream;
}

ObjBuffer::Session::Session(const HxString& path, const HxObjExportOptions* pOptions) : m_pOuter(current())
{
  current().release();
  try {
    if (!(pOptions && pOptions->m_useObjDb))
      instance(true, path, pOptions);
  } catch (...) {
    current() = m_pOuter;
    throw;
  }
}

ObjBuffer::Session::~Session()
{
  instance(false, HxString(), nullptr);
  current() = m_pOuter;
}

HxSmartPtr<HxStreamBuf> ObjBuffer::open(const HxString& path, const HxObjExportOptions* pOptions)
{
  HxSmartPtr<HxStreamBuf> pStream = HxObjFiles::createForWriting(path);
  if (pStream.isNull())
    throw HxError(kFileAccessError);
  HxObjTextWriter out(pStream.get());
  out << "# " << objHeader(pOptions) << "\r\n\r\n";
  out << "mtllib " << HxObjPaths::fileNameOf(HxObjPaths::mtlPathFor(path)) << "\r\n\r\n";
  return pStream;
}

} // namespace ObjKit
