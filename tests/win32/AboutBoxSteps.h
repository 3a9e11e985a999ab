// Plays the user's part while a form is up modally: timed steps that run inside the modal
// loop, and real keyboard and mouse input.
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "gui/Form.h"

namespace about_test {

using Step = std::function<void()>;

// The result a form gets when it is still up well after the last step: the test then
// fails instead of hanging.
constexpr int kStillOpen = 99;

// Shows the form modally and runs the steps one after the other, one per timer tick.
int ShowModalWithSteps(gui::TForm& form, std::vector<Step> steps, UINT intervalMs = 250);

// Presses the keys in order and releases them in reverse order, as a chord is typed.
void PressKeys(std::initializer_list<WORD> keys);
// Moves the pointer to the screen point and clicks the left button there.
void ClickAt(POINT screen);
// The centre of a window, in screen coordinates.
POINT CentreOf(HWND hwnd);

}  // namespace about_test
