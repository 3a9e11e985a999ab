"""Dabrelle in the notification area: after its splash screen it shows nothing but its tray
icon; the icon's menu brings up the main window, starts the screen saver or ends the program;
a double click shows and hides the main window, and minimizing sends it back to the tray.

Menus of another process cannot be read under Wine, so what an open menu shows (which item
is bold, which greyed) is read from a picture of it; its items are chosen by clicking them."""

import time

from harness import (HTMINBUTTON, SCREEN_HEIGHT, SCREEN_WIDTH, SW_SHOWMAXIMIZED,
                     SW_SHOWMINNOACTIVE, TRAY_CALLBACK, TRAY_EXIT, TRAY_RESTORE_MAIN_FORM,
                     TRAY_START_SCREEN_SAVER, WM_RBUTTONUP, DabrelleTestCase, centre,
                     run_standalone, wait_until)
import pictures
import traces

TIP = "Dabrelle"
START_SCREEN_SAVER, RESTORE_MAIN_FORM, EXIT = (TRAY_START_SCREEN_SAVER, TRAY_RESTORE_MAIN_FORM,
                                              TRAY_EXIT)
NIM_ADD, NIM_DELETE = "00000000", "00000002"


def distance(point, rect):
    """How far the point lies from the rectangle (0 inside it)."""
    x, y = point
    left, top, right, bottom = rect
    dx = max(left - x, 0, x - (right - 1))
    dy = max(top - y, 0, y - (bottom - 1))
    return max(dx, dy)


class TrayTestCase(DabrelleTestCase):

    def after_splash(self, relay=None, show=None):
        """Starts the program (with the show state given, if any) and waits for its splash to
        go; returns where the screen then shows the tray icon."""
        desktop = self.desktop
        desktop.launch(relay=relay, show=show)
        desktop.wait_window("TSplash", "Morrowfield")
        desktop.wait_window_gone("TSplash", timeout=10)
        wait_until(desktop.tray_window, 10, what="the tray icon's window")
        time.sleep(1)  # the shell draws the new icon
        name = self._testMethodName.removeprefix("test_")
        picture = desktop.picture(f"tray-after-splash-{name}")
        icon = desktop.tray_icon_box(picture)
        self.assertIsNotNone(icon, "the notification area shows an icon")
        return icon

    def double_click_icon(self, icon):
        self.desktop.move_pointer(*centre(icon))
        self.desktop.xdotool("click", "--repeat", 2, "--delay", 80, 1)

    def open_tray_menu(self, icon):
        """Right-clicks the tray icon as the user does; returns the menu's window."""
        self.desktop.click(*centre(icon), button=3)
        return self.desktop.wait_window("#32768", timeout=10)

    def menu_picture(self, menu, name):
        time.sleep(0.3)  # the menu paints itself
        items = pictures.menu_items(self.desktop.picture(name), self.desktop.rect(menu))
        self.assertEqual(len(items), 3, f"three items: {items}")
        return items

    def main_window_shown(self):
        main = self.driver("find", "TForm1", "Dabrelle")
        application = self.driver("find", "TApplication", "Dabrelle")
        return bool(self.driver("visible", main)), bool(self.driver("visible", application))


