#pragma once

#include "objtoolkit/HxObjExportOptions.h"
#include "kit/HxStreamBuf.h"

namespace ObjKit {

// The OBJ output stream of the export that runs: one for the process. Every file exporter view
// of an export takes it when it is made and writes into it.
class ObjBuffer
{
public:
  // One export's hold on the stream: it opens the export's file (a document export writes its
  // own at the end instead) and closes it on every way out. An export that runs while another
  // draws (from a drawable of it) has a stream of its own, and the other's is back after it.
  class Session
  {
  public:
    Session(const HxString& path, const HxObjExportOptions* pOptions);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

  private:
    HxSmartPtr<HxStreamBuf> m_pOuter;
  };

  // With keepOpen, answers the open stream; when none is open, first creates (or replaces) the
  // file at path and writes the header comment and the mtllib statement, throwing HxError 53
  // when the file cannot be created. Without keepOpen, lets the stream go (the file closes
  // when its last holder releases it) and answers null.
  static HxSmartPtr<HxStreamBuf> instance(bool keepOpen, const HxString& path, const HxObjExportOptions* pOptions);
  // The header text of the export's OBJ file.
  static HxString objHeader(const HxObjExportOptions* pOptions);
  // The header text of the export's MTL file.
  static HxString mtlHeader(const HxObjExportOptions* pOptions);

private:
  static HxSmartPtr<HxStreamBuf>& current();
  static HxSmartPtr<HxStreamBuf> open(const HxString& path, const HxObjExportOptions* pOptions);
};

} // namespace ObjKit
