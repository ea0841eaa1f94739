// Identifiers of the dialog templates, their controls and the icon; shared by code, resources and
// tests.
#pragma once

#define IDI_TVIX 9000

#define IDD_MAIN 1000
#define IDD_OPTIONS 202
#define IDD_PAGE_INTERFACE 3000
#define IDD_PAGE_INSIDE 4000
#define IDD_PAGE_CLASS 5000

// Main dialog
#define IDC_HOOK 1109
#define IDC_PANEL 1110
#define IDC_OPTIONS 1111
#define IDC_EXIT 1112
#define IDC_MINIMIZE 1201
#define IDC_MAXIMIZE 1202
#define IDC_RESTORE 1203
#define IDC_TOPMOST 1204
#define IDC_CLOSE 1205
#define IDC_CLOSE_MENU 1206
#define IDC_ENABLE 1207
#define IDC_VISIBLE 1208
#define IDC_TAB 1001

// Interface page
#define IDC_IF_GROUP 3019
#define IDC_IF_TEXT_LABEL 3001
#define IDC_WINDOW_TEXT 3002
#define IDC_IF_SIZE_LABEL 3020
#define IDC_WIDTH 3004
#define IDC_IF_HEIGHT_LABEL 3005
#define IDC_HEIGHT 3006
#define IDC_IF_WIDTH_LABEL 3021
#define IDC_WIDTH_UPDOWN 3007
#define IDC_HEIGHT_UPDOWN 3008
#define IDC_IF_X_LABEL 5009
#define IDC_IF_Y_LABEL 5010
#define IDC_POS_X 5007
#define IDC_POS_Y 5006
#define IDC_X_UPDOWN 3013
#define IDC_Y_UPDOWN 3014
#define IDC_IF_CLIENT_LABEL 3022
#define IDC_CLIENT_WIDTH 3009
#define IDC_IF_CLIENT_HEIGHT_LABEL 3010
#define IDC_CLIENT_HEIGHT 3011
#define IDC_IF_CLIENT_WIDTH_LABEL 3012
#define IDC_IF_STYLES_LABEL 3017
#define IDC_IF_EXSTYLES_LABEL 3018
#define IDC_STYLE_WORD 5011
#define IDC_STYLE_LIST 3015
#define IDC_EXSTYLE_WORD 5012
#define IDC_EXSTYLE_LIST 3016

// Inside page
#define IDC_IN_GROUP 4001
#define IDC_IN_HANDLE_LABEL 4010
#define IDC_HANDLE 4011
#define IDC_IN_WNDPROC_LABEL 4012
#define IDC_WNDPROC 4013
#define IDC_IN_THREAD_LABEL 4008
#define IDC_THREAD_ID 4009
#define IDC_IN_PROCESS_LABEL 4006
#define IDC_PROCESS_ID 4007
#define IDC_IN_USERDATA_LABEL 4002
#define IDC_USERDATA 4003
#define IDC_IN_EXTRA_LABEL 4004
#define IDC_EXTRA_WORD 4005
#define IDC_IN_EXTRA_SIZE_LABEL 5016
#define IDC_EXTRA_SIZE 5017
#define IDC_SUBCLASSED 5024
#define IDC_COLOR 5027
#define IDC_IN_COLOR_LABEL 5026

// Class page
#define IDC_CL_GROUP 5003
#define IDC_CL_NAME_LABEL 5001
#define IDC_CLASS_NAME 5002
#define IDC_CLASS_EXTRA_WORD 5014
#define IDC_CL_EXTRA_LABEL 5015
#define IDC_CLASS_EXTRA_SIZE 5018
#define IDC_CL_EXTRA_SIZE_LABEL 5019
#define IDC_CL_STYLES_LABEL 5020
#define IDC_CLASS_STYLE_WORD 5021
#define IDC_CLASS_STYLE_LIST 5022

// Options dialog
#define IDC_OPT_SPY_GROUP 2020
#define IDC_OPT_HOTKEY_LABEL 2021
#define IDC_OPT_HOTKEY 2022
#define IDC_OPT_SHOW_FRAME 2023
#define IDC_OPT_SPY_SELF 2024
#define IDC_OPT_DIGITS_GROUP 2025
#define IDC_OPT_DECIMAL 2026
#define IDC_OPT_HEX 2027
#define IDC_OPT_INTERFACE_GROUP 2028
#define IDC_OPT_LANGUAGE_LABEL 2029
#define IDC_OPT_LANGUAGE 2030
#define IDC_OPT_OK 2031
#define IDC_OPT_APPLY 2032
#define IDC_OPT_CANCEL 2033

// Commands of copying: a value, and the report of the target (a multiple of 16, as the system
// menu wants its items' identifiers).
#define IDM_COPY_VALUE 6101
#define IDM_COPY_ALL 6112

// The Messages window: the message log of a window
#define IDC_SHOW_MESSAGES 1114
#define IDD_MESSAGES 8000
#define IDC_MSG_PAUSE 8001
#define IDC_MSG_CLEAR 8002
#define IDC_MSG_FOLLOW 8003
#define IDC_MSG_SCOPE_LABEL 8004
#define IDC_MSG_SCOPE 8005
#define IDC_MSG_HIDE 8006
#define IDC_MSG_SHOW_ALL 8007
#define IDC_MSG_SAVE 8008
#define IDC_MSG_MOUSE 8010 // the eight group boxes follow in the order of MessageGroup
#define IDC_MSG_KEYBOARD 8011
#define IDC_MSG_PAINT 8012
#define IDC_MSG_NONCLIENT 8013
#define IDC_MSG_WINDOW 8014
#define IDC_MSG_FOCUS 8015
#define IDC_MSG_NOTIFY 8016
#define IDC_MSG_OTHER 8017
#define IDC_MSG_LIST 8020
#define IDC_MSG_STATUS 8021
// The Messages window's own command: copy the selected lines (Ctrl+C).
#define IDM_MSG_COPY 8030
#define IDM_MSG_SELECT_ALL 8031

// The global hot key that flips spying, registered for the main dialog.
#define SPY_HOTKEY_ID 1000
