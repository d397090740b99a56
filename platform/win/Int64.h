#pragma once
// The Windows toolchain's 64-bit integer, in which the request callbacks are written: the same type
// as int64_t, so a callback written with it is the request layer's own.
#include <cstdint>

typedef int64_t __int64;
