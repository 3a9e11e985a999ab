"""The main window as the user sees it: its place and frame, its menu, and its pointer rows."""

import time

from harness import (SCREEN_HEIGHT, SCREEN_WIDTH, WS_MAXIMIZEBOX, DabrelleTestCase,
                     run_standalone, wait_until)

MAIN_WIDTH, MAIN_HEIGHT = 254, 537


class MainWindow(DabrelleTestCase):

    def test_main_window_is_centred_with_its_fixed_size(self):
        desktop = self.desktop
        desktop.launch()
        main = desktop.main_window()
        left = (SCREEN_WIDTH - MAIN_WIDTH) // 2
        top = (SCREEN_HEIGHT - MAIN_HEIGHT) // 2
        self.assertEqual(desktop.rect(main), (left, top, left + MAIN_WIDTH, top + MAIN_HEIGHT))

    def test_main_window_offers_no_maximize_box(self):
        desktop = self.desktop
        desktop.launch()
        main = desktop.main_window()
        self.assertFalse(self.driver("style", main) & WS_MAXIMIZEBOX)

    def test_pointer_rows_follow_the_pointer(self):
        desktop = self.desktop
        desktop.launch()
        main = desktop.main_window()
        x_label, y_label = desktop.child(main, "Label6"), desktop.child(main, "Label7")
        for x, y in ((300, 400), (700, 90), (1023, 767)):
            desktop.move_pointer(x, y)
            desktop.wait_text(x_label, str(x))
            desktop.wait_text(y_label, str(y))

    def test_status_line_follows_screen_saving_switched_while_running(self):
        desktop = self.desktop
        desktop.launch()
        main = desktop.main_window()
        status = desktop.child(main, "Label19")
        desktop.wait_text(status, "Screensaver is Enabled.")
        self.assertEqual(desktop.set_screen_saving(False), 0)
        desktop.wait_text(status, "Screensaver is Disabled.")
        self.assertEqual(desktop.set_screen_saving(True), 1)
        desktop.wait_text(status, "Screensaver is Enabled.")

    def test_file_exit_ends_the_program_with_exit_code_0(self):
        desktop = self.desktop
        desktop.launch()
        main = desktop.main_window()
        desktop.open_menu(main, "alt+f")
        time.sleep(0.3)  # the menu paints itself
        desktop.picture("main-window-file-menu")
        desktop.choose_menu_item("x")
        self.assertEqual(desktop.exit_code(timeout=20), 0)
        self.assertFalse(desktop.visible_window("TForm1"))
        self.assertFalse(self.driver("find", "TApplication", "Dabrelle"))

    def test_a_web_address_holding_quotes_reaches_the_browser_as_one_argument(self):
        # The program's own copy, its main window's address patched to one of the same length.
        desktop = self.desktop
        desktop.patch_program(b"\n    URL = 'www.morrowfield.example'",
                              b"\n    URL = 'www.quote.example/\"a b\"'")
        recorded = desktop.register_html_program()
        desktop.launch()
        main = desktop.main_window()
        left, top, right, bottom = desktop.rect(desktop.child(main, "acURLLabel1"))
        desktop.click((left + right) // 2, (top + bottom) // 2)
        wait_until(recorded.exists, 20, what="the .html program to be started")
        self.assertEqual(recorded.read_text(encoding="latin-1").splitlines(),
                         ["http://www.quote.example/%22a b%22"],
                         "one argument: the address, its quotes percent-encoded")


if __name__ == "__main__":
    run_standalone()
