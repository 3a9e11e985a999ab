"""Only one copy of Dabrelle runs at a time: a copy started while another runs brings the
running one forward and ends without a message; a copy that died leaves nothing in the way;
and another program is not taken for a copy of Dabrelle."""

import time

from harness import DabrelleTestCase, run_standalone, wait_until

INSTANCE_MUTEX = "Dabrelledabrelle.OneInstance.Default"


class SingleCopy(DabrelleTestCase):

    def copy_in_the_tray(self, process):
        """Waits until the copy that runs in process has its tray icon and its splash has
        gone; returns its Windows process id."""
        desktop = self.desktop
        known = {w["pid"] for w in desktop.windows() if w["class"] == "TacTrayIcon"}

        def new_tray_window():
            if process.poll() is not None:
                raise AssertionError(f"the copy ended with exit code {process.returncode}")
            return [w["pid"] for w in desktop.windows()
                    if w["class"] == "TacTrayIcon" and w["pid"] not in known]
        (pid,) = wait_until(new_tray_window, 30, what="the copy's tray icon")
        wait_until(lambda: not [w for w in desktop.program_windows(pid) if w["class"] == "TSplash"],
                   10, what="the copy's splash screen to go")
        return pid

    def assert_keeps_running(self, process, pid):
        time.sleep(3)  # a copy that is to end asks for it right after its splash
        self.assertIsNone(process.poll(), "the copy keeps running")
        self.assertTrue(self.desktop.tray_window(pid), "with its tray icon")

    def test_a_second_copy_shows_its_splash_brings_the_first_forward_and_ends_with_exit_code_0(self):
        desktop = self.desktop
        first = desktop.launch()
        first_pid = self.copy_in_the_tray(first)
        application = [w for w in desktop.program_windows(first_pid, visible_only=False)
                       if w["class"] == "TApplication" and w["caption"] == "Dabrelle"]
        self.assertEqual(len(application), 1, "the first copy's application window")
        application = int(application[0]["hwnd"], 16)
        self.assertNotEqual(self.driver("foreground"), application)
        shell = self.driver("pid", self.driver("find", "Shell_TrayWnd"))

        second = desktop.start_copy(relay="user32.SetForegroundWindow;user32.MessageBoxA",
                                    log_name="second-copy-relay.txt")
        seen = set()  # what the second copy showed, as long as it ran
        while second.poll() is None:
            seen |= {w["class"] for w in desktop.windows()
                     if w["visible"] and w["pid"] not in (first_pid, shell)}
            time.sleep(0.1)
        self.assertEqual(second.wait(), 0, "the second copy ends with exit code 0")
        # While the splash is up the application window is visible too: it carries the
        # taskbar button of the splash.
        self.assertEqual(seen - {"TApplication"}, {"TSplash"},
                         "it showed its splash screen and nothing else")
        self.assertEqual(desktop.calls("user32.MessageBoxA", trace="second-copy-relay.txt"), [])
        brought_forward = [c for c in desktop.calls("user32.SetForegroundWindow",
                                                    trace="second-copy-relay.txt")
                           if f"SetForegroundWindow({application:08x})" in c]
        self.assertTrue(brought_forward, "the second copy brought the first one's application "
                        "window forward")
        self.assertEqual(self.driver("foreground"), application)
        self.assertTrue(desktop.running(), "the first copy goes on")
        self.assertTrue(desktop.tray_window(first_pid))

    def test_ten_copies_started_at_the_same_moment_leave_exactly_one_running(self):
        desktop = self.desktop
        copies = [desktop.launch()] + [desktop.start_copy() for _ in range(9)]
        wait_until(lambda: sum(c.poll() is not None for c in copies) >= 9, 90,
                   interval=0.5, what="nine of the ten copies to end")
        time.sleep(3)
        running = [c for c in copies if c.poll() is None]
        self.assertEqual(len(running), 1, "exactly one copy keeps running")
        self.assertEqual([c.returncode for c in copies if c not in running], [0] * 9,
                         "the others end with exit code 0")
        self.assertEqual(len([w for w in desktop.windows() if w["class"] == "TacTrayIcon"]), 1,
                         "one tray icon is left")
        self.assertTrue(desktop.main_window(), "the copy left running works")

    def test_after_a_copy_is_killed_the_next_one_starts_normally(self):
        desktop = self.desktop
        killed = desktop.launch()
        killed_pid = self.copy_in_the_tray(killed)
        desktop.kill(killed)
        wait_until(lambda: not desktop.tray_window(killed_pid), 10,
                   what="the killed copy's windows to go")
        following = desktop.start_copy()
        pid = self.copy_in_the_tray(following)
        self.assert_keeps_running(following, pid)
        self.assertTrue(desktop.main_window())

    def test_a_program_with_another_title_or_identifier_is_not_taken_for_a_running_copy(self):
        desktop = self.desktop
        # Another program of the same kind holds the mutexes and the application window
        # that a program titled "Other", or one with the identifier "other", would hold.
        desktop.start_instance_holder(
            "--mutex", "Otherdabrelle.OneInstance.CriticalSection",
            "--mutex", "Otherdabrelle.OneInstance.Default",
            "--mutex", "Dabrelleother.OneInstance.CriticalSection",
            "--mutex", "Dabrelleother.OneInstance.Default",
            "--window", "TApplication", "Other")
        program = desktop.launch()
        pid = self.copy_in_the_tray(program)
        self.assert_keeps_running(program, pid)
        self.assertTrue(desktop.main_window())

    def test_a_program_holding_dabrelles_own_instance_mutex_is_taken_for_a_running_copy(self):
        desktop = self.desktop
        desktop.start_instance_holder("--mutex", INSTANCE_MUTEX)
        desktop.launch(relay="user32.MessageBoxA")
        desktop.wait_window("TSplash", "Morrowfield")
        self.assertEqual(desktop.exit_code(timeout=30), 0)
        self.assertEqual(desktop.calls("user32.MessageBoxA"), [], "no message")


if __name__ == "__main__":
    run_standalone()
