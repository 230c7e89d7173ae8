// Every number the program gives a command, a window, a timer or a resource. Named here
// once, below every layer, so that a frame, a view and a test all mean the same thing.
#pragma once

// Commands of the menus, the command bar and the accelerators.
inline constexpr unsigned ID_FILE_NEW = 57600;
inline constexpr unsigned ID_FILE_OPEN = 57601;
inline constexpr unsigned ID_FILE_SAVE = 57603;
inline constexpr unsigned ID_FILE_SAVE_AS = 57604;
inline constexpr unsigned ID_FILE_PRINT = 57607;
inline constexpr unsigned ID_FILE_SEND_MAIL = 57612;
// Recent file k (0 newest) is ID_FILE_MRU_FIRST + k.
inline constexpr unsigned ID_FILE_MRU_FIRST = 57616;
inline constexpr unsigned ID_FILE_MRU_LAST = 57623;
inline constexpr unsigned ID_FILE_CLEAR_RECENT = 57624;
inline constexpr unsigned ID_EDIT_CLEAR = 57632;
inline constexpr unsigned ID_EDIT_COPY = 57634;
inline constexpr unsigned ID_EDIT_CUT = 57635;
inline constexpr unsigned ID_EDIT_PASTE = 57637;
inline constexpr unsigned ID_EDIT_SELECT_ALL = 57642;
inline constexpr unsigned ID_EDIT_UNDO = 57643;
inline constexpr unsigned ID_EDIT_REDO = 57644;
inline constexpr unsigned ID_APP_ABOUT = 57664;
inline constexpr unsigned ID_APP_EXIT = 57665;
inline constexpr unsigned ID_NEXT_PANE = 57680;
inline constexpr unsigned ID_PREV_PANE = 57681;
inline constexpr unsigned ID_IMAGE_STRETCH = 32777;
inline constexpr unsigned ID_IMAGE_ATTRIBUTES = 32787;
inline constexpr unsigned ID_FILE_SLIDESHOW = 32791;
inline constexpr unsigned ID_TOGGLE_PALETTE = 32792;
inline constexpr unsigned ID_TOGGLE_TOOLBOX = 32793;
inline constexpr unsigned ID_IMAGE_FLIP_H = 32794;
inline constexpr unsigned ID_IMAGE_FLIP_V = 32795;
inline constexpr unsigned ID_FONT_INFO = 32796;
inline constexpr unsigned ID_VIEW_FIT = 32797;
inline constexpr unsigned ID_VIEW_ACTUAL_SIZE = 32798;
inline constexpr unsigned ID_IMAGE_CROP = 32799;
inline constexpr unsigned ID_IMAGE_AUTOCROP = 32800;
inline constexpr unsigned ID_IMAGE_ROTATE_LEFT = 32801;
inline constexpr unsigned ID_IMAGE_ROTATE_RIGHT = 32802;
inline constexpr unsigned ID_IMAGE_ROTATE_180 = 32803;
inline constexpr unsigned ID_IMAGE_ROTATE = 32804;
inline constexpr unsigned ID_IMAGE_INVERT = 32805;
inline constexpr unsigned ID_IMAGE_GREYSCALE = 32806;
inline constexpr unsigned ID_IMAGE_RESIZE = 32807;
inline constexpr unsigned ID_VIEW_ZOOM_8 = 32808;
inline constexpr unsigned ID_VIEW_ZOOM_16 = 32809;
inline constexpr unsigned ID_VIEW_ZOOM_32 = 32810;
inline constexpr unsigned ID_VIEW_GRID = 32811;
inline constexpr unsigned ID_VIEW_STATUS_BAR = 32830;
// Edit Colours on the selected colour button.
inline constexpr unsigned ID_EDIT_COLORS = 32840;

// Tool commands: the tool palette's buttons. ID_IMAGE_STRETCH sits inside this range
// without being a tool; ID_TOOL_OPTIONS is the option picture below the buttons.
inline constexpr unsigned ID_TOOL_SELECT = 32771;
inline constexpr unsigned ID_TOOL_ERASER = 32772;
inline constexpr unsigned ID_TOOL_PICKER = 32773;
inline constexpr unsigned ID_TOOL_ZOOM = 32774;
inline constexpr unsigned ID_TOOL_PEN = 32775;
inline constexpr unsigned ID_TOOL_BRUSH = 32776;
inline constexpr unsigned ID_TOOL_FILL = 32778;
inline constexpr unsigned ID_TOOL_TEXT = 32779;
inline constexpr unsigned ID_TOOL_LINE = 32780;
inline constexpr unsigned ID_TOOL_RECT = 32781;
inline constexpr unsigned ID_TOOL_ROUNDRECT = 32782;
inline constexpr unsigned ID_TOOL_ELLIPSE = 32783;
inline constexpr unsigned ID_TOOL_SMOOTH = 32784;
inline constexpr unsigned ID_TOOL_AIR = 32785;
inline constexpr unsigned ID_TOOL_OPTIONS = 32786;

