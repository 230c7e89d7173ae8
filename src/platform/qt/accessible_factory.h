// Gives each surface widget the interface that shows the framework's own windows to
// screen readers, instead of one empty element.
#pragma once

#include <QAccessible>

// Installed once, before the first window shows.
void InstallAccessibleFactory();
