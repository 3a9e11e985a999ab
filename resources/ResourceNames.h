// The names of the program's resources, shared by the resource script and the code that
// loads them. The stored layouts name their icons and pictures themselves, as data.
#pragma once

#define RES_MAIN_ICON "MAINICON"
#define RES_ABOUT_ICON "ABOUTICON"
#define RES_PICTURE1 "PICTURE1"
#define RES_PICTURE2 "PICTURE2"
#define RES_PROGRAM_ICON_PICTURE "PROGRAMICON"

// The stored layouts of the four forms.
#define RES_LAYOUT_MAIN_WINDOW "TFORM1"
#define RES_LAYOUT_ABOUT_BOX "TABOUTBOX"
#define RES_LAYOUT_SPLASH "TSPLASH"
#define RES_LAYOUT_BLANK_SCREEN "TSSAVER"
