"""At start, Dabrelle warns when screen saving is not enabled and opens the display settings;
Utilities > "Control Panel - Desktop Setup" opens them whenever it is chosen."""

import time

from harness import DabrelleTestCase, centre, run_standalone, wait_until

WARNING_TEXT = ("You have not selected a default screensaver.\r\n\r\n"
                "You must select a screen saver so that Dabrelle can activate it when required.")
DISPLAY_SETTINGS_COMMAND = '"rundll32.exe shell32.dll,Control_RunDLL Desk.cpl",00000001)'
MB_OK_ICONWARNING = "00000030"
SS_TYPEMASK, SS_ICON = 0x1F, 0x03
# The program's own calls, and the control-panel runner's call in the process it starts.
APPLET_AND_BOX_CALLS = "KERNEL32.WinExec;user32.MessageBoxA;shell32.Control_RunDLLW"


class ScreenSavingOff(DabrelleTestCase):
    screen_saving = False

    def test_warning_box_then_display_settings_after_it_is_dismissed(self):
        desktop = self.desktop
        desktop.launch(relay=APPLET_AND_BOX_CALLS)
        box = desktop.wait_window("#32770", "Dabrelle", timeout=30)
        self.assertEqual(self.driver("msgbox-text", box), WARNING_TEXT)
        self.assertEqual(self.driver("owner", box), self.driver("find", "TForm1", "Dabrelle"),
                         "the box belongs to the main window")

        controls = self.driver("children", box)
        buttons = [c for c in controls if c["class"] == "Button" and c["visible"]]
        self.assertEqual([b["text"] for b in buttons], ["OK"], "one OK button")
        icons = [c for c in controls
                 if c["class"] == "Static" and c["style"] & SS_TYPEMASK == SS_ICON and c["visible"]]
        self.assertEqual(len(icons), 1, "the box shows an icon")
        # The box's type as the program asked for it: MB_OK with the warning icon, nothing else.
        (message_box,) = desktop.calls("user32.MessageBoxA")
        self.assertIn('"Dabrelle",' + MB_OK_ICONWARNING + ")", message_box)
        time.sleep(0.5)
        desktop.picture("screen-saving-warning")

        time.sleep(1.5)  # the display settings must wait for the user, however long
        self.assertEqual(desktop.calls("KERNEL32.WinExec"), [])
        self.assertEqual(self.driver("wait-process", "rundll32.exe", 0), 0)

        desktop.click(*centre(tuple(buttons[0]["rect"])))
        desktop.wait_window_gone("#32770", "Dabrelle")
        command = desktop.wait_call("KERNEL32.WinExec")
        self.assertIn(DISPLAY_SETTINGS_COMMAND, command)
        self.assertEqual(len(desktop.calls("KERNEL32.WinExec")), 1)
        # The command started the control-panel runner, which asked for the display applet.
        self.assertIn('L"Desk.cpl"', desktop.wait_call("shell32.Control_RunDLLW"))

    def test_pointer_resting_in_the_corner_behind_the_box_brings_the_blank_screen_only_after_it(self):
        # The main window's timer ticks inside the box's loop, before the blank screen has
        # been made: the ticks that reach the delay there must find nothing to show.
        desktop = self.desktop
        desktop.move_pointer(0, 0)  # resting in the corner from before the start
        desktop.launch()
        box = desktop.wait_window("#32770", "Dabrelle", timeout=30)
        delay_row = desktop.child(self.driver("find", "TForm1", "Dabrelle"), "Label15")
        # "4" is the seventh and eighth tick in the corner, twice the delay of 2 seconds.
        wait_until(lambda: not desktop.running() or int(desktop.text(delay_row) or 0) >= 4, 40,
                   what="the delay row to count up to 4 behind the box")
        self.assertTrue(desktop.running(), "the program still runs")
        self.assertFalse(desktop.visible_window("Tssaver"), "no blank screen behind the box")
        self.assertTrue(self.driver("visible", box), "the box stays up")

        self.assertEqual(self.driver("click-button", box, "OK"), 1)
        desktop.wait_window_gone("#32770", "Dabrelle")
        # Once it exists, the blank screen comes at the next tick: the pointer never left.
        screen = desktop.wait_window("Tssaver", timeout=20)
        self.assertTrue(self.driver("topmost", screen), "the program's own blank screen")
        self.assertTrue(desktop.running())

    def test_status_line_says_screensaver_disabled(self):
        desktop = self.desktop
        desktop.launch()
        box = desktop.wait_window("#32770", "Dabrelle", timeout=30)
        self.driver("click-button", box, "OK")
        main = desktop.main_window()
        desktop.wait_text(desktop.child(main, "Label19"), "Screensaver is Disabled.")


