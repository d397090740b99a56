/*
 * Keeps the wizard's opening text in one global. A typed key becomes a one-character string; an
 * input-method string is stored whole, with no check.
 */
#include "app/JpjlFirstKey.h"

CString g_strJpjlFirstKey;

namespace {

// The number-pad digit keys, VK_NUMPAD0 to VK_NUMPAD9.
constexpr UINT kNumpad0 = 0x60;
constexpr UINT kNumpad9 = 0x69;

}  // namespace

bool CaptureJpjlFirstKey(UINT virtualKey) {
  char typed = 0;
  if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9')) {
    typed = static_cast<char>(virtualKey);
  } else if (virtualKey >= kNumpad0 && virtualKey <= kNumpad9) {
    // Number-pad keys map by their offset from kNumpad0, so 0x63 becomes '3'.
    typed = static_cast<char>('0' + (virtualKey - kNumpad0));
  } else {
    return false;
  }
  g_strJpjlFirstKey = CString(&typed, 1);
  return true;
}

void SetJpjlFirstKey(const CString& text) { g_strJpjlFirstKey = text; }
