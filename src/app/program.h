// Start-up and the message loop of the whole program on a given window system.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/daubery_app.h"

class IWindowSystem;

// Creates the application and runs start-up; null when start-up failed.
std::unique_ptr<CDauberyApp> StartDaubery(IWindowSystem& ws, const std::vector<std::string>& args);
