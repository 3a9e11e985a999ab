"""The blank screen that stands in for the screen saver when screen saving is off: a black
screen over everything that comes up once the pointer has rested in the corner for the delay
and goes when the pointer moves or the screen is clicked.

Screen saving is switched off once the program runs, as the user would do it in the display
settings, so that the start-up warning of a machine without screen saving stays out of the
way. The ticks of the program's two timers, the clicks that reach the blank screen and its
showing and hiding are read from a relay trace (see traces.py)."""

import time

from harness import SCREEN_WIDTH, WS_CAPTION, WS_THICKFRAME, DabrelleTestCase, run_standalone, \
    wait_until
import pictures
import traces

WS_BORDER = 0x00800000


class BlankScreen(DabrelleTestCase):

    def blank_screen_up(self, rest_at=(0, 0)):
        """Starts the program, switches screen saving off and rests the pointer in the corner
        until the blank screen comes up; returns its window."""
        desktop = self.desktop
        desktop.launch(relay=traces.EVENT_CALLS)
        desktop.wait_window("TSplash", "Morrowfield")
        desktop.wait_window_gone("TSplash", timeout=10)
        wait_until(desktop.tray_window, 10, what="the tray icon's window")
        self.main = self.driver("find", "TForm1", "Dabrelle")
        self.delay_row = desktop.child(self.main, "Label15")
        # The first tick comes only once the main window's creation has asked whether screen
        # saving is on: switching it off before would bring up the start-up warning.
        desktop.wait_text(desktop.child(self.main, "Label19"), "Screensaver is Enabled.")
        self.assertEqual(desktop.set_screen_saving(False), 0)
        desktop.wait_text(desktop.child(self.main, "Label19"), "Screensaver is Disabled.")
        desktop.move_pointer(400, 300)
        desktop.wait_text(desktop.child(self.main, "Label6"), "400")  # a tick away from the corner
        desktop.move_pointer(*rest_at)
        self.saver = desktop.wait_window("Tssaver", timeout=15)
        return self.saver

    def events(self, start=0):
        return traces.events(self.desktop.trace_path, start)

    def saver_timer(self):
        """The blank screen's own timer: the timer other than the corner watch's that ticks
        once the screen has been shown."""
        all_events = self.events()
        watch = traces.timer_of(all_events, self.delay_row, "1")
        shown = next(e.index for e in all_events
                     if e.kind == "show" and e.hwnd == self.saver and e.detail != traces.SW_HIDE)
        timers = [e.hwnd for e in all_events if e.index > shown and e.kind == "message"
                  and e.detail == "WM_TIMER" and e.hwnd != watch]
        self.assertTrue(timers, "the blank screen's timer ticks")
        return max(set(timers), key=timers.count)

    def shows_since(self, mark):
        return [(e.index, e.detail) for e in self.events(mark)
                if e.kind == "show" and e.hwnd == self.saver]

    def test_resting_at_0_0_brings_up_a_black_topmost_screen_without_caption_at_the_fourth_tick(self):
        desktop = self.desktop
        saver = self.blank_screen_up()
        left, top, right, bottom = desktop.rect(saver)
        taskbar_top = desktop.taskbar()[1]
        self.assertTrue(left <= 0 and top <= 0 and right >= SCREEN_WIDTH and bottom >= taskbar_top,
                        f"it covers the screen above the taskbar: {(left, top, right, bottom)}")
        self.assertTrue(self.driver("topmost", saver), "it stays on top")
        style = self.driver("style", saver)
        self.assertFalse(style & (WS_CAPTION | WS_BORDER | WS_THICKFRAME), "no caption, no border")

        in_corner = wait_until(
            lambda: traces.in_corner_from_first_second(
                traces.corner_watch_ticks(self.events(), self.delay_row), 5),
            10, what="five ticks in the corner")
        shown_at = [i for i, tick in enumerate(in_corner)
                    if traces.SW_SHOWMAXIMIZED in tick.shows(saver)]
        self.assertEqual(shown_at, [3], "it is shown, maximized, at the fourth tick in the corner")

        time.sleep(0.5)
        picture = desktop.picture("blank-screen")
        levels = pictures.grey_levels(picture, (max(left, 0), max(top, 0),
                                                min(right, SCREEN_WIDTH), min(bottom, taskbar_top)))
        self.assertLessEqual(max(max(row) for row in levels), 10, "all of it is black")

    def test_a_left_click_closes_it_at_once_and_it_comes_back_while_the_pointer_stays_in_the_corner(self):
        desktop = self.desktop
        saver = self.blank_screen_up()
        time.sleep(1)
        mark = traces.line_count(desktop.trace_path)
        desktop.click(0, 0)
        wait_until(lambda: [s for s in self.shows_since(mark) if s[1] != traces.SW_HIDE], 10,
                   what="the blank screen to close and come back")
        timer = self.saver_timer()
        after = self.events(mark)
        release = next(e.index for e in after
                       if e.kind == "message" and e.hwnd == saver and e.detail == "WM_LBUTTONUP")
        hidden = next(e.index for e in after
                      if e.kind == "show" and e.hwnd == saver and e.detail == traces.SW_HIDE)
        self.assertLess(release, hidden, "closed after the button went up")
        self.assertFalse([e for e in after if release < e.index < hidden and e.kind == "message"
                          and e.detail == "WM_TIMER" and e.hwnd == timer],
                         "closed by the click itself, not by a tick of the screen's timer")
        desktop.wait_window("Tssaver", timeout=5)

    def test_a_right_click_leaves_it_up(self):
        desktop = self.desktop
        saver = self.blank_screen_up()
        time.sleep(1)
        mark = traces.line_count(desktop.trace_path)
        desktop.click(0, 0, button=3)
        time.sleep(2)  # four ticks of the screen's timer
        after = self.events(mark)
        self.assertTrue([e for e in after if e.kind == "message" and e.hwnd == saver
                         and e.detail == "WM_RBUTTONUP"], "the click reached the screen")
        self.assertEqual(self.shows_since(mark), [], "the screen stayed up")
        self.assertTrue(self.driver("visible", saver))

    def test_a_one_pixel_move_closes_it_at_the_next_tick_of_its_timer(self):
        desktop = self.desktop
        # Resting at the corner region's edge, so that the move takes the pointer out of it
        # and the screen does not come back.
        saver = self.blank_screen_up(rest_at=(20, 20))
        time.sleep(1)
        timer = self.saver_timer()
        mark = traces.line_count(desktop.trace_path)
        desktop.move_pointer(21, 20)
        desktop.wait_window_gone("Tssaver", timeout=5)

        def ticks_after_the_move():
            found = [e for e in self.events(mark)
                     if e.kind == "message" and e.detail == "WM_TIMER" and e.hwnd == timer]
            return found if len(found) >= 3 else None
        ticks = wait_until(ticks_after_the_move, 5, what="three ticks of the screen's timer")
        (hidden,) = [i for i, command in self.shows_since(mark) if command == traces.SW_HIDE]
        # The first tick may have read the pointer just before it moved.
        self.assertLess(hidden, ticks[2].index, "closed at the first or second tick after the "
                        "move, within about half a second")
        time.sleep(2)
        self.assertFalse(self.driver("visible", saver), "out of the corner it stays away")


if __name__ == "__main__":
    run_standalone()
