#pragma once

#include "ids/ids.h"
