#pragma once
// The hot-key edits of the settings window and the [Key] values of GuideConfig.ini behind them. The
// skin holds the K-line chart's four; the order panel's six names are known as well.
#include <string>

#include "platform/win/WinTypes.h"

class CControlUI;

// The display name of the key stored for that edit ("Up", "F5" ...); empty when the key has no name
// or the edit is not a hot-key edit.
std::string GetHotKeyTextByEdit(CControlUI* edit);
// Writes the key for that edit as "%d"; nothing for other edits.
void SetHotKeyByEdit(CControlUI* edit, UINT virtualKey);
