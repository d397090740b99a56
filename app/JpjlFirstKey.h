#pragma once
// The text that opens the keyboard wizard: the first key typed over a page, an input-method result,
// or "1" from the main window's wizard button. The wizard puts it into its search edit when it opens.
#include "platform/mfc/AfxString.h"
#include "platform/win/WinTypes.h"

extern CString g_strJpjlFirstKey;

// For 'A'-'Z' and '0'-'9' that character, for the number-pad digits the digit, becomes the whole
// first-key text and the result is true; any other key leaves the text and gives false.
bool CaptureJpjlFirstKey(UINT virtualKey);

// An input-method result string becomes the first-key text.
void SetJpjlFirstKey(const CString& text);
