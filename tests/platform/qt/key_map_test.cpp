/*
 * Checks the translation of Qt key codes and modifier flags into the program's own, by direct
 * calls without a window.
 */
#include <gtest/gtest.h>

#include "platform/qt/key_map.h"

TEST(QtKeyMapTest, KeysTheProgramKnows)
{
    // A result of 0 means that the key has no virtual key code. Qt reports Shift+Tab as
    // Key_Backtab, which therefore maps to VK_TAB as well.
    const std::pair<int, UINT> cases[] = {
        {Qt::Key_A, 'A'},
        {Qt::Key_Z, 'Z'},
        {Qt::Key_0, '0'},
        {Qt::Key_9, '9'},
        {Qt::Key_F1, VK_F1},
        {Qt::Key_F6, VK_F1 + 5},
        {Qt::Key_F12, VK_F1 + 11},
        {Qt::Key_Delete, VK_DELETE},
        {Qt::Key_Insert, VK_INSERT},
        {Qt::Key_Backspace, VK_BACK},
        {Qt::Key_Return, VK_RETURN},
        {Qt::Key_Enter, VK_RETURN},
        {Qt::Key_Escape, VK_ESCAPE},
        {Qt::Key_Tab, VK_TAB},
        {Qt::Key_Backtab, VK_TAB},
        {Qt::Key_Left, VK_LEFT},
        {Qt::Key_Up, VK_UP},
        {Qt::Key_Right, VK_RIGHT},
        {Qt::Key_Down, VK_DOWN},
        {Qt::Key_Shift, 0},
        {Qt::Key_Control, 0},
        {Qt::Key_Eacute, 0},
    };
    for (auto [qt, vk] : cases)
        EXPECT_EQ(VirtualKeyFromQt(qt), vk) << "Qt key " << std::hex << qt;
}

TEST(QtKeyMapTest, Modifiers)
{
    EXPECT_EQ(ModifiersFromQt(Qt::NoModifier), 0u);
    EXPECT_EQ(ModifiersFromQt(Qt::ShiftModifier | Qt::AltModifier), MOD_SHIFT | MOD_ALT);
    // The keypad flag is dropped, so Ctrl with a keypad key equals plain Ctrl.
    EXPECT_EQ(ModifiersFromQt(Qt::ControlModifier | Qt::KeypadModifier), MOD_CONTROL);
}
