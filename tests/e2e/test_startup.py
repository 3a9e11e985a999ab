"""What the user sees when Dabrelle starts: the splash screen, and the main window once it
is brought up from the tray."""

import time

from harness import (SCREEN_HEIGHT, SCREEN_WIDTH, WS_CAPTION, WS_EX_TOPMOST, WS_THICKFRAME,
                     DabrelleTestCase, run_standalone)

SPLASH_WIDTH, SPLASH_HEIGHT = 391, 400


class SplashScreen(DabrelleTestCase):

    def test_splash_screen_is_centred_without_frame(self):
        desktop = self.desktop
        desktop.launch()
        splash = desktop.wait_window("TSplash", "Morrowfield")
        left = (SCREEN_WIDTH - SPLASH_WIDTH) // 2
        top = (SCREEN_HEIGHT - SPLASH_HEIGHT) // 2
        self.assertEqual(desktop.rect(splash), (left, top, left + SPLASH_WIDTH, top + SPLASH_HEIGHT))
        style = self.driver("style", splash)
        self.assertFalse(style & WS_CAPTION, "the splash screen has no caption bar")
        self.assertFalse(style & WS_THICKFRAME, "the splash screen has no sizing border")
        self.assertFalse(self.driver("exstyle", splash) & WS_EX_TOPMOST)
        time.sleep(0.5)  # let it paint once before the picture
        desktop.picture("splash-screen")

    def test_splash_screen_stays_about_four_seconds_then_goes(self):
        desktop = self.desktop
        desktop.launch()
        desktop.wait_window("TSplash", "Morrowfield")
        appeared = time.monotonic()
        # The program sleeps for four seconds with the splash up: it is still there well
        # after it appeared, and gone a few seconds after that.
        while time.monotonic() - appeared < 2.5:
            self.assertTrue(desktop.visible_window("TSplash", "Morrowfield"),
                            "the splash screen went away early")
            time.sleep(0.1)
        desktop.wait_window_gone("TSplash", timeout=7)


class MainWindowAfterSplash(DabrelleTestCase):

    def test_main_window_brought_up_from_the_tray_shows_the_screen_size(self):
        desktop = self.desktop
        desktop.launch()
        desktop.wait_window("TSplash", "Morrowfield")
        main = desktop.main_window()
        self.assertFalse(desktop.visible_window("TSplash"),
                         "the splash screen is gone when the main window shows")
        self.assertEqual(desktop.label(main, "Label1"), str(SCREEN_WIDTH))
        self.assertEqual(desktop.label(main, "Label2"), str(SCREEN_HEIGHT))
        time.sleep(1)  # one tick of the corner watch fills in the pointer and status rows
        desktop.picture("main-window")


if __name__ == "__main__":
    run_standalone()
