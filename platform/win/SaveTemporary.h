#pragma once
// Temporary files of the crash-safe saves. A save writes its bytes to a temporary file beside the
// target and renames it over the target; a process killed mid-save leaves that file behind, and
// without care every kill adds another full copy (of a password blob, too). So a temporary file is
// private to the user (0600) as long as it has its temporary name, locked while its save runs, and the
// next save of the same target removes the unlocked ones: those whose save died (the program's start
// removes them too, for files that are seldom saved). Its name carries the marker ".krvsave-", so that
// the clean-up never takes another program's file for one of its own.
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

// Makes a written temporary file the target: flushes it, renames it over the target and then gives it
// the target's permission bits (those of the file it replaces, 0644 for a new one), all while the
// caller still holds it open and locked. The mode comes last, so that a copy left by a kill at any
// point is 0600; a kill between the rename and the mode leaves the new target whole at 0600, never more
// open than the file it replaced. On failure the temporary file is removed. The caller closes fd either way.
bool CommitSaveTemporary(int fd, const std::string& tempPath, const std::string& target);

// Removes the temporary files of earlier saves of target, under either naming, that no running save
// holds: regular files of this user that nobody has locked. Returns how many were removed.
int RemoveStaleSaveTemporaries(const std::string& target);

// The same for the temporary files of every target directly in folder (any name followed by the
// marker and a random part, under either naming), for a folder whose files are all the program's
// own. Returns how many were removed.
int RemoveStaleSaveTemporariesIn(const std::string& folder);
