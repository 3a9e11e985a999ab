"""The corner watch: the delay row counts while the pointer rests in the top-left corner, and
the screen saver is asked for once the delay is reached."""

import re

from harness import SC_SCREENSAVE, WM_SYSCOMMAND, DabrelleTestCase, run_standalone, wait_until

# Twice a second the watch takes a look: it reads the pointer (GetCursorPos), sets the rows
# whose text changes (SetWindowTextA) and, once the delay is reached, asks for the screen saver
# (DefWindowProcA with WM_SYSCOMMAND, SC_SCREENSAVE). The trace of these calls shows, look by
# look, what the rows showed, however late the looks come.
LOOK_CALLS = "user32.GetCursorPos;user32.SetWindowTextA;user32.DefWindowProcA"
SET_TEXT = re.compile(r':Call user32\.SetWindowTextA\(([0-9a-f]{8}),[0-9a-f]{8} "(.*)"\)')


def corner_watch_looks(desktop, delay_row, main):
    """For each look since the program started: the delay row's text after it, and whether it
    asked for the screen saver."""
    screen_saver = (f":Call user32.DefWindowProcA({main:08x},{WM_SYSCOMMAND:08x},"
                    f"{SC_SCREENSAVE:08x},00000000)")
    text = desktop.trace_path.read_text(encoding="latin-1", errors="replace")
    looks, row = [], None
    for line in text.splitlines():
        if ":Call user32.GetCursorPos(" in line:
            looks.append({"row": row, "screen_saver": False})
        set_text = SET_TEXT.search(line)
        if set_text and int(set_text.group(1), 16) == delay_row:
            row = set_text.group(2)
            if looks:
                looks[-1]["row"] = row
        if looks and screen_saver in line:
            looks[-1]["screen_saver"] = True
    # The last look may still be running: only the ones before it are complete.
    return looks[:-1]


class CornerWatch(DabrelleTestCase):

    def rest_in_the_corner(self):
        """Starts the program with its looks traced, takes the pointer away from the corner for
        one look and then rests it at (0, 0) until the delay row reads "3"; returns the delay
        row and the main window."""
        desktop = self.desktop
        desktop.launch(relay=LOOK_CALLS)
        main = desktop.main_window()
        delay_row = desktop.child(main, "Label15")
        desktop.move_pointer(400, 300)
        desktop.wait_text(desktop.child(main, "Label6"), "400")  # a look away from the corner
        desktop.move_pointer(0, 0)
        desktop.wait_text(delay_row, "3")
        return delay_row, main

    def looks_from_first_second(self, delay_row, main, count):
        """The first `count` looks from the one that showed "1", once they are complete."""
        def enough():
            looks = corner_watch_looks(self.desktop, delay_row, main)
            rows = [look["row"] for look in looks]
            if "1" not in rows:
                return None
            first = rows.index("1")
            return looks[first:first + count] if len(looks) >= first + count else None
        return wait_until(enough, 20, what=f"{count} looks of the corner watch")

    def test_delay_row_counts_1_1_2_2_3_while_the_pointer_rests_in_the_corner(self):
        delay_row, main = self.rest_in_the_corner()
        looks = self.looks_from_first_second(delay_row, main, 5)
        self.assertEqual([look["row"] for look in looks], ["1", "1", "2", "2", "3"])

    def test_delay_row_goes_back_to_0_when_the_pointer_leaves_the_corner(self):
        desktop = self.desktop
        desktop.launch()
        main = desktop.main_window()
        delay_row = desktop.child(main, "Label15")
        desktop.move_pointer(5, 5)
        desktop.wait_text(delay_row, "2")
        desktop.move_pointer(21, 5)
        desktop.wait_text(delay_row, "0")
        desktop.move_pointer(20, 20)
        desktop.wait_text(delay_row, "1")

    def test_screen_saver_is_asked_for_at_the_fourth_look_in_the_corner_and_every_look_after(self):
        delay_row, main = self.rest_in_the_corner()
        looks = self.looks_from_first_second(delay_row, main, 6)
        self.assertEqual([look["screen_saver"] for look in looks],
                         [False, False, False, True, True, True])
        before = corner_watch_looks(self.desktop, delay_row, main)
        self.assertFalse(any(look["screen_saver"] for look in before if look["row"] in (None, "0")),
                         "no screen saver while the pointer was elsewhere")


if __name__ == "__main__":
    run_standalone()
