// The connection that stands in while no rendition is connected.
#include "manager/HxSrRndSgRendererConnection.h"

HxSrRndSgRendererConnection& HxSrRndSgRendererConnection::nullConnection() {
  static HxSrRndSgRendererConnection connection;
  return connection;
}
