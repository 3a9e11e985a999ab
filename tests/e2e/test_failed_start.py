"""A start that fails before the message loop: the last-chance report, a task-modal box
without owner titled "Application Error", after which no message loop runs and the program
ends with exit code 1.

The failure is a stored layout that names a class the program does not have, in the test's
copy of the program: the about box's, which is read after the main window has been made, so
that the main window's timer runs behind the box and the tray icon is there. Nothing may act
behind a fatal error: resting the pointer in the corner starts no screen saver and shows no
blank screen while the box is up."""

import re

from harness import SC_SCREENSAVE, WM_SYSCOMMAND, DabrelleTestCase, run_standalone, wait_until
import traces

# The about box's button, of a class that does not exist.
BROKEN_LAYOUT = (b"OKButton: TButton", b"OKButton: TBxtton")
FAILED_START_CALLS = ("user32.MessageBoxA;user32.GetMessageA;user32.PeekMessageA;"
                      "user32.DefWindowProcA")
MB_OK, MB_ICONERROR, MB_TASKMODAL = 0x0000, 0x0010, 0x2000
LAST_CHANCE_TEXT = re.compile(
    r"Exception EReadError in module Dabrelle\.exe at [0-9A-F]{8}\.\r\n(.+)\.\r\n", re.S)
# Twice a second the main window's timer ticks; eight ticks are four seconds in the corner,
# twice the delay.
TICKS_IN_THE_CORNER = 8


class FailedStart(DabrelleTestCase):

    def test_a_layout_naming_no_class_ends_in_the_application_error_box_and_exit_code_1(self):
        desktop = self.desktop
        desktop.patch_program(*BROKEN_LAYOUT)
        desktop.launch(relay=FAILED_START_CALLS)
        box = desktop.wait_window("#32770", "Application Error", timeout=40)

        text = self.driver("msgbox-text", box)
        shape = LAST_CHANCE_TEXT.fullmatch(text)
        self.assertIsNotNone(shape, f"the last-chance text: {text!r}")
        self.assertIn("TBxtton", shape.group(1), "the message names the missing class")
        self.assertEqual(self.driver("owner", box), 0, "the box has no owner")
        (report,) = traces.Run(desktop.trace_path).calls("user32.MessageBoxA")
        self.assertEqual((report.arg(0), report.string(1), report.string(2), report.arg(3)),
                         (0, text, "Application Error", MB_OK | MB_ICONERROR | MB_TASKMODAL),
                         "MessageBoxA(NULL, text, \"Application Error\", "
                         "MB_OK | MB_ICONERROR | MB_TASKMODAL)")
        self.assertTrue(self.driver("find", "TForm1", "Dabrelle"),
                        "the main window was made before the failure")

        # The pointer at rest in the corner, well past the delay, with the box up.
        mark = traces.line_count(desktop.trace_path)
        desktop.move_pointer(0, 0)
        wait_until(lambda: len(traces.Run(desktop.trace_path).messages("WM_TIMER", start=mark))
                   > TICKS_IN_THE_CORNER, 30, interval=0.5, what="ticks of the main window's timer")
        run = traces.Run(desktop.trace_path)
        commands = [c for c in run.calls("user32.DefWindowProcA", start=mark)
                    if c.args[1:4] == [WM_SYSCOMMAND, SC_SCREENSAVE, 0]]
        self.assertEqual(commands, [], "no screen-saver command behind the box")
        self.assertFalse(desktop.visible_window("Tssaver"), "no blank screen behind the box")
        self.assertTrue(self.driver("visible", box), "the box stays up")
        self.assertTrue(desktop.running(), "and the program waits for it")

        self.assertEqual(self.driver("click-button", box, "OK"), 1)

        def message_loop_after_the_box():
            run = traces.Run(desktop.trace_path)
            (report,) = run.calls("user32.MessageBoxA")
            if report.end is None:
                return []
            return (run.calls("user32.GetMessageA", start=report.end)
                    + run.calls("user32.PeekMessageA", start=report.end))
        wait_until(lambda: not desktop.running() or message_loop_after_the_box(), 30,
                   what="the program to end or to handle messages")
        self.assertEqual(message_loop_after_the_box(), [], "no message loop after the box")
        self.assertEqual(desktop.exit_code(timeout=30), 1)


if __name__ == "__main__":
    run_standalone()
