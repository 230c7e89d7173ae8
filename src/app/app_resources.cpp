#include "app/app_resources.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "app/resources/artwork.h"
#include "ids/daubery_ids.h"
#include "platform/framework/doc_manager.h"
#include "platform/framework/resources.h"

std::vector<MenuItem> MakeMainMenu(const std::vector<std::string>& recent)
{
    // The letter after each text is the item's mnemonic.
    auto item = [](const char* text, UINT id, char mnemonic) {
        MenuItem m{text, id, {}};
        m.mnemonic = mnemonic;
        return m;
    };
    auto popup = [](const char* text, char mnemonic, std::vector<MenuItem> items) {
        MenuItem m{text, 0, std::move(items)};
        m.mnemonic = mnemonic;
        return m;
    };
    MenuItem sep{"", 0, {}};
    std::vector<MenuItem> file = {item("New", ID_FILE_NEW, 'N'),
                                  item("Open...", ID_FILE_OPEN, 'O'),
                                  item("Save", ID_FILE_SAVE, 'S'),
                                  item("Save As...", ID_FILE_SAVE_AS, 'A'),
                                  item("Send...", ID_FILE_SEND_MAIL, 'd'),
                                  sep,
                                  item("Slide show...", ID_FILE_SLIDESHOW, 'l'),
                                  sep};
    // "1 name" to "8 name", each chosen by its digit; the path where the pointer rests.
    const std::size_t shown = std::min<std::size_t>(recent.size(), ID_FILE_MRU_LAST - ID_FILE_MRU_FIRST + 1);
    for (std::size_t k = 0; k < shown; ++k) {
        const char digit = static_cast<char>('1' + k);
        MenuItem m = item("", ID_FILE_MRU_FIRST + static_cast<UINT>(k), digit);
        m.text = std::string(1, digit) + " " + std::filesystem::path(recent[k]).filename().string();
        m.toolTip = recent[k];
        file.push_back(std::move(m));
    }
    if (shown) {
        file.push_back(item("Clear Recent", ID_FILE_CLEAR_RECENT, 'C'));
        file.push_back(sep);
    }
    file.push_back(item("Exit", ID_APP_EXIT, 'x'));
    return {
        popup("File", 'F', std::move(file)),
        popup("Edit", 'E',
              {item("Undo", ID_EDIT_UNDO, 'U'), item("Redo", ID_EDIT_REDO, 'R'), sep,
               item("Cut", ID_EDIT_CUT, 't'), item("Copy", ID_EDIT_COPY, 'C'),
               item("Paste", ID_EDIT_PASTE, 'P'), item("Clear selection", ID_EDIT_CLEAR, 'l'),
               item("Select All", ID_EDIT_SELECT_ALL, 'A')}),
        popup("View", 'V',
              {item("Fit", ID_VIEW_FIT, 'F'), item("Actual size", ID_VIEW_ACTUAL_SIZE, 'A'), sep,
               item("Zoom 8x", ID_VIEW_ZOOM_8, '8'), item("Zoom 16x", ID_VIEW_ZOOM_16, '1'),
               item("Zoom 32x", ID_VIEW_ZOOM_32, '3'), sep, item("Show Grid", ID_VIEW_GRID, 'G'),
               item("Status Bar", ID_VIEW_STATUS_BAR, 'B')}),
        popup("Options", 'O',
              {item("Attributes...", ID_IMAGE_ATTRIBUTES, 'A'), item("Stretch...", ID_IMAGE_STRETCH, 'S'),
               item("Resize...", ID_IMAGE_RESIZE, 'z'), item("Flip Horizontal", ID_IMAGE_FLIP_H, 'H'),
               item("Flip Vertical", ID_IMAGE_FLIP_V, 'V'), item("Rotate Left", ID_IMAGE_ROTATE_LEFT, 'L'),
               item("Rotate Right", ID_IMAGE_ROTATE_RIGHT, 'R'),
               item("Rotate 180\u00B0", ID_IMAGE_ROTATE_180, '1'), item("Rotate...", ID_IMAGE_ROTATE, 't'),
               sep, item("Crop to Selection", ID_IMAGE_CROP, 'C'), item("Autocrop", ID_IMAGE_AUTOCROP, 'u'),
               item("Invert Colours", ID_IMAGE_INVERT, 'I'), item("Greyscale", ID_IMAGE_GREYSCALE, 'G'), sep,
               item("Show font info...", ID_FONT_INFO, 'f')}),
        popup("About", 'A', {item("About Daubery WindowsMobile 5.0 ...", ID_APP_ABOUT, 'A')}),
    };
}