class ScreenSavingOn(DabrelleTestCase):
    screen_saving = True

    def test_no_warning_and_no_display_settings(self):
        desktop = self.desktop
        desktop.launch(relay=APPLET_AND_BOX_CALLS)
        main = desktop.main_window()
        desktop.wait_text(desktop.child(main, "Label19"), "Screensaver is Enabled.")
        time.sleep(1)
        self.assertFalse(desktop.visible_window("#32770"), desktop.describe_windows())
        self.assertEqual(desktop.calls("user32.MessageBoxA"), [])
        self.assertEqual(desktop.calls("KERNEL32.WinExec"), [])
        self.assertEqual(desktop.calls("shell32.Control_RunDLLW"), [])
        self.assertEqual(self.driver("wait-process", "rundll32.exe", 0), 0)


class DesktopSetupFromTheMenu(DabrelleTestCase):
    screen_saving = True

    def test_each_choice_of_desktop_setup_opens_the_display_settings_once(self):
        desktop = self.desktop
        desktop.launch(relay=APPLET_AND_BOX_CALLS)
        main = desktop.main_window()
        desktop.wait_text(desktop.child(main, "Label19"), "Screensaver is Enabled.")
        self.assertEqual(desktop.calls("KERNEL32.WinExec"), [], "nothing is run before")
        for choice in (1, 2):
            desktop.open_menu(main, "alt+u")
            desktop.choose_menu_item("d")
            commands = wait_until(lambda: desktop.calls("KERNEL32.WinExec")[choice - 1:], 20,
                                  what=f"the command of choice {choice}")
            self.assertIn(DISPLAY_SETTINGS_COMMAND, commands[0])
            # The command started the control-panel runner, which asked for the display applet.
            applets = wait_until(lambda: desktop.calls("shell32.Control_RunDLLW")[choice - 1:],
                                 20, what=f"the applet of choice {choice}")
            self.assertIn('L"Desk.cpl"', applets[0])
            time.sleep(1)  # anything more that one choice would run
            self.assertEqual(len(desktop.calls("KERNEL32.WinExec")), choice, "one command a choice")
            self.assertEqual(len(desktop.calls("shell32.Control_RunDLLW")), choice)


class ScreenSavingOnButNoScreenSaverChosen(DabrelleTestCase):
    """Some systems report screen saving as enabled while "(None)" is chosen as the screen
    saver: there is nothing to start, so the program treats screen saving as off."""
    screen_saving = True
    screen_saver_chosen = False

    def test_warning_at_start_disabled_status_and_the_blank_screen_at_the_corner(self):
        desktop = self.desktop
        desktop.launch()
        box = desktop.wait_window("#32770", "Dabrelle", timeout=30)
        self.assertEqual(self.driver("msgbox-text", box), WARNING_TEXT)
        self.assertEqual(self.driver("click-button", box, "OK"), 1)
        desktop.wait_window_gone("#32770", "Dabrelle")
        self.assertEqual(self.driver("screensaver", "get"), 1, "the system says enabled")
        main = desktop.main_window()
        desktop.wait_text(desktop.child(main, "Label19"), "Screensaver is Disabled.")
        desktop.move_pointer(0, 0)
        screen = desktop.wait_window("Tssaver", timeout=10)
        self.assertTrue(self.driver("topmost", screen), "the program's own blank screen")


if __name__ == "__main__":
    run_standalone()
