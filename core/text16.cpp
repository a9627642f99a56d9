// The text helpers are header-only; this unit keeps the core library non-empty.
#include "core/text16.h"
