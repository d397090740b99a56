/*
 * Counts the save temporaries removed in the application folder and beside the secret key and
 * auto-run entry, skipping any empty path.
 */
#include "app/StaleSaves.h"

#include "platform/sys/AutoRun.h"
#include "platform/sys/SecretStore.h"
#include "platform/win/AppPath.h"
#include "platform/win/SaveTemporary.h"

int RemoveStaleSaves() {
  int removed = RemoveStaleSaveTemporariesIn(GetAppFolder());
  for (const std::string& outside : {GetSecretKeyPath(), GetAutoRunEntryPath()}) {
    if (!outside.empty()) removed += RemoveStaleSaveTemporaries(outside);
  }
  return removed;
}
