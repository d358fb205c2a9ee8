// The manager's transition streams and stream connections, shared through the weights map.
#include "manager/HxSrRndSgSceneGraphGlobal.h"

// With share set, an already registered stream for the same writer is returned and the pool is
// left alone. Returns null when the pool cannot build a stream.
HxSrRndSgTransitionStream* HxSrRndSgSceneGraphGlobal::attachTransitionStream(HxSrRndSgTransitionStreamWriter& writer,
                                                                           bool share, bool multi) {
  if (share) {
    if (HxSrRndSgTransitionStream* found = m_weightsMap.searchTransitionStream(writer, multi)) return found;
  }
  HxSrRndSgTransitionStream* stream = m_transitionStreamsPool.streamInit(writer);
  if (!stream) return nullptr;
  // An unshared stream never enters the weights map, so its reference is taken here directly.
  if (share) m_weightsMap.registerTransitionStream(stream, multi);
  else stream->addRef();
  return stream;
}

// The caller must repeat the registered and multi values the stream was attached with, since they
// decide whether and how the map is asked to let it go.
void HxSrRndSgSceneGraphGlobal::detachTransitionStream(HxSrRndSgTransitionStream* stream, bool registered,
                                                       bool multi) {
  if (!stream || stream->release() != 0) return;
  // Even with the last reference gone, the stream goes back to the pool only if the map agrees to
  // release it.
  if (registered && !m_weightsMap.releaseTransitionStream(stream, multi)) return;
  m_transitionStreamsPool.streamFree(stream);
}

HxSrRndSgStreamConnection* HxSrRndSgSceneGraphGlobal::attachStreamConnection(HxSrRndSgTransitionStream* stream,
                                                                           uint16_t subStream) {
  // The value 32 asks for a single stream and is stored as 0. So 32 gives index 0 with one stream,
  // 5 gives index 5 with one stream, and a plain 0 has its count computed from the stream's data.
  const bool single = subStream == 32;
  const uint16_t stored = single ? 0 : subStream;
  if (HxSrRndSgStreamConnection* found = m_weightsMap.searchStreamConnection(stream, stored)) return found;
  HxSrRndSgStreamConnection* connection = m_streamConnectionsPool.take();
  connection->m_detacher = &m_connectionsDetacher;
  connection->m_subStream = stored;
  connection->m_transitionStream = stream;
  if (single || stored != 0) connection->m_numStreams = 1;
  else connection->m_numStreams = uint8_t(HxSrRndSgStreamConnection::computeNumStreamsByData(stream));
  m_weightsMap.registerStreamConnection(connection);
  return connection;
}

void HxSrRndSgSceneGraphGlobal::detachStreamConnection(HxSrRndSgStreamConnection* connection) {
  if (!connection || connection == HxSrRndSgWeightsMap::nullConnection()) return;
  if (!m_weightsMap.releaseStreamConnection(connection)) return;
  // The connection's fields are read here, so it goes back to its pool only afterwards.
  detachTransitionStream(connection->m_transitionStream, true, connection->m_numStreams > 1);
  m_streamConnectionsPool.give(connection);
}
