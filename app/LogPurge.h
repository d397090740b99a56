#pragma once
// Start-up clean-up of the daily logs: a log is kept for ten days.
#include <ctime>
#include <string>

// Deletes the old logs in the application folder's Logs folder, as of the current local time.
void PurgeOldLogs();

// Deletes every "*.log" file directly in `logsFolder` whose title (the name without ".log") sorts at
// or before the local date of `now` minus ten days ("%Y-%m-%d"), compared as case-sensitive bytes.
// Folders and other files stay; a file that cannot be deleted stays; a missing folder is no error.
void PurgeLogsBefore(const std::string& logsFolder, time_t now);
