"""The end of a run: File > "Exit" writes the settings, and when that write fails its error
box comes up while the program is already closing. Nothing may act behind that box: the
corner watch is over, and OK ends the program normally."""

import time

from harness import DabrelleTestCase, run_standalone, wait_until
import traces


class ExitWithAFailedWrite(DabrelleTestCase):

    def test_the_error_box_of_a_failed_write_at_exit_has_nothing_behind_it_and_ok_ends_the_run(self):
        desktop = self.desktop
        desktop.launch(relay=traces.EVENT_CALLS)
        main = desktop.main_window()
        # The first showing created the settings file; a folder now takes its place, so the
        # write at exit fails.
        wait_until(desktop.settings_file.exists, 10, what="the settings file")
        desktop.settings_file.unlink()
        desktop.settings_file.mkdir()
        status = desktop.child(main, "Label19")
        desktop.wait_text(status, "Screensaver is Enabled.")
        self.assertEqual(desktop.set_screen_saving(False), 0)
        desktop.wait_text(status, "Screensaver is Disabled.")

        desktop.open_menu(main, "alt+f")
        desktop.choose_menu_item("x")
        box = desktop.wait_window("#32770", "Dabrelle", timeout=20)
        self.assertEqual(self.driver("msgbox-text", box),
                         "Unable to write to C:\\dabrelle\\Dabrelle.ini.")
        mark = traces.line_count(desktop.trace_path)
        # Well past the delay of 2 seconds in the corner.
        desktop.move_pointer(0, 0)
        time.sleep(4)
        self.assertTrue(desktop.running(), "the program is still there, its box up")
        self.assertTrue(self.driver("visible", box), "the error box stays up")
        self.assertFalse(desktop.visible_window("Tssaver"), "no blank screen behind the box")
        self.assertFalse([e for e in traces.events(desktop.trace_path, start=mark)
                          if e.kind == "screen-saver"], "no screen-saver command either")

        self.assertEqual(self.driver("click-button", box, "OK"), 1)
        self.assertEqual(desktop.exit_code(timeout=20), 0)


if __name__ == "__main__":
    run_standalone()
