#pragma once
// What the main window's close button does. With [Exit] Exit non-zero the user is asked whether to
// quit or to keep the program in the tray; the answer becomes the new exit mode, so after "minimise
// to tray" the question is not asked again until the settings change it.
#include <functional>

enum CloseAnswer : int {
  CLOSE_TO_TRAY = 0,  // "最小化至托盘", and the answer without asking when the exit mode is 0
  CLOSE_QUIT = 1,     // "直接退出"
  CLOSE_DISMISSED = 2,  // the box's own close button: nothing happens, the question comes again
};

// The answer for the exit mode: ask() (the message box's result) when the mode is non-zero, else
// CLOSE_TO_TRAY without asking. Any result other than 0, 1 and 2 counts as dismissed.
int DecideCloseAnswer(int exitMode, const std::function<int()>& ask);
