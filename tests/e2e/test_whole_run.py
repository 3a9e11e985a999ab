"""One whole run as Windows sees it: Dabrelle starts, its tray icon is clicked once, the main
window is brought up from the tray, the pointer rests in the corner until the screen saver is
asked for, and File > "Exit" ends the run. A relay trace of the run (see traces.py), with
Wine's +winmm channel naming each sound played, shows what the program asked of Windows and
in which order:

  * the splash is up for one Sleep(4000), and only then is the title "Dabrelle" set;
  * "Minimize" plays at the start and "RestoreUp" at the restore, both without waiting;
  * a single click on the icon only brings the hidden application window to the foreground;
  * each tick of the corner watch asks once whether screen saving is enabled, and a tick that
    reaches the delay asks a second time before it passes the screen-saver command;
  * at the end the settings are written before the tray entry goes, and the forms go in the
    reverse order of their creation."""

from harness import TRAY_CALLBACK, DabrelleTestCase, centre, run_standalone, wait_until
import traces

RUN_CALLS = ";".join([
    "KERNEL32.Sleep", "user32.SetWindowTextA", "user32.ShowWindow", "user32.DestroyWindow",
    "user32.SetForegroundWindow", "user32.TrackPopupMenu", "user32.DefWindowProcA",
    "user32.SystemParametersInfoA", "winmm.PlaySoundA", "KERNEL32.WritePrivateProfileStringA",
    "shell32.Shell_NotifyIconA"])
# Wine names a message above WM_USER by its distance from it.
TRAY_CALLBACK_NAME = f"WM_USER+{TRAY_CALLBACK - 0x0400}"
WM_LBUTTONUP = 0x0202
SND_ASYNC, SND_NODEFAULT = 0x0001, 0x0002
NIM_DELETE = 2
SPLASH_MILLISECONDS = 4000
# The forms the end of the run destroys, the last created first.
FORMS_AT_THE_END = ["Tssaver", "TSplash", "TAboutBox", "TForm1"]


