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
// Delivers the pending events as an event loop does when control returns to it, the
// deletions that Qt defers to that moment included. Outside any event loop those would
// otherwise wait for ever (processing the events alone leaves them to a loop that never
// runs); inside one they stay for that loop, whose callers may still use the objects.
void ProcessPendingEvents();

// The host's application window, process-wide: set by the latest block creation, reset by
// any block disposal.
void SetHostWindowHandle(std::uint32_t handle);
std::uint32_t HostWindowHandle();

} // namespace loopsmith
