#pragma once
// The environment variables the program reads itself. Each is read through
// its name here, and only here is one named (the build refuses a getenv of
// a name written out), so that this list stays whole and the manual page's
// ENVIRONMENT section can be held to it.

namespace mervo {

// How long a run waits for another one in the same directory, in seconds.
inline constexpr const char* kLockWaitVariable = "MERVO_LOCK_WAIT";
// The terminal's type: unset, empty or "dumb" is no terminal to draw on.
inline constexpr const char* kTerminalTypeVariable = "TERM";
// How long, in milliseconds, a lone Esc waits for the rest of a key's sequence.
inline constexpr const char* kEscapeDelayVariable = "ESCDELAY";

// The local time zone; the history's calendar puts it aside while it asks
// the C library about the zone mervo.ini's time_zone names.
inline constexpr const char* kTimeZoneVariable = "TZ";

inline constexpr const char* kProgramVariables[] = {kLockWaitVariable, kTerminalTypeVariable,
                                                    kEscapeDelayVariable, kTimeZoneVariable};

}  // namespace mervo
