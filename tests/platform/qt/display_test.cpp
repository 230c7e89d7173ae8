/*
 * Checks QtDisplayAvailable() against combinations of three environment variables. EnvVar sets or
 * clears each one for a single round of the loop and then restores it, so no case affects the next
 * or the tests that run later in the process.
 */
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "platform/qt/qt_window_system.h"

namespace {
// Sets or clears an environment variable for one scope.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : m_name(name)
    {
        // Copied into a string, since setenv may invalidate the pointer. An empty optional records
        // that the variable was unset, which differs from set but empty.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Not copied, so the name must outlive the object; string literals do.
    const char* m_name;
    std::optional<std::string> m_old;
};
} // namespace

TEST(QtDisplayTest, AvailableOnlyWhenQtHasSomewhereToDraw)
{
    struct Case {
        const char* platform;
        const char* display;
        const char* wayland;
        bool available;
    };
    // An empty platform counts as unset. In a list one usable entry is enough: with only DISPLAY
    // set, "wayland;xcb" passes through xcb while "wayland" alone fails.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, false},
        {nullptr, ":0", nullptr, true},
        {nullptr, nullptr, "wayland-0", true},
        {"", nullptr, nullptr, false},
        {"offscreen", nullptr, nullptr, true},
        {"minimal", nullptr, nullptr, true},
        {"xcb", nullptr, nullptr, false},
        {"xcb", ":1", nullptr, true},
        {"wayland;xcb", ":1", nullptr, true},
        {"wayland", ":1", nullptr, false},
        {"vnc:size=800x600", nullptr, nullptr, true},
    };
    for (const Case& c : cases) {
        EnvVar p("QT_QPA_PLATFORM", c.platform), d("DISPLAY", c.display), w("WAYLAND_DISPLAY", c.wayland);
        EXPECT_EQ(QtDisplayAvailable(), c.available)
            << "QT_QPA_PLATFORM=" << (c.platform ? c.platform : "(unset)")
            << " DISPLAY=" << (c.display ? c.display : "(unset)")
            << " WAYLAND_DISPLAY=" << (c.wayland ? c.wayland : "(unset)");
    }
}
