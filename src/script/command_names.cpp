/*
 * Finds a command's number from the spelling of its constant by a linear search through one
 * compile-time table. The same table feeds a check that runs during the build, so a clash of
 * numbers stops compilation before a script can meet it. A constant that isn't in the table has no
 * name for scripts.
 */
#include "script/command_names.h"

#include <iterator>

#include "ids/daubery_ids.h"

namespace {
// The view points at a string literal, which lasts as long as the program, so an entry owns
// nothing.
struct NamedCommand {
    std::string_view name;
    unsigned id;
};

// The name is spelt from the constant itself, so the two cannot drift apart.
#define NAMED(id)                                                                                            \
    NamedCommand                                                                                             \
    {                                                                                                        \
#id, id                                                                                              \
    }

// The macro's `#id` takes the argument's spelling before any macro expansion, so the text stays
// ID_FILE_NEW even where the id itself is a #define. A new command needs an entry here to be both
// nameable and checked.
constexpr NamedCommand kCommands[] = {
    NAMED(ID_FILE_NEW),           NAMED(ID_FILE_OPEN),        NAMED(ID_FILE_SAVE),
    NAMED(ID_FILE_SAVE_AS),       NAMED(ID_FILE_PRINT),       NAMED(ID_FILE_SEND_MAIL),
    NAMED(ID_FILE_SLIDESHOW),     NAMED(ID_EDIT_CLEAR),       NAMED(ID_EDIT_COPY),
    NAMED(ID_EDIT_CUT),           NAMED(ID_EDIT_PASTE),       NAMED(ID_EDIT_SELECT_ALL),
    NAMED(ID_EDIT_UNDO),          NAMED(ID_EDIT_REDO),        NAMED(ID_APP_ABOUT),
    NAMED(ID_APP_EXIT),           NAMED(ID_NEXT_PANE),        NAMED(ID_PREV_PANE),
    NAMED(ID_IMAGE_STRETCH),      NAMED(ID_IMAGE_ATTRIBUTES), NAMED(ID_IMAGE_FLIP_H),
    NAMED(ID_IMAGE_FLIP_V),       NAMED(ID_TOGGLE_PALETTE),   NAMED(ID_TOGGLE_TOOLBOX),
    NAMED(ID_FONT_INFO),          NAMED(ID_VIEW_FIT),         NAMED(ID_VIEW_ACTUAL_SIZE),
    NAMED(ID_TOOL_SELECT),        NAMED(ID_TOOL_ERASER),      NAMED(ID_TOOL_PICKER),
    NAMED(ID_TOOL_ZOOM),          NAMED(ID_TOOL_PEN),         NAMED(ID_TOOL_BRUSH),
    NAMED(ID_TOOL_FILL),          NAMED(ID_TOOL_TEXT),        NAMED(ID_TOOL_LINE),
    NAMED(ID_TOOL_RECT),          NAMED(ID_TOOL_ROUNDRECT),   NAMED(ID_TOOL_ELLIPSE),
    NAMED(ID_TOOL_SMOOTH),        NAMED(ID_TOOL_AIR),         NAMED(ID_COLOR_CUSTOM),
    NAMED(ID_IMAGE_CROP),         NAMED(ID_IMAGE_AUTOCROP),   NAMED(ID_IMAGE_ROTATE_LEFT),
    NAMED(ID_IMAGE_ROTATE_RIGHT), NAMED(ID_IMAGE_ROTATE_180), NAMED(ID_IMAGE_INVERT),
    NAMED(ID_IMAGE_GREYSCALE),    NAMED(ID_IMAGE_ROTATE),     NAMED(ID_IMAGE_RESIZE),
    NAMED(ID_VIEW_ZOOM_8),        NAMED(ID_VIEW_ZOOM_16),     NAMED(ID_VIEW_ZOOM_32),
    NAMED(ID_VIEW_GRID),          NAMED(ID_VIEW_STATUS_BAR),  NAMED(ID_EDIT_COLORS),
};

#undef NAMED

// A new id that takes a number another command has would run the wrong handler; the
// build refuses it. The colour buttons' range and the child windows that send
// commands of their own are taken as well.
constexpr bool NumbersAreFree()
{
    // Each pair is compared once: `j` starts after `i`, so an entry never meets itself.
    for (std::size_t i = 0; i < std::size(kCommands); ++i) {
        // The colour range is closed at both ends, so its first and last numbers are refused too.
        const unsigned id = kCommands[i].id;
        if ((id >= ID_COLOR_FIRST && id <= ID_COLOR_LAST) || id == ID_TOOL_OPTIONS || id == ID_TEXT_BOX)
            return false;
        for (std::size_t j = i + 1; j < std::size(kCommands); ++j)
            if (kCommands[i].id == kCommands[j].id)
                return false;
    }
    return true;
}
static_assert(NumbersAreFree(), "a command id in src/ids/daubery_ids.h takes a number already taken");
} // namespace

unsigned CommandIdByName(std::string_view name)
{
    // The match is exact, case included: `id_edit_undo` finds nothing.
    for (const NamedCommand& c : kCommands)
        if (c.name == name)
            return c.id;
    // Callers read 0 as "no such command", so no entry may have the id 0.
    return 0;
}
