"""The two settings, the corner size and the delay: the spin boxes of the main window show
them, the settings file beside the program (C:\\dabrelle\\Dabrelle.ini) keeps them, and the
corner watch works with them."""

import configparser
import time

from harness import WM_CLOSE, DabrelleTestCase, centre, run_standalone, wait_until
import traces

TEN_AND_FIVE = b"[General]\r\nSensitivity=10\r\nDelay=5\r\n"
HEX_AND_FIVE = b"[General]\r\nSensitivity=$1f\r\nDelay=5\r\n"


def settings(path):
    """The settings file's [General] section as a dictionary of its texts."""
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str  # keys as written
    parser.read_string(path.read_bytes().decode("latin-1"))
    return dict(parser["General"]) if parser.has_section("General") else {}


class Settings(DabrelleTestCase):

    def boxes(self, main):
        """The edit fields of the corner-size and delay boxes."""
        return (self.desktop.child(main, "rmSpinEdit1Edit"),
                self.desktop.child(main, "rmSpinEdit2Edit"))

    def contents(self):
        path = self.desktop.settings_file
        return path.read_bytes() if path.exists() else "nothing: it is missing"

    def file_exit(self, main):
        self.desktop.open_menu(main, "alt+f")
        self.desktop.choose_menu_item("x")
        self.assertEqual(self.desktop.exit_code(timeout=20), 0)

    def test_the_files_values_show_in_the_boxes_and_the_watch_acts_at_the_tenth_tick_in_a_10_pixel_corner(self):
        desktop = self.desktop
        desktop.settings_file.write_bytes(TEN_AND_FIVE)
        desktop.launch(relay=traces.EVENT_CALLS)
        main = desktop.main_window()
        sensitivity, delay = self.boxes(main)
        desktop.wait_text(sensitivity, "10")
        desktop.wait_text(delay, "5")

        delay_row = desktop.child(main, "Label15")
        desktop.move_pointer(11, 0)
        desktop.wait_text(desktop.child(main, "Label6"), "11")
        time.sleep(3)  # six ticks just outside the corner
        self.assertEqual(desktop.text(delay_row), "0")
        self.assertFalse([e for e in traces.events(desktop.trace_path) if e.kind == "screen-saver"],
                         "no screen saver with the pointer at (11, 0)")

        desktop.move_pointer(10, 10)
        desktop.wait_text(delay_row, "5", timeout=15)
        in_corner = wait_until(
            lambda: traces.in_corner_from_first_second(
                traces.corner_watch_ticks(traces.events(desktop.trace_path), delay_row), 11),
            20, interval=0.5, what="eleven ticks in the corner")
        self.assertEqual([t.screen_saver() for t in in_corner], [False] * 9 + [True, True],
                         "the screen saver is asked for from the tenth tick on")

    def test_without_a_file_the_first_restore_creates_it_with_20_and_3_and_exit_writes_20_and_2(self):
        desktop = self.desktop
        desktop.launch()
        desktop.wait_window("TSplash", "Morrowfield")
        desktop.wait_window_gone("TSplash", timeout=10)
        wait_until(desktop.tray_window, 10, what="the tray icon's window")
        time.sleep(2)
        self.assertFalse(desktop.settings_file.exists(),
                         "no file before the main window is first brought up")
        main = desktop.main_window()
        # The two keys are written one after the other.
        created = {"Sensitivity": "20", "Delay": "3"}
        try:
            wait_until(lambda: desktop.settings_file.exists()
                       and settings(desktop.settings_file) == created, 10)
        except TimeoutError:
            self.fail(f"the settings file holds {self.contents()}, not {created}")
        sensitivity, delay = self.boxes(main)
        self.assertEqual((desktop.text(sensitivity), desktop.text(delay)), ("20", "2"),
                         "the boxes keep their own values")
        self.file_exit(main)
        self.assertEqual(settings(desktop.settings_file), {"Sensitivity": "20", "Delay": "2"})

    def test_a_box_changed_with_the_arrow_key_or_the_arrow_button_reaches_the_file_at_exit(self):
        desktop = self.desktop
        desktop.settings_file.write_bytes(TEN_AND_FIVE)
        desktop.launch()
        main = desktop.main_window()
        sensitivity, delay = self.boxes(main)
        desktop.wait_text(sensitivity, "10")
        desktop.wait_text(delay, "5")
        desktop.bring_to_front(main)

        # The up arrow key in the delay box.
        desktop.click(*centre(desktop.rect(delay)))
        desktop.keys("Up")
        desktop.wait_text(delay, "6")
        # The up arrow button of the corner-size box: the upper half of the pair of buttons
        # between its edit field and its right edge.
        _, _, edit_right, _ = desktop.rect(sensitivity)
        _, top, right, bottom = desktop.rect(desktop.child(main, "rmSpinEdit1"))
        desktop.click((edit_right + right) // 2, top + (bottom - top) // 4)
        desktop.wait_text(sensitivity, "11")

        time.sleep(1)
        self.assertEqual(desktop.settings_file.read_bytes(), TEN_AND_FIVE,
                         "a change reaches the file only at the end")
        self.file_exit(main)
        self.assertEqual(settings(desktop.settings_file), {"Sensitivity": "11", "Delay": "6"})

    def test_a_second_copy_and_a_run_whose_main_window_never_took_the_focus_leave_the_file_as_it_was(self):
        # "$1f" reads as 31 and would be written back as "31": a file that any read and write
        # would change.
        desktop = self.desktop
        desktop.settings_file.write_bytes(HEX_AND_FIVE)
        desktop.launch()
        wait_until(desktop.tray_window, 30, what="the tray icon's window")
        desktop.wait_window_gone("TSplash", timeout=10)

        second = desktop.start_copy()
        self.assertEqual(second.wait(timeout=30), 0, "the second copy ends")
        self.assertEqual(desktop.settings_file.read_bytes(), HEX_AND_FIVE,
                         "the second copy left the file as it was")

        # A close message from another program ends the run as Exit does, and the main
        # window, never shown and never the focus of the tray menu, never read the file.
        main = self.driver("find", "TForm1", "Dabrelle")
        self.assertFalse(self.driver("visible", main))
        self.driver("post", main, WM_CLOSE, 0, 0)
        self.assertEqual(desktop.exit_code(timeout=20), 0)
        self.assertEqual(desktop.settings_file.read_bytes(), HEX_AND_FIVE,
                         "a run that never read the file left it as it was")

    def test_a_file_held_by_another_program_when_the_window_first_opens_is_left_as_it_was(self):
        desktop = self.desktop
        desktop.settings_file.write_bytes(HEX_AND_FIVE)
        desktop.launch()
        wait_until(desktop.tray_window, 30, what="the tray icon's window")
        # An editor or a backup tool has the file open and shares it with nobody.
        self.assertEqual(self.driver("hold-file", "C:\\dabrelle\\Dabrelle.ini"), 1)
        main = desktop.main_window()
        sensitivity, delay = self.boxes(main)
        time.sleep(1)
        self.assertEqual((desktop.text(sensitivity), desktop.text(delay)), ("20", "2"),
                         "nothing was read: the boxes keep their own values")
        self.assertEqual(self.driver("release-file", "C:\\dabrelle\\Dabrelle.ini"), 1)
        self.file_exit(main)
        self.assertEqual(desktop.settings_file.read_bytes(), HEX_AND_FIVE,
                         "the user's values are not overwritten at exit")


if __name__ == "__main__":
    run_standalone()
