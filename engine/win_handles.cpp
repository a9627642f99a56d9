// The handle owners are header-only; this unit keeps the Win32 library non-empty.
#include "engine/win_handles.h"
