#include "app/app_resources.h"

#include "app/resources/artwork.h"
#include "ids/daubery_ids.h"
#include "platform/framework/doc_manager.h"
#include "platform/framework/resources.h"

std::vector<MenuItem> MakeMainMenu()
{
    auto item = [](const char* text, UINT id) { return MenuItem{text, id, {}}; };
    MenuItem sep{"", 0, {}};
    return {
        MenuItem{"File",
                 0,
                 {item("New", ID_FILE_NEW), item("Open...", ID_FILE_OPEN), item("Save", ID_FILE_SAVE),
                  item("Save As...", ID_FILE_SAVE_AS), sep, item("Slide show...", ID_FILE_SLIDESHOW), sep,
                  item("Exit", ID_APP_EXIT)}},
        MenuItem{"Edit",
                 0,
                 {item("Undo", ID_EDIT_UNDO), sep, item("Cut", ID_EDIT_CUT), item("Copy", ID_EDIT_COPY),
                  item("Paste", ID_EDIT_PASTE), item("Clear selection", ID_EDIT_CLEAR),
                  item("Select All", ID_EDIT_SELECT_ALL)}},
        MenuItem{"Options",
                 0,
                 {item("Attributes...", ID_IMAGE_ATTRIBUTES), item("Stretch...", ID_IMAGE_STRETCH),
                  item("Flip Horizontal", ID_IMAGE_FLIP_H), item("Flip Vertical", ID_IMAGE_FLIP_V), sep,
                  item("Show font info...", ID_FONT_INFO)}},
        MenuItem{"About", 0, {item("About Daubery WindowsMobile 5.0 ...", ID_APP_ABOUT)}},
    };
}

std::vector<ACCEL> MakeAccelerators()
{
    return {
        {'N', MOD_CONTROL, ID_FILE_NEW},
        {'O', MOD_CONTROL, ID_FILE_OPEN},
        {'S', MOD_CONTROL, ID_FILE_SAVE},
        {VK_F1 + 3, MOD_ALT, ID_APP_EXIT},
        {'Z', MOD_CONTROL, ID_EDIT_UNDO},
        {VK_BACK, MOD_ALT, ID_EDIT_UNDO},
        {'X', MOD_CONTROL, ID_EDIT_CUT},
        {VK_DELETE, MOD_SHIFT, ID_EDIT_CUT},
        {'C', MOD_CONTROL, ID_EDIT_COPY},
        {VK_INSERT, MOD_CONTROL, ID_EDIT_COPY},
        {'V', MOD_CONTROL, ID_EDIT_PASTE},
        {VK_INSERT, MOD_SHIFT, ID_EDIT_PASTE},
        {VK_DELETE, 0, ID_EDIT_CLEAR},
        {'A', MOD_CONTROL, ID_EDIT_SELECT_ALL},
        {'E', MOD_CONTROL, ID_IMAGE_ATTRIBUTES},
        {'W', MOD_CONTROL, ID_IMAGE_STRETCH},
        {VK_F1 + 5, 0, ID_NEXT_PANE},
        {VK_F1 + 5, MOD_SHIFT, ID_PREV_PANE},
    };
}

void RegisterAppResources()
{
    RegisterStringResource(IDS_APP_TITLE, "Daubery WindowsMobile 5.0");
    RegisterStringResource(
        IDR_MAINFRAME, "Daubery WindowsMobile 5.0\n\nDaubery WindowsMobile 5.0\n\n.BMP\nDauberyWM5.Document\n"
                       "DauberyWM5 Document");
    RegisterStringResource(AFX_IDS_OPENFILE, "Open");
    RegisterStringResource(AFX_IDS_SAVEFILE, "Save As");
    RegisterStringResource(IDS_MENU_FILE, "File");
    RegisterStringResource(IDS_MENU_EDIT, "Edit");
    RegisterStringResource(IDS_MENU_OPTIONS, "Options");
    RegisterStringResource(IDS_MENU_ABOUT, "About");
    RegisterArtwork();
}
