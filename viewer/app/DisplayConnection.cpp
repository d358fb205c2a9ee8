/*
 * Opens and holds an X connection when Qt would run on xcb with a display named.
 */
#include "app/DisplayConnection.h"

#include "app/ApplicationStartup.h"

#include <xcb/xcb.h>

DisplayConnection::DisplayConnection(int argc, char** argv)
{
  if (ApplicationStartup::platformName(argc, argv) != "xcb" || !ApplicationStartup::displayAvailable(argc, argv))
    return;
  const QByteArray display = ApplicationStartup::qtOptionValue(argc, argv, "display");
  xcb_connection_t* connection = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
  // xcb_connect() does not return null on failure, so the error must be asked for and the failed
  // connection still freed.
  if (xcb_connection_has_error(connection))
    xcb_disconnect(connection); // Qt's own connection will say why
  else
    m_connection = connection;
}

DisplayConnection::~DisplayConnection()
{
  if (m_connection)
    xcb_disconnect(m_connection);
}