class TrayIcon(TrayTestCase):

    def test_after_the_splash_only_a_tray_icon_with_the_tip_dabrelle(self):
        desktop = self.desktop
        before = desktop.picture("tray-before-start")
        self.assertIsNone(desktop.tray_icon_box(before), "the notification area starts empty")
        icon = self.after_splash(relay="shell32.Shell_NotifyIconA")
        pid = self.driver("pid", desktop.tray_window())
        time.sleep(2)  # anything that would still come up
        self.assertEqual([w["class"] for w in desktop.program_windows(pid)], [],
                         "no window of the program shows")
        self.assertEqual(self.main_window_shown(), (False, False),
                         "neither the main window nor the application window (the taskbar "
                         "button) is visible")
        picture = desktop.picture("tray-icon")
        self.assertIsNone(desktop.taskbar_buttons_box(picture), "the taskbar shows no button")
        left, top, right, bottom = desktop.tray_icon_box(picture)
        self.assertLessEqual(right - left, 18, "one icon, 16 pixels wide")
        self.assertLessEqual(bottom - top, 18, "one icon, 16 pixels high")
        added = [c for c in desktop.calls("shell32.Shell_NotifyIconA") if f"({NIM_ADD}," in c]
        self.assertEqual(len(added), 1, "one entry is added to the notification area")

        # The tip shows while the pointer rests on the icon.
        x, y = centre(icon)
        desktop.move_pointer(x - 3, y)
        desktop.move_pointer(x, y)
        tip = desktop.wait_window("tooltips_class32", timeout=10)
        desktop.wait_text(tip, TIP)
        time.sleep(0.3)
        desktop.picture("tray-icon-tip")

    def test_right_click_opens_the_menu_with_restore_bold_and_choosing_it_shows_the_main_window(self):
        desktop = self.desktop
        icon = self.after_splash()
        menu = self.open_tray_menu(icon)
        self.assertLessEqual(distance(centre(icon), desktop.rect(menu)), 20,
                             "the menu opens at the pointer, moved to fit on the screen")
        items = self.menu_picture(menu, "tray-menu-while-hidden")
        self.assertTrue(items[RESTORE_MAIN_FORM].bold, f"Restore Main Form is bold: {items}")
        self.assertTrue(items[RESTORE_MAIN_FORM].enabled, f"and enabled: {items}")
        for other in (START_SCREEN_SAVER, EXIT):
            self.assertTrue(items[other].enabled and not items[other].bold, f"{items}")

        desktop.click_menu_item(menu, RESTORE_MAIN_FORM, "tray-menu-choosing-restore")
        desktop.wait_window("TForm1", "Dabrelle")
        wait_until(lambda: self.main_window_shown() == (True, True), 10,
                   what="the main window and the application window to show")
        time.sleep(0.5)
        picture = desktop.picture("tray-main-window-restored")
        self.assertIsNotNone(desktop.taskbar_buttons_box(picture),
                             "the taskbar shows the program's button")
        self.assertIsNotNone(desktop.tray_icon_box(picture), "the tray icon stays")

    def test_while_the_main_window_shows_restore_is_greyed_and_minimize_sends_it_to_the_tray(self):
        desktop = self.desktop
        desktop.launch()
        main = desktop.main_window()
        tray = desktop.tray_window()
        # The shell passes the callback with the pointer where the user clicked: the menu
        # opens there.
        desktop.move_pointer(300, 200)
        self.driver("post", tray, TRAY_CALLBACK, 0, WM_RBUTTONUP)
        menu = desktop.wait_window("#32768", timeout=10)
        self.assertEqual(desktop.rect(menu)[:2], (300, 200), "the menu opens at the pointer")
        desktop.move_pointer(700, 600)  # off the menu, so that no item is highlighted
        items = self.menu_picture(menu, "tray-menu-while-shown")
        self.assertTrue(items[RESTORE_MAIN_FORM].greyed, f"Restore Main Form is greyed: {items}")
        self.assertFalse(items[RESTORE_MAIN_FORM].bold, f"and not bold: {items}")
        desktop.click(700, 600)  # a click elsewhere closes the menu
        desktop.wait_window_gone("#32768", timeout=10)
        self.assertEqual(self.main_window_shown(), (True, True), "nothing was chosen")

        desktop.bring_to_front(main)
        desktop.click(*desktop.caption_button(main, HTMINBUTTON))
        wait_until(lambda: self.main_window_shown() == (False, False), 10,
                   what="the main window and its taskbar button to go")
        time.sleep(0.5)
        picture = desktop.picture("tray-after-minimize")
        self.assertIsNone(desktop.taskbar_buttons_box(picture), "the taskbar shows no button")
        icon = desktop.tray_icon_box(picture)
        self.assertIsNotNone(icon, "the tray icon stays")
        items = self.menu_picture(self.open_tray_menu(icon), "tray-menu-after-minimize")
        self.assertTrue(items[RESTORE_MAIN_FORM].bold and items[RESTORE_MAIN_FORM].enabled,
                        f"Restore Main Form is bold and enabled again: {items}")

    def test_double_click_on_the_icon_shows_and_hides_the_main_window(self):
        desktop = self.desktop
        icon = self.after_splash()
        self.double_click_icon(icon)
        wait_until(lambda: self.main_window_shown() == (True, True), 10,
                   what="the main window to show")
        time.sleep(1)  # the second click of a double click must not be taken for a third
        self.double_click_icon(icon)
        wait_until(lambda: self.main_window_shown() == (False, False), 10,
                   what="the main window to go back to the tray")


