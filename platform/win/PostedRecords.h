#pragma once
// A posted message whose wParam or lParam carries a heap record that the receiving window frees: when
// the window is gone before the message arrives, the message is dropped and its registered release
// frees the record instead, so nothing leaks with a window that closed early.
#include "platform/win/WinTypes.h"

typedef void (*PostedRecordRelease)(WPARAM wParam, LPARAM lParam);
// One release per message number (NULL removes it); any thread.
void SetPostedRecordRelease(UINT message, PostedRecordRelease release);
