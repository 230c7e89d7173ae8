// How many cores this process may run on.
#pragma once

// The cores in this process's affinity mask (so `taskset` counts); at least 1.
int AvailableCores();
