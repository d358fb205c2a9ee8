#pragma once
// Whether a stream's data is itself made of other metafiles: a union stream marks the
// geometry it takes from such a stream with the parts' markers, not the stream's own,
// so that data could not be taken back out of the union by the stream's address.

class HxSrVisFlatMetafileContainer;

// True when the stream carries metafile markers (as records or marker arrays).
bool hxSrRndSgIsCompositeStream(const HxSrVisFlatMetafileContainer* stream, bool ttfFontsCache);
