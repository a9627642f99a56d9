// The product's Windows service through the local service control manager: test,
// create, start, stop and delete. Waiting operations poll the service status.
#pragma once

#include <windows.h>
#include <winsvc.h>

#include <cstdint>
#include <string>

#include "system/result.h"
#include "system/win_handles.h"

namespace touch {

inline constexpr std::uint32_t kServiceWaitLimitMs = 5000;
inline constexpr std::uint32_t kServicePollMs = 500;

// True when a service of that name can be opened.
bool ServiceExists(const std::u16string& name);

// Creates an auto-start own-process service running as LocalSystem, with the image
// path quoted as its command line and the description when one is given. Does not
// start it. Done when the service was created.
Result InstallService(const std::u16string& name, const std::u16string& imagePath,
                      const std::u16string* description);

// Starts the service unless it runs already and waits while it is start-pending.
// Done when it is running; a failure (with no system code) when it left the pending
// state otherwise or more than limitMs passed.
Result StartServiceAndWait(SC_HANDLE service, std::uint32_t limitMs = kServiceWaitLimitMs,
                         std::uint32_t pollMs = kServicePollMs);

// Sends the stop control unless it is stopped already and waits until the state is
// stopped. A failure (with no system code) when more than limitMs of polling passed first.
Result StopServiceAndWait(SC_HANDLE service, std::uint32_t limitMs = kServiceWaitLimitMs,
                        std::uint32_t pollMs = kServicePollMs);

// Stops the service as StopServiceAndWait does, then, when it ran in a process of
// its own, waits up to processLimitMs for that process to end: a service reports
// itself stopped before its process has ended, and until then its program's file
// cannot go (Windows refuses the delete; Wine deletes it only when the process
// ends, after its folder was found not empty). The result is the stop's.
Result StopServiceAndItsProcess(SC_HANDLE service, std::uint32_t limitMs = kServiceWaitLimitMs,
                                std::uint32_t pollMs = kServicePollMs,
                                std::uint32_t processLimitMs = kServiceWaitLimitMs);

// The service of that name opened, then started or stopped and waited for, with the
// limits above (a stop also for the end of its process); a service that cannot be
// opened fails with the manager's reason.
Result StartServiceByName(const std::u16string& name);
Result StopServiceByName(const std::u16string& name);

// Stops the service and waits for its process (whatever comes of either) and marks
// it for deletion. A failure when it does not exist or cannot be deleted.
Result DeleteServiceByName(const std::u16string& name, std::uint32_t limitMs = kServiceWaitLimitMs,
                         std::uint32_t pollMs = kServicePollMs);

// The program of the service's command line (ProgramOfCommand: the quoted path it
// starts with). False when the service does not exist, its configuration cannot be
// read or its command line starts with no quoted program.
bool ServiceProgramPath(const std::u16string& name, std::u16string& out);

// The service opened with full access through a manager opened with full access;
// empty when either fails. The manager handle is closed before this returns.
UniqueService OpenServiceByName(const std::u16string& name);

}  // namespace touch
