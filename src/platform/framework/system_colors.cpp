/*
 * Keeps one process-wide palette, built on first use and replaced whole by the setter.
 */
#include "platform/framework/system_colors.h"

namespace {
SystemColors& Current()
{
    static SystemColors colors;
    return colors;
}
} // namespace

const SystemColors& SysColors()
{
    return Current();
}

void SetSystemColors(const SystemColors& colors)
{
    Current() = colors;
}