class WholeRun(DabrelleTestCase):

    def run_so_far(self):
        return traces.Run(self.desktop.trace_path)

    def test_start_click_restore_corner_and_exit_ask_windows_for_each_thing_in_its_order(self):
        desktop = self.desktop
        desktop.launch(relay=RUN_CALLS, channels="+winmm")
        splash = desktop.wait_window("TSplash", "Morrowfield", timeout=30)
        application = self.driver("find", "TApplication")
        self.assertTrue(application, "the application window is there with the splash")
        desktop.wait_window_gone("TSplash", timeout=20)
        tray = wait_until(desktop.tray_window, 20, what="the tray icon's window")
        icon = wait_until(lambda: desktop.tray_icon_box(desktop.picture("whole-run-tray")), 20,
                          what="the shell to draw the tray icon")

        # One click of the left button on the icon.
        click_mark = traces.line_count(desktop.trace_path)
        desktop.click(*centre(icon))
        wait_until(lambda: [m for m in self.run_so_far().messages(TRAY_CALLBACK_NAME, tray,
                                                                  start=click_mark)
                            if m.args[1] == WM_LBUTTONUP and m.end is not None],
                   20, interval=0.3, what="the tray callback of the button's release")

        # The main window from the tray, then the pointer away from the corner for one tick
        # and at rest in it until the watch has acted three times.
        restore_mark = traces.line_count(desktop.trace_path)
        main = desktop.main_window(timeout=60)
        delay_row = desktop.child(main, "Label15")
        desktop.wait_text(desktop.child(main, "Label19"), "Screensaver is Enabled.", timeout=20)
        desktop.move_pointer(400, 300)
        desktop.wait_text(desktop.child(main, "Label6"), "400", timeout=20)
        desktop.move_pointer(0, 0)

        def six_ticks_in_the_corner():
            ticks = traces.watch_ticks(self.run_so_far(), delay_row, main)
            first = next((i for i, t in enumerate(ticks) if t.row == "1"), None)
            return first is not None and len(ticks) >= first + 6 and ticks
        wait_until(six_ticks_in_the_corner, 40, interval=0.5, what="six ticks in the corner")
        desktop.move_pointer(400, 300)
        desktop.wait_text(delay_row, "0", timeout=20)

        # The windows of the program by class, while they all still exist; then File > Exit.
        pid = self.driver("pid", main)
        classes = {int(w["hwnd"], 16): w["class"]
                   for w in desktop.program_windows(pid, visible_only=False)}
        self.assertEqual(classes.get(application), "TApplication")
        exit_mark = traces.line_count(desktop.trace_path)
        desktop.open_menu(main, "alt+f")
        desktop.choose_menu_item("x")
        self.assertEqual(desktop.exit_code(timeout=40), 0)
        run = self.run_so_far()

        # The pauses of the GUI thread while the splash was up: from its showing to its hiding.
        splash_shown = run.messages("WM_SHOWWINDOW", splash)
        shown = next(m for m in splash_shown if m.args[0])
        hidden = next(m for m in splash_shown if m.index > shown.index and not m.args[0])
        pauses = run.calls("KERNEL32.Sleep", start=shown.index, end=hidden.index)

        with self.subTest("the splash is up for one pause of four seconds"):
            self.assertEqual([p.arg(0) for p in pauses], [SPLASH_MILLISECONDS])

        with self.subTest("the title is set once, to Dabrelle, after the splash has gone"):
            titles = [c for c in run.calls("user32.SetWindowTextA") if c.arg(0) == application]
            self.assertEqual([t.string(1) for t in titles], ["Dabrelle"])
            self.assertTrue(pauses, "the splash had its pause")
            self.assertGreater(titles[0].index, pauses[-1].end, "the title comes after the pause")
            (splash_gone,) = run.messages("WM_DESTROY", splash)
            self.assertGreater(titles[0].index, splash_gone.index,
                               "the title comes after the splash has gone")

        with self.subTest("Minimize plays at the start and RestoreUp at the restore, unwaited"):
            sounds = run.sounds()
            self.assertEqual([(name, call.arg(1), call.arg(2)) for name, call in sounds],
                             [("Minimize", 0, SND_ASYNC | SND_NODEFAULT),
                              ("RestoreUp", 0, SND_ASYNC | SND_NODEFAULT)],
                             "PlaySoundA(name, no module, SND_ASYNC | SND_NODEFAULT)")
            self.assertLess(sounds[0][1].index, click_mark, "Minimize before the tray is used")
            self.assertGreater(sounds[1][1].index, restore_mark, "RestoreUp at the restore")

        with self.subTest("a single click only brings the application window to the front"):
            callbacks = run.messages(TRAY_CALLBACK_NAME, tray, start=click_mark, end=restore_mark)
            made = [(m.args[1], [(c.name, c.args) for c in run.made_by(m)]) for m in callbacks]
            releases = [calls for mouse, calls in made if mouse == WM_LBUTTONUP]
            self.assertEqual(releases, [[("user32.SetForegroundWindow", [application])]],
                             f"what the click's callbacks asked for: {made}")
            self.assertEqual([calls for mouse, calls in made if mouse != WM_LBUTTONUP and calls],
                             [], f"the click's other callbacks ask for nothing: {made}")

        with self.subTest("a tick that reaches the delay asks again whether screen saving is on"):
            ticks = traces.watch_ticks(run, delay_row, main)
            first = next(i for i, t in enumerate(ticks) if t.row == "1")
            in_corner = ticks[first:first + 6]
            self.assertEqual([t.row for t in in_corner], ["1", "1", "2", "2", "3", "3"])
            self.assertEqual([t.screen_saver for t in in_corner],
                             [False, False, False, True, True, True],
                             "the screen saver is asked for from the fourth tick on")
            self.assertEqual([t.queries for t in in_corner], [1, 1, 1, 2, 2, 2],
                             f"questions per tick: {in_corner}")
            self.assertEqual([t for t in ticks if t.queries != 1 + t.screen_saver], [],
                             "every other tick asks once")

        with self.subTest("the settings are written before the tray entry goes"):
            writes = run.calls("KERNEL32.WritePrivateProfileStringA", start=exit_mark)
            deletes = [c for c in run.calls("shell32.Shell_NotifyIconA", start=exit_mark)
                       if c.arg(0) == NIM_DELETE]
            self.assertEqual(len(deletes), 1, "the entry is deleted once")
            self.assertEqual({w.string(1) for w in writes if w.string(0) == "General"},
                             {"Sensitivity", "Delay"}, "both settings are written at the end")
            self.assertEqual([w for w in writes if w.index > deletes[0].index], [],
                             "no write after the entry has gone")

        with self.subTest("the forms go in the reverse order of their creation"):
            destroyed = []
            for message in run.messages("WM_DESTROY", start=exit_mark):
                form = classes.get(message.hwnd)
                if form in FORMS_AT_THE_END and form not in destroyed:
                    destroyed.append(form)
            self.assertEqual(destroyed, FORMS_AT_THE_END)


if __name__ == "__main__":
    run_standalone()
