#pragma once
// One counted reference on a stream connection. The shared null connection, which stands
// for no state (it has no transition stream), is not counted.

#include "transitions/HxSrRndSgStreamConnection.h"

class HxSrRndSgStreamConnectionHandle
{
public:
  HxSrRndSgStreamConnectionHandle() = default;
  ~HxSrRndSgStreamConnectionHandle() { reset(nullptr); }
  HxSrRndSgStreamConnectionHandle(const HxSrRndSgStreamConnectionHandle& other) { reset(other.m_connection); }
  HxSrRndSgStreamConnectionHandle& operator=(const HxSrRndSgStreamConnectionHandle& other)
  {
    reset(other.m_connection);
    return *this;
  }
  HxSrRndSgStreamConnectionHandle& operator=(HxSrRndSgStreamConnection* connection)
  {
    reset(connection);
    return *this;
  }

  HxSrRndSgStreamConnection* get() const { return m_connection; }
  // Takes a reference on the new connection, then drops the one held; the last reference
  // hands a connection to its detacher.
  void reset(HxSrRndSgStreamConnection* connection)
  {
    if (m_connection == connection)
      return;
    if (counted(connection))
      connection->addRef();
    HxSrRndSgStreamConnection* old = m_connection;
    m_connection = connection;
    if (counted(old))
      old->release();
  }

private:
  static bool counted(const HxSrRndSgStreamConnection* c) { return c && c->m_transitionStream; }

  HxSrRndSgStreamConnection* m_connection = nullptr;
};
