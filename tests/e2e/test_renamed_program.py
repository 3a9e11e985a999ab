"""A renamed program: until the title "Dabrelle" is set after the splash, its taskbar button
(the application window's caption) shows the executable's file name up to its first full
stop, with every character after the first in lower case; its settings file is named after
the executable."""

from harness import DabrelleTestCase, run_standalone, wait_until

FILE_NAME = "MY.Tool.exe"
INITIAL_TITLE = "My"


class RenamedProgram(DabrelleTestCase):

    def test_the_taskbar_button_says_my_during_the_splash_then_dabrelle(self):
        desktop = self.desktop
        desktop.launch(file_name=FILE_NAME)
        desktop.wait_window("TSplash", "Morrowfield", timeout=30)
        application = self.driver("find", "TApplication")
        self.assertTrue(application, "the application window is there with the splash")
        # The application window is shown just after the splash, for its taskbar button.
        wait_until(lambda: self.driver("visible", application), 5,
                   what="the application window (the taskbar button) to show")
        # Read from outside without a message to the program, which sleeps with the splash up.
        caption = self.driver("caption", application)
        self.assertTrue(desktop.visible_window("TSplash", "Morrowfield"),
                        "the caption was read while the splash was up")
        self.assertEqual(caption, INITIAL_TITLE)

        desktop.wait_window_gone("TSplash", timeout=20)
        wait_until(lambda: self.driver("caption", application) == "Dabrelle", 20,
                   what="the title Dabrelle")

        # The first showing of the main window writes the settings file beside the program.
        desktop.main_window(timeout=60)
        wait_until((desktop.program_dir / "MY.Tool.ini").exists, 20,
                   what="the settings file MY.Tool.ini")
        self.assertFalse(desktop.settings_file.exists(), "no Dabrelle.ini")


if __name__ == "__main__":
    run_standalone()
