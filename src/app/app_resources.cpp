/*
 * Builds the program's fixed user interface data: the main menu as a tree of MenuItem values, the
 * keyboard table, and the strings that are looked up by id. The three parts share no state and are
 * tied together only by the command ids, so a command's menu entry, key and prompt agree because
 * each names the same id. Menu texts are translated while the menu is being built, whereas the
 * registered strings are stored in English and translated on loading. Registration has to come
 * before anything loads a string, which is why start-up does it first.
 */
#include "app/app_resources.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "app/resources/artwork.h"
#include "ids/daubery_ids.h"
#include "platform/framework/doc_manager.h"
#include "platform/framework/mnemonic.h"
#include "platform/framework/resources.h"
#include "platform/framework/translation.h"

// The menu is made afresh from the list passed in and keeps no link to it, so a change in the
// recent files shows only in a menu built afterwards. An empty list leaves out the numbered
// entries, the command that clears them and their separator.
std::vector<MenuItem> MakeMainMenu(const std::vector<std::string>& recent)
{
    // "&" marks the mnemonic, in the English text and in each translation.
    auto item = [](const char* marked, UINT id) {
        MenuItem m{"", id, {}};
        // The whole marked text is translated before it is split, so a translation can put its "&"
        // before a different letter than the English does. "Sen&d..." is shown as "Send..." with
        // the d as its mnemonic.
        m.mnemonic = SplitMnemonic(Tr(marked), &m.text);
        return m;
    };
    auto popup = [&item](const char* marked, std::vector<MenuItem> items) {
        // A submenu title carries id 0 because it opens a list and runs no command of its own; its
        // text and items tell it from a separator, which has id 0 too.
        MenuItem m = item(marked, 0);
        m.items = std::move(items);
        return m;
    };
    // One value with no text, no id and no items, copied wherever a menu needs a dividing line.
    MenuItem sep{"", 0, {}};
    // TrLater only marks the literal for translation and passes the English on; the lookup happens
    // in item(). A text without the mark would still reach Tr.
    std::vector<MenuItem> file = {item(TrLater("&New"), ID_FILE_NEW),
                                  item(TrLater("&Open..."), ID_FILE_OPEN),
                                  item(TrLater("&Save"), ID_FILE_SAVE),
                                  item(TrLater("Save &As..."), ID_FILE_SAVE_AS),
                                  item(TrLater("&Print..."), ID_FILE_PRINT),
                                  item(TrLater("Sen&d..."), ID_FILE_SEND_MAIL),
                                  sep,
                                  item(TrLater("S&lide show..."), ID_FILE_SLIDESHOW),
                                  sep};
    // "1 name" to "8 name", each chosen by its digit; the path where the pointer rests.
    const std::size_t shown = std::min<std::size_t>(recent.size(), ID_FILE_MRU_LAST - ID_FILE_MRU_FIRST + 1);
    // The cap on shown keeps the ids within ID_FILE_MRU_FIRST to ID_FILE_MRU_LAST, and the digit a
    // single character. With three recent files, k runs from 0 to 2, giving the digits 1 to 3 and
    // the ids ID_FILE_MRU_FIRST to ID_FILE_MRU_FIRST + 2. The id is thus the index into the list,
    // offset by the first id.
    for (std::size_t k = 0; k < shown; ++k) {
        const char digit = static_cast<char>('1' + k);
        MenuItem m{"", ID_FILE_MRU_FIRST + static_cast<UINT>(k), {}};
        // The mnemonic is set by hand because a file name must not go through item(): there it
        // would be looked up as a text to translate, and an "&" in it, as in "R&D.bmp", would be
        // taken for a mark.
        m.mnemonic = static_cast<char32_t>(digit);
        // Only the last part of the path is shown, so "/home/u/cat.bmp" in first place reads "1
        // cat.bmp". Files of the same name in different folders differ here only by their digit,
        // and the tip tells them apart.
        m.text = std::string(1, digit) + " " + std::filesystem::path(recent[k]).filename().string();
        m.toolTip = recent[k];
        file.push_back(std::move(m));
    }
    // The separator added before the loop already divides Exit from the slide show. A second one
    // is needed only when entries stand between them; adding it regardless would leave two in a
    // row for an empty list.
    if (shown) {
        file.push_back(item(TrLater("&Clear Recent"), ID_FILE_CLEAR_RECENT));
        file.push_back(sep);
    }
    file.push_back(item(TrLater("E&xit"), ID_APP_EXIT));
    // The mnemonics differ within each menu in English, and a new item should keep to that. Save
    // has the S in File, so Save As takes A, Send takes D and the slide show L; the zooms use 8, 1
    // and 3. The same letter may recur in another menu.
    return {
        popup(TrLater("&File"), std::move(file)),
        popup(TrLater("&Edit"),
              {item(TrLater("&Undo"), ID_EDIT_UNDO), item(TrLater("&Redo"), ID_EDIT_REDO), sep,
               item(TrLater("Cu&t"), ID_EDIT_CUT), item(TrLater("&Copy"), ID_EDIT_COPY),
               item(TrLater("&Paste"), ID_EDIT_PASTE), item(TrLater("C&lear selection"), ID_EDIT_CLEAR),
               item(TrLater("Select &All"), ID_EDIT_SELECT_ALL)}),
        popup(TrLater("&View"),
              {item(TrLater("&Fit"), ID_VIEW_FIT), item(TrLater("&Actual size"), ID_VIEW_ACTUAL_SIZE), sep,
               item(TrLater("Zoom &8x"), ID_VIEW_ZOOM_8), item(TrLater("Zoom &16x"), ID_VIEW_ZOOM_16),
               item(TrLater("Zoom &32x"), ID_VIEW_ZOOM_32), sep, item(TrLater("Show &Grid"), ID_VIEW_GRID),
               item(TrLater("Status &Bar"), ID_VIEW_STATUS_BAR)}),
        popup(TrLater("&Options"),
              {item(TrLater("&Attributes..."), ID_IMAGE_ATTRIBUTES),
               item(TrLater("&Stretch..."), ID_IMAGE_STRETCH), item(TrLater("Resi&ze..."), ID_IMAGE_RESIZE),
               item(TrLater("Flip &Horizontal"), ID_IMAGE_FLIP_H),
               item(TrLater("Flip &Vertical"), ID_IMAGE_FLIP_V),
               item(TrLater("Rotate &Left"), ID_IMAGE_ROTATE_LEFT),
               item(TrLater("&Rotate Right"), ID_IMAGE_ROTATE_RIGHT),
               item(TrLater("Rotate &180\u00B0"), ID_IMAGE_ROTATE_180),
               item(TrLater("Ro&tate..."), ID_IMAGE_ROTATE), sep,
               item(TrLater("&Crop to Selection"), ID_IMAGE_CROP),
               item(TrLater("A&utocrop"), ID_IMAGE_AUTOCROP),
               item(TrLater("&Invert Colours"), ID_IMAGE_INVERT),
               item(TrLater("&Greyscale"), ID_IMAGE_GREYSCALE), sep,
               item(TrLater("Show &font info..."), ID_FONT_INFO),
               item(TrLater("&Edit Colours..."), ID_EDIT_COLORS)}),
        popup(TrLater("&About"), {item(TrLater("&About Daubery WindowsMobile 5.0 ..."), ID_APP_ABOUT)}),
    };
}

