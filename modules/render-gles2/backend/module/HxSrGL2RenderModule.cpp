#include "module/HxSrGL2RenderModule.h"

#include "context/HxSrGL2LocalContext.h"
#include "srvis/HxSrVisRenderClient.h"
#include "srvis/HxSrVisRendition.h"

#include <GL/gl.h>

namespace {

// The client of the version check: the caller's properties over a 4 x 4 output, and a flag
// that tells whether creating the context reported an error.
class HxSrGL2RenderClientTst : public HxSrVisRenderClientWrapper<HxSrVisRenderClient>
{
public:
  using HxSrVisRenderClientWrapper::HxSrVisRenderClientWrapper;
  int outputWindowWidth() const override { return 4; }
  int outputWindowHeight() const override { return 4; }
  void emitError(const char*) override { m_error = true; }
  void emitWarning(const char*) override {}
  bool errorReported() const { return m_error; }

private:
  bool m_error = false;
};

} // namespace

HxSmartPtr<HxSrRndLocalContext> HxSrGL2RenderModule::createLocalContext(HxSrVisRenderClient* client)
{
  HxSmartPtr<HxSrGL2LocalContext> context = HxSrGL2LocalContext::createLocalContext(client);
  return HxSmartPtr<HxSrRndLocalContext>(context.get());
}

int HxSrGL2RenderModule::checkRendererVersion(HxSrVisRenderClient* client, unsigned, HxSrVisRendition* rendition) const
{
  if (rendition && rendition->isContextCreated()) {
    rendition->makeCurrentContext(nullptr);
    const bool answered = glGetString(GL_VERSION) != nullptr;
    rendition->finalizeCurrentContext(nullptr);
    return answered ? 2 : 0;
  }
  HxSrGL2RenderClientTst testClient(client);
  HxSmartPtr<HxSrGL2LocalContext> context = HxSrGL2LocalContext::createLocalContext(&testClient);
  if (!context || !context->isContextCreated() || testClient.errorReported())
    return 0;
  context->makeCurrentContext();
  return glGetString(GL_VERSION) ? 2 : 0;
}
