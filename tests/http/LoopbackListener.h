#pragma once
// A listening TCP socket on 127.0.0.1 at a port the system picks, for the test servers.

// The socket, and its port in *port; -1 when no socket could be made.
int ListenOnLoopback(int backlog, int* port);