// Each row is a key, its modifiers and the command it sends. A command may have several rows, but
// no combination of key and modifiers occurs twice; check this when adding one, since Ctrl+X and
// Ctrl+Shift+X already mean different things.
std::vector<ACCEL> MakeAccelerators()
{
    // Function keys are counted up from VK_F1, so VK_F1 + 3 is F4 and VK_F1 + 5 is F6. The pane
    // commands have no entry in the main menu.
    return {
        {'N', MOD_CONTROL, ID_FILE_NEW},
        {'O', MOD_CONTROL, ID_FILE_OPEN},
        {'S', MOD_CONTROL, ID_FILE_SAVE},
        {'P', MOD_CONTROL, ID_FILE_PRINT},
        // Ctrl+Q first: the menu shows the first key of a command.
        {'Q', MOD_CONTROL, ID_APP_EXIT},
        {VK_F1 + 3, MOD_ALT, ID_APP_EXIT},
        {'Z', MOD_CONTROL, ID_EDIT_UNDO},
        {VK_BACK, MOD_ALT, ID_EDIT_UNDO},
        {'Y', MOD_CONTROL, ID_EDIT_REDO},
        {'Z', MOD_CONTROL | MOD_SHIFT, ID_EDIT_REDO},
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
        {'W', MOD_CONTROL | MOD_SHIFT, ID_IMAGE_RESIZE},
        {'X', MOD_CONTROL | MOD_SHIFT, ID_IMAGE_CROP},
        {'L', MOD_CONTROL, ID_IMAGE_ROTATE_LEFT},
        {'R', MOD_CONTROL, ID_IMAGE_ROTATE_RIGHT},
        {'I', MOD_CONTROL, ID_IMAGE_INVERT},
        {'0', MOD_CONTROL, ID_VIEW_ACTUAL_SIZE},
        {VK_F1 + 5, 0, ID_NEXT_PANE},
        {VK_F1 + 5, MOD_SHIFT, ID_PREV_PANE},
    };
}