// Colour commands: palette slot k is ID_COLOR_FIRST + k; the custom colour has its own id.
inline constexpr unsigned ID_COLOR_FIRST = 1000;
inline constexpr unsigned ID_COLOR_LAST = 1027;
inline constexpr unsigned ID_COLOR_CUSTOM = 1029;

// Timers.
inline constexpr unsigned ID_SLIDE_TIMER = 100;
inline constexpr unsigned ID_AIR_TIMER = 300;
inline constexpr unsigned ID_RECOVERY_TIMER = 400;
inline constexpr unsigned ID_COLOR_HOLD_TIMER = 500;
inline constexpr unsigned ID_LOADING_TIMER = 600;

// Child windows of the main frame and the view.
inline constexpr unsigned ID_COMMAND_BAR = 0xE800;
inline constexpr unsigned ID_COLOR_BAR = 0xE801;
inline constexpr unsigned ID_TOOLS_BAR = 0xE802;
inline constexpr unsigned ID_STATUS_BAR = 0xE803;
inline constexpr unsigned ID_VIEW_PANE = 0xE900;
inline constexpr unsigned IDC_COLOR_SWATCH = 1028;
inline constexpr unsigned ID_TEXT_BOX = 32998;

// Strings. IDR_MAINFRAME also names the menu, the accelerators and the document string.
inline constexpr unsigned IDR_MAINFRAME = 128;
inline constexpr unsigned IDS_MENU_FILE = 301;
inline constexpr unsigned IDS_MENU_EDIT = 302;
inline constexpr unsigned IDS_MENU_OPTIONS = 303;
inline constexpr unsigned IDS_MENU_ABOUT = 304;
inline constexpr unsigned IDS_MENU_VIEW = 305;
inline constexpr unsigned IDS_APP_TITLE = 57344;

// Bitmaps: button strips and the About logo.
inline constexpr unsigned IDB_TOOL_BUTTONS = 102;
inline constexpr unsigned IDB_COMMAND_BAR = 128;
inline constexpr unsigned IDB_ABOUT_LOGO = 172;
inline constexpr unsigned IDB_COLOR_SWATCHES = 184;

// Bitmaps: the option pictures, one per choice, with the choice highlighted.
inline constexpr unsigned IDB_OPTIONS_NONE = 141;
inline constexpr unsigned IDB_ZOOM_1 = 143;
inline constexpr unsigned IDB_ZOOM_2 = 144;
inline constexpr unsigned IDB_ZOOM_4 = 145;
// The zoom bands with none picked: the view is closer than 4x.
inline constexpr unsigned IDB_ZOOM_CLOSER = 142;
// Top to bottom: outline (fill style 0), outline on the background (2), solid (1).
inline constexpr unsigned IDB_FILL_OUTLINE = 146;
inline constexpr unsigned IDB_FILL_BACKGROUND = 147;
inline constexpr unsigned IDB_FILL_SOLID = 148;
inline constexpr unsigned IDB_ERASER_1 = 149;
inline constexpr unsigned IDB_ERASER_2 = 150;
inline constexpr unsigned IDB_ERASER_3 = 151;
inline constexpr unsigned IDB_ERASER_4 = 173;
// Brush tips 1 to 9 are IDB_BRUSH_1 + tip - 1; tips 10 to 12 are IDB_BRUSH_10 + tip - 10.
inline constexpr unsigned IDB_BRUSH_1 = 152;
inline constexpr unsigned IDB_BRUSH_9 = 160;
inline constexpr unsigned IDB_BRUSH_10 = 174;
inline constexpr unsigned IDB_BRUSH_12 = 176;
// Line width bands 0 to 3 are IDB_LINE_0 + band.
inline constexpr unsigned IDB_LINE_0 = 164;
inline constexpr unsigned IDB_LINE_3 = 167;
// Airbrush sizes 0 to 2 are IDB_AIR_0 + size.
inline constexpr unsigned IDB_AIR_0 = 178;
inline constexpr unsigned IDB_AIR_2 = 180;
// Fill tolerance bands 0 to 5 are IDB_TOLERANCE_0 + band.
inline constexpr unsigned IDB_TOLERANCE_0 = 190;
inline constexpr unsigned IDB_TOLERANCE_5 = 195;

