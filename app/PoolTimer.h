#pragma once
// The pool timer lives beside the request layer, so that the chart library below the shell can arm
// it too; the shell's own code keeps including it from here.
#include "net/PoolTimer.h"
