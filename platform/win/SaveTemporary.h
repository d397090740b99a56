#pragma once
// Temporary files of the crash-safe saves. A save writes its bytes to a temporary file beside the
// target and renames it over the target; a process killed mid-save leaves that file behind, and
// without care every kill adds another full copy (of a password blob, too). So a temporary file is
// private to the user while it is written, locked while its save runs, and the next save of the same
// target removes the unlocked ones: those whose save died. Its name carries the marker ".krvsave-",
// so that the clean-up never takes another program's file for one of its own.
#include <string>

// How a save names its temporary file beside target "<folder>/<name>".
enum class SaveTempName {
  Hidden,  // "<folder>/.<name>.krvsave-XXXXXX"
  Suffix,  // "<folder>/<name>.krvsave-XXXXXX"
};

// Creates the temporary file of a save of target, mode 0600 and locked until its descriptor is
// closed, after removing the stale ones (RemoveStaleSaveTemporaries). Returns the descriptor (close
// on exec) and its path, or -1 on failure.
int CreateSaveTemporary(const std::string& target, SaveTempName naming, std::string& tempPath);

// Makes a written temporary file the target: gives it the target's permission bits (those of the file
// it replaces, 0644 for a new one), flushes it and renames it over the target, all while the caller
// still holds it open and locked. The mode comes first, so that a kill at any point leaves the target
// at its own mode. On failure the temporary file is removed. The caller closes fd either way.
bool CommitSaveTemporary(int fd, const std::string& tempPath, const std::string& target);

// Removes the temporary files of earlier saves of target, under either naming, that no running save
// holds: regular files of this user that nobody has locked. Returns how many were removed.
int RemoveStaleSaveTemporaries(const std::string& target);
