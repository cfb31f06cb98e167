// The library's application object: the host's own Qt application when it has one,
// otherwise one that the library creates for the blocks' windows.
#pragma once

#include <cstdint>

namespace loopsmith {

// Makes sure an application object exists before the first window is created.
void EnsureApplication();
// Delivers pending window events when the library owns the application object, since a
// host without a Qt event loop of its own would never deliver them.
void ProcessEventsIfOwned();

// The host's application window, process-wide: set by the latest block creation, reset by
// any block disposal.
void SetHostWindowHandle(std::uint32_t handle);
std::uint32_t HostWindowHandle();

} // namespace loopsmith
