// Fresh memory made ready before it is written: the first write to each page of fresh
// memory otherwise stops for the system to provide it, one page after the other.
#pragma once

#include <cstddef>

namespace loopsmith {

// Provides the whole pages within [data, data + bytes) now, in one request. Several threads
// may prepare different ranges at once, which shares the cost out. Only advice: where the
// system does not take it, the pages come with their first write as usual.
void PreparePages(void* data, std::size_t bytes);

} // namespace loopsmith