// Dialog templates.
inline constexpr unsigned IDD_ABOUTBOX = 100;
inline constexpr unsigned IDD_ABOUTBOX_WIDE = 1052;
inline constexpr unsigned IDD_ATTRIBUTES = 170;
inline constexpr unsigned IDD_EMAIL = 173;
inline constexpr unsigned IDD_STRETCH = 174;
inline constexpr unsigned IDD_ROTATE = 175;
inline constexpr unsigned IDD_RESIZE = 176;
inline constexpr unsigned IDD_EDIT_COLORS = 177;
inline constexpr unsigned IDD_FONT = 1046;

// Controls of the About box. The labels have ids of their own, so each one moves to its own
// place on relayout.
inline constexpr unsigned IDC_LINK_PRODUCT = 1028;
inline constexpr unsigned IDC_LINK_DISTRIBUTOR = 1030;
inline constexpr unsigned IDC_ABOUT_LOGO = 1061;
inline constexpr unsigned IDC_ABOUT_NAME = 1062;
inline constexpr unsigned IDC_ABOUT_VERSION = 1063;
inline constexpr unsigned IDC_ABOUT_MAKER = 1064;
inline constexpr unsigned IDC_ABOUT_DISTRIBUTOR = 1065;

// Controls of the Attributes dialog.
inline constexpr unsigned IDC_ATTR_WIDTH = 182;
inline constexpr unsigned IDC_ATTR_HEIGHT = 183;
inline constexpr unsigned IDC_ATTR_FILE_NAME = 1055;
inline constexpr unsigned IDC_ATTR_SIZE_ON_DISK = 1056;
inline constexpr unsigned IDC_ATTR_INFO = 1057;

// Controls of the Stretch dialog.
inline constexpr unsigned IDC_STRETCH_HORIZONTAL = 1036;
inline constexpr unsigned IDC_STRETCH_VERTICAL = 1037;

// Controls of the Rotate dialog.
inline constexpr unsigned IDC_ROTATE_ANGLE = 1066;

// Controls of the Resize dialog.
inline constexpr unsigned IDC_RESIZE_WIDTH = 1067;
inline constexpr unsigned IDC_RESIZE_HEIGHT = 1068;
inline constexpr unsigned IDC_RESIZE_KEEP_ASPECT = 1069;
inline constexpr unsigned IDC_RESIZE_SMOOTH = 1070;

// Controls of the Edit Colours dialog: the hue and saturation field, the value strip,
// the old and new colours, and the number fields.
inline constexpr unsigned IDC_COLOR_FIELD = 1080;
inline constexpr unsigned IDC_COLOR_VALUE_STRIP = 1081;
inline constexpr unsigned IDC_COLOR_SAMPLE = 1082;
inline constexpr unsigned IDC_COLOR_RED = 1083;
inline constexpr unsigned IDC_COLOR_GREEN = 1084;
inline constexpr unsigned IDC_COLOR_BLUE = 1085;
inline constexpr unsigned IDC_COLOR_HUE = 1086;
inline constexpr unsigned IDC_COLOR_SAT = 1087;
inline constexpr unsigned IDC_COLOR_VAL = 1088;
inline constexpr unsigned IDC_COLOR_HEX = 1089;

// Controls of the mail dialog.
inline constexpr unsigned IDC_EMAIL_TO = 1029;
inline constexpr unsigned IDC_EMAIL_MESSAGE = 1033;
inline constexpr unsigned IDC_EMAIL_SUBJECT = 1035;

// Controls of the font dialog.
inline constexpr unsigned IDC_FONT_SAMPLE = 1040;
inline constexpr unsigned IDC_FONT_SIZE = 1047;
inline constexpr unsigned IDC_FONT_STYLES = 1051;
inline constexpr unsigned IDC_FONT_FACE_LABEL = 1058;
inline constexpr unsigned IDC_FONT_TYPEFACES = 1059;