std::vector<ACCEL> MakeAccelerators()
{
    return {
        {'N', MOD_CONTROL, ID_FILE_NEW},
        {'O', MOD_CONTROL, ID_FILE_OPEN},
        {'S', MOD_CONTROL, ID_FILE_SAVE},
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
    RegisterStringResource(
        IDR_MAINFRAME, "Daubery WindowsMobile 5.0\n\nDaubery WindowsMobile 5.0\n\n.BMP\nDauberyWM5.Document\n"
                       "DauberyWM5 Document");
    RegisterStringResource(AFX_IDS_OPENFILE, "Open");
    RegisterStringResource(AFX_IDS_SAVEFILE, "Save As");
    RegisterStringResource(IDS_MENU_FILE, "File");
    RegisterStringResource(IDS_MENU_EDIT, "Edit");
    RegisterStringResource(IDS_MENU_OPTIONS, "Options");
    RegisterStringResource(IDS_MENU_ABOUT, "About");
    RegisterStringResource(IDS_MENU_VIEW, "View");
    // Prompt strings: what the command does, then after the line break its short name,
    // which buttons show as their tip.
    static const std::pair<UINT, const char*> prompts[] = {
        {ID_FILE_NEW, "Create a new document\nNew"},
        {ID_VIEW_FIT, "Show the whole picture in the window\nFit"},
        {ID_VIEW_ACTUAL_SIZE, "Show the picture at its actual size\nActual size"},
        {ID_VIEW_ZOOM_8, "Show the picture eight times its size\nZoom 8x"},
        {ID_VIEW_ZOOM_16, "Show the picture sixteen times its size\nZoom 16x"},
        {ID_VIEW_ZOOM_32, "Show the picture thirty-two times its size\nZoom 32x"},
        {ID_VIEW_GRID, "Show a grid between the pixels at 8x and closer\nShow Grid"},
        {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nStatus Bar"},
        {ID_FILE_OPEN, "Open an existing document\nOpen"},
        {ID_FILE_SAVE, "Save the active document\nSave"},
        {ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
        {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
        {ID_EDIT_UNDO, "Undo the last action\nUndo"},
        {ID_EDIT_REDO, "Redo the action last undone\nRedo"},
        {ID_EDIT_CUT, "Cut the selection and put it on the Clipboard\nCut"},
        {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard\nCopy"},
        {ID_EDIT_PASTE, "Insert Clipboard contents\nPaste"},
        {ID_EDIT_CLEAR, "Erase the selection\nErase"},
        {ID_EDIT_SELECT_ALL, "Select the entire document\nSelect All"},
        {ID_IMAGE_ATTRIBUTES, "Attributes\nAttributes"},
        {ID_IMAGE_STRETCH, "Stretch\nStretch"},
        {ID_IMAGE_FLIP_H, "Flip Horizontal"},
        {ID_IMAGE_FLIP_V, "Flip Vertical"},
        {ID_IMAGE_ROTATE_LEFT, "Turn the picture a quarter anticlockwise\nRotate Left"},
        {ID_IMAGE_ROTATE_RIGHT, "Turn the picture a quarter clockwise\nRotate Right"},
        {ID_IMAGE_ROTATE_180, "Turn the picture half round\nRotate 180\u00B0"},
        {ID_IMAGE_RESIZE, "Resize the picture to a size in pixels\nResize"},
        {ID_IMAGE_ROTATE, "Turn the picture by any angle\nRotate"},
        {ID_IMAGE_CROP, "Cut the picture to the selection\nCrop to Selection"},
        {ID_IMAGE_AUTOCROP, "Cut away the plain border\nAutocrop"},
        {ID_IMAGE_INVERT, "Invert the colours of the selection or picture\nInvert Colours"},
        {ID_IMAGE_GREYSCALE, "Make the selection or picture grey\nGreyscale"},
        {ID_TOGGLE_TOOLBOX, "Show/hide tool box"},
        {ID_TOGGLE_PALETTE, "Show/hide pallete box"},
        {ID_FILE_SEND_MAIL, "Send mail\nSend mail"},
        {ID_NEXT_PANE, "Switch to the next window pane\nNext Pane"},
        {ID_PREV_PANE, "Switch back to the previous window pane\nPrevious Pane"},
        // The tools, so that every button of the palette has a tip.
        {ID_TOOL_SELECT, "Select a rectangle\nSelect"},
        {ID_TOOL_ERASER, "Erase with the background colour\nEraser"},
        {ID_TOOL_PICKER, "Pick a colour from the picture\nPick colour"},
        {ID_TOOL_ZOOM, "Choose the zoom\nZoom"},
        {ID_TOOL_PEN, "Draw thin lines\nPen"},
        {ID_TOOL_BRUSH, "Paint with the brush\nBrush"},
        {ID_TOOL_FILL, "Fill an area with the colour\nFill"},
        {ID_TOOL_TEXT, "Write text\nText"},
        {ID_TOOL_LINE, "Draw a straight line\nLine"},
        {ID_TOOL_RECT, "Draw a rectangle\nRectangle"},
        {ID_TOOL_ROUNDRECT, "Draw a rounded rectangle\nRounded rectangle"},
        {ID_TOOL_ELLIPSE, "Draw an ellipse\nEllipse"},
        {ID_TOOL_SMOOTH, "Smooth the picture\nSmooth"},
        {ID_TOOL_AIR, "Spray with the airbrush\nAirbrush"},
    };
    for (const auto& [id, text] : prompts)
        RegisterStringResource(id, text);
    RegisterArtwork();
}
