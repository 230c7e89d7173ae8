// The document tests only read the message box texts of the recording window system.
#pragma once

#include "support/recording_window_system.h"

using MessageRecorder = RecordingWindowSystem;
