/*
 * Turns the exit mode and the user's answer into one close answer.
 */
#include "app/CloseRule.h"

int DecideCloseAnswer(int exitMode, const std::function<int()>& ask) {
  if (exitMode == 0 || !ask) return CLOSE_TO_TRAY;
  int answer = ask();
  return answer == CLOSE_TO_TRAY || answer == CLOSE_QUIT ? answer : CLOSE_DISMISSED;
}
