#include <../../../src/high/high.h>
#include <high/high.h>
#include <low/low.h>
#include <vector>