class TrayMenuCommands(TrayTestCase):

    def test_start_screen_saver_passes_the_command_even_with_screen_saving_off(self):
        desktop = self.desktop
        icon = self.after_splash(relay=traces.EVENT_CALLS)
        main = self.driver("find", "TForm1", "Dabrelle")
        # Not before the first tick: the main window's creation asks first (see the blank screen).
        desktop.wait_text(desktop.child(main, "Label19"), "Screensaver is Enabled.")
        self.assertEqual(desktop.set_screen_saving(False), 0)
        desktop.wait_text(desktop.child(main, "Label19"), "Screensaver is Disabled.")
        menu = self.open_tray_menu(icon)
        desktop.click_menu_item(menu, START_SCREEN_SAVER, "tray-menu-start-screen-saver")
        wait_until(lambda: [e for e in traces.events(desktop.trace_path)
                            if e.kind == "screen-saver"], 10, what="the screen-saver command")
        time.sleep(2)  # four ticks of the corner watch, with the pointer far from the corner
        commands = [e for e in traces.events(desktop.trace_path) if e.kind == "screen-saver"]
        self.assertEqual([e.hwnd for e in commands], [main],
                         "one screen-saver command, through the main window's default procedure")
        self.assertFalse(desktop.visible_window("Tssaver"), "no blank screen")
        self.assertEqual(self.main_window_shown(), (False, False), "the window stays hidden")

    def test_restore_main_form_chosen_with_the_right_button_shows_the_main_window(self):
        desktop = self.desktop
        icon = self.after_splash()
        menu = self.open_tray_menu(icon)
        self.menu_picture(menu, "tray-menu-before-a-right-click")
        desktop.click_menu_item(menu, RESTORE_MAIN_FORM, "tray-menu-right-click", button=3)
        wait_until(lambda: self.main_window_shown() == (True, True), 20,
                   what="the main window to show after a right click on Restore Main Form")
        desktop.wait_window_gone("#32768", timeout=10)

    def test_exit_ends_the_program_with_exit_code_0_and_the_icon_goes(self):
        desktop = self.desktop
        icon = self.after_splash(relay="shell32.Shell_NotifyIconA")
        menu = self.open_tray_menu(icon)
        desktop.click_menu_item(menu, EXIT, "tray-menu-exit")
        self.assertEqual(desktop.exit_code(timeout=20), 0)
        notify = desktop.calls("shell32.Shell_NotifyIconA")
        self.assertIn(f"({NIM_DELETE},", notify[-1], "the entry is deleted last")
        self.assertFalse(desktop.tray_window(), "the tray component's window is gone")
        time.sleep(0.5)
        self.assertIsNone(desktop.tray_icon_box(desktop.picture("tray-after-exit")),
                          "the notification area is empty again")


class ShowStateAtStart(TrayTestCase):
    """A shortcut set to run minimized or maximized starts the program with that show state;
    the program still starts in the tray, and the tray brings its window back on the screen."""

    def restore_from_the_tray(self, show):
        desktop = self.desktop
        icon = self.after_splash(show=show)
        self.assertEqual(self.main_window_shown(), (False, False), "it starts in the tray")
        self.double_click_icon(icon)
        main = desktop.wait_window("TForm1", "Dabrelle", timeout=10)
        time.sleep(0.5)
        return main

    def test_started_minimized_the_tray_brings_the_main_window_back_on_the_screen(self):
        desktop = self.desktop
        main = self.restore_from_the_tray(SW_SHOWMINNOACTIVE)
        self.assertFalse(self.driver("iconic", main), "the window is not left minimized")
        width, height = 254, 537
        left, top = (SCREEN_WIDTH - width) // 2, (SCREEN_HEIGHT - height) // 2
        self.assertEqual(desktop.rect(main), (left, top, left + width, top + height),
                         "centred on the screen at its fixed size")
        self.assertEqual(self.main_window_shown(), (True, True))
        desktop.picture("tray-restored-after-a-minimized-start")

    def test_started_maximized_the_tray_shows_the_main_window_maximized(self):
        main = self.restore_from_the_tray(SW_SHOWMAXIMIZED)
        self.assertTrue(self.driver("zoomed", main), "the window state stays maximized")
        self.assertFalse(self.driver("iconic", main))
        self.assertEqual(self.main_window_shown(), (True, True))


if __name__ == "__main__":
    run_standalone()
