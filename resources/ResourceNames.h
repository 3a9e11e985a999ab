// The names of the program's resources, shared by the resource script and the code that
// loads them: bare names, as the script takes them (quoted ones would run together with the
// file names beside them); the code takes each as text through RES_TEXT. The stored layouts
// name their icons and pictures themselves, as data.
#pragma once

#define RES_MAIN_ICON MAINICON
#define RES_ABOUT_ICON ABOUTICON
#define RES_PICTURE1 PICTURE1
#define RES_PICTURE2 PICTURE2
#define RES_PROGRAM_ICON_PICTURE PROGRAMICON

// The stored layouts of the four forms.
#define RES_LAYOUT_MAIN_WINDOW TFORM1
#define RES_LAYOUT_ABOUT_BOX TABOUTBOX
#define RES_LAYOUT_SPLASH TSPLASH
#define RES_LAYOUT_BLANK_SCREEN TSSAVER

#ifndef RC_INVOKED
// A resource name above as the text that FindResource and LoadIcon take: "MAINICON".
#define RES_TEXT(name) RES_TEXT_OF_(name)
#define RES_TEXT_OF_(name) #name
#endif
