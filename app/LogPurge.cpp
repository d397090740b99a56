/*
 * Deletes .log files in the application's Logs folder whose title, the name without its extension,
 * sorts at or before the local date ten days ago written as "%Y-%m-%d". The test is plain string
 * order, so only titles that begin with such a date sort as dates. Any failure along the way
 * (converting the time, opening the folder) simply deletes nothing.
 */
#include "app/LogPurge.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

#include "common/AppDirectory.h"

namespace {

constexpr time_t kKeepSeconds = 864000;  // ten days

// An empty result makes PurgeLogsBefore return without opening the folder.
std::string CutOffTitle(time_t now) {
  time_t cut = now - kKeepSeconds;
  struct tm local;
  if (!localtime_r(&cut, &local)) return "";
  char text[32];
  return std::strftime(text, sizeof(text), "%Y-%m-%d", &local) ? text : "";
}

// The Windows file search the logs were matched with treats "*.log" without regard to case.
bool TitleOfLog(std::string_view name, std::string_view& title) {
  constexpr std::string_view kExt = ".log";
  if (name.size() < kExt.size()) return false;
  std::string_view ext = name.substr(name.size() - kExt.size());
  // Matching the extension is case-insensitive, so "x.LOG" counts as a log.
  if (strncasecmp(ext.data(), kExt.data(), kExt.size()) != 0) return false;
  title = name.substr(0, name.size() - kExt.size());
  return true;
}

bool IsFolder(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a link to a folder is not treated as a folder and is unlinked.
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void PurgeOldLogs() { PurgeLogsBefore(std::string(GetAppDirectory().GetString()) + "Logs", time(nullptr)); }

void PurgeLogsBefore(const std::string& logsFolder, time_t now) {
  const std::string cutOff = CutOffTitle(now);
  if (cutOff.empty()) return;
  DIR* dir = opendir(logsFolder.c_str());
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    std::string_view title;
    if (name == "." || name == ".." || !TitleOfLog(name, title)) continue;
    const std::string path = logsFolder + "/" + std::string(name);
    // A title equal to the cut-off is deleted. The cut-off followed by "_1" sorts after it and is
    // kept, as is a title starting with a letter, since letters sort after digits.
    if (title <= std::string_view(cutOff) && !IsFolder(path)) unlink(path.c_str());
  }
  closedir(dir);
}
