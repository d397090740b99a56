#include "platform/sys/AutoRun.h"

// Not wired to the desktop yet: the entry is never written.
BOOL SetAutoRunValue(const char* /*command*/) { return FALSE; }
