#pragma once
// Window tests under LeakSanitizer: Mesa keeps allocations alive through its driver's globals
// until exit, but SDL unloads the driver when video shuts down, which turns them into leaks
// from an unnamed module that no suppression can match. Pinning the loaded GL libraries keeps
// them mapped, so their memory stays reachable (or matches tests/lsan.supp).
namespace testing_support {

/// Marks every loaded GL, EGL, GLX and DRI library as never to be unloaded. Call after the
/// window and its context are open.
void PinGlDrivers();

}  // namespace testing_support