void RegisterAppResources()
{
    RegisterStringResource(IDS_APP_TITLE, "Daubery WindowsMobile 5.0");
    // The fields are separated by line breaks and told apart by position, as in an MFC document
    // template string. There are seven here, the second and fourth empty, so removing a break
    // would shift the extension and the type names into the wrong places.
    RegisterStringResource(
        IDR_MAINFRAME, "Daubery WindowsMobile 5.0\n\nDaubery WindowsMobile 5.0\n\n.BMP\nDauberyWM5.Document\n"
                       "DauberyWM5 Document");
    RegisterStringResource(AFX_IDS_OPENFILE, TrLater("Open"));
    RegisterStringResource(AFX_IDS_SAVEFILE, TrLater("Save As"));
    // These names have no "&", so they are separate texts from the menu titles such as "&File";
    // rewording one leaves the other as it was.
    RegisterStringResource(IDS_MENU_FILE, TrLater("File"));
    RegisterStringResource(IDS_MENU_EDIT, TrLater("Edit"));
    RegisterStringResource(IDS_MENU_OPTIONS, TrLater("Options"));
    RegisterStringResource(IDS_MENU_ABOUT, TrLater("About"));
    RegisterStringResource(IDS_MENU_VIEW, TrLater("View"));
    // Prompt strings: what the command does, then after the line break its short name,
    // which buttons show as their tip. Each is looked up in the user's language when
    // it is loaded.
    static const std::pair<UINT, const char*> prompts[] = {
        {ID_FILE_NEW, TrLater("Create a new document\nNew")},
        {ID_VIEW_FIT, TrLater("Show the whole picture in the window\nFit")},
        {ID_VIEW_ACTUAL_SIZE, TrLater("Show the picture at its actual size\nActual size")},
        {ID_VIEW_ZOOM_8, TrLater("Show the picture eight times its size\nZoom 8x")},
        {ID_VIEW_ZOOM_16, TrLater("Show the picture sixteen times its size\nZoom 16x")},
        {ID_VIEW_ZOOM_32, TrLater("Show the picture thirty-two times its size\nZoom 32x")},
        {ID_VIEW_GRID, TrLater("Show a grid between the pixels at 8x and closer\nShow Grid")},
        {ID_VIEW_STATUS_BAR, TrLater("Show or hide the status bar\nStatus Bar")},
        {ID_FILE_OPEN, TrLater("Open an existing document\nOpen")},
        {ID_FILE_SAVE, TrLater("Save the active document\nSave")},
        {ID_FILE_SAVE_AS, TrLater("Save the active document with a new name\nSave As")},
        {ID_FILE_PRINT, TrLater("Print the picture, after a preview\nPrint")},
        {ID_APP_EXIT, TrLater("Quit the application; prompts to save documents\nExit")},
        {ID_EDIT_UNDO, TrLater("Undo the last action\nUndo")},
        {ID_EDIT_REDO, TrLater("Redo the action last undone\nRedo")},
        {ID_EDIT_CUT, TrLater("Cut the selection and put it on the Clipboard\nCut")},
        {ID_EDIT_COPY, TrLater("Copy the selection and put it on the Clipboard\nCopy")},
        {ID_EDIT_PASTE, TrLater("Insert Clipboard contents\nPaste")},
        {ID_EDIT_CLEAR, TrLater("Erase the selection\nErase")},
        {ID_EDIT_SELECT_ALL, TrLater("Select the entire document\nSelect All")},
        {ID_IMAGE_ATTRIBUTES, TrLater("Attributes\nAttributes")},
        {ID_IMAGE_STRETCH, TrLater("Stretch\nStretch")},
        {ID_IMAGE_FLIP_H, TrLater("Flip Horizontal")},
        {ID_IMAGE_FLIP_V, TrLater("Flip Vertical")},
        {ID_IMAGE_ROTATE_LEFT, TrLater("Turn the picture a quarter anticlockwise\nRotate Left")},
        {ID_IMAGE_ROTATE_RIGHT, TrLater("Turn the picture a quarter clockwise\nRotate Right")},
        {ID_IMAGE_ROTATE_180, TrLater("Turn the picture half round\nRotate 180\u00B0")},
        {ID_IMAGE_RESIZE, TrLater("Resize the picture to a size in pixels\nResize")},
        {ID_IMAGE_ROTATE, TrLater("Turn the picture by any angle\nRotate")},
        {ID_IMAGE_CROP, TrLater("Cut the picture to the selection\nCrop to Selection")},
        {ID_IMAGE_AUTOCROP, TrLater("Cut away the plain border\nAutocrop")},
        {ID_EDIT_COLORS, TrLater("Choose any colour for the selected colour button\nEdit Colours")},
        {ID_IMAGE_INVERT, TrLater("Invert the colours of the selection or picture\nInvert Colours")},
        {ID_IMAGE_GREYSCALE, TrLater("Make the selection or picture grey\nGreyscale")},
        {ID_TOGGLE_TOOLBOX, TrLater("Show/hide tool box")},
        {ID_TOGGLE_PALETTE, TrLater("Show/hide pallete box")},
        {ID_FILE_SEND_MAIL, TrLater("Send mail\nSend mail")},
        {ID_NEXT_PANE, TrLater("Switch to the next window pane\nNext Pane")},
        {ID_PREV_PANE, TrLater("Switch back to the previous window pane\nPrevious Pane")},
        // The tools, so that every button of the palette has a tip.
        {ID_TOOL_SELECT, TrLater("Select a rectangle\nSelect")},
        {ID_TOOL_ERASER, TrLater("Erase with the background colour\nEraser")},
        {ID_TOOL_PICKER, TrLater("Pick a colour from the picture\nPick colour")},
        {ID_TOOL_ZOOM, TrLater("Choose the zoom\nZoom")},
        {ID_TOOL_PEN, TrLater("Draw thin lines\nPen")},
        {ID_TOOL_BRUSH, TrLater("Paint with the brush\nBrush")},
        {ID_TOOL_FILL, TrLater("Fill an area with the colour\nFill")},
        {ID_TOOL_TEXT, TrLater("Write text\nText")},
        {ID_TOOL_LINE, TrLater("Draw a straight line\nLine")},
        {ID_TOOL_RECT, TrLater("Draw a rectangle\nRectangle")},
        {ID_TOOL_ROUNDRECT, TrLater("Draw a rounded rectangle\nRounded rectangle")},
        {ID_TOOL_ELLIPSE, TrLater("Draw an ellipse\nEllipse")},
        {ID_TOOL_SMOOTH, TrLater("Smooth the picture\nSmooth")},
        {ID_TOOL_AIR, TrLater("Spray with the airbrush\nAirbrush")},
    };
    // Each id has one row in the table, so the order of the rows does not matter.
    for (const auto& [id, text] : prompts)
        RegisterStringResource(id, text);
    RegisterArtwork();
}
