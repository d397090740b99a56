#pragma once
// Start-up clean-up of what saves killed mid-way left behind. A leftover is otherwise removed only by
// the next save of its own file, and some files (config.ini, the secret key) are seldom saved, so
// their private copies could stay for good.

// Removes the stale save temporaries of the application folder (every file the program keeps lies
// there), and those of the two files it keeps outside it by their exact names: the secret key and the
// start-with-the-desktop entry, whose folders other programs may share. A save running in another
// instance holds its temporary file locked, and a locked one is never removed. Returns how many went.
int RemoveStaleSaves();
