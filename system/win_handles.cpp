// The handle owners are header-only; this unit keeps the Win32 library non-empty.
#include "system/win_handles.h"
