// The About box's logo: a painter's palette with a brush across it.
#pragma once

#include "platform/framework/resources.h"

// 69 x 83 pixels, 256 colours.
BitmapResource AboutLogo();
