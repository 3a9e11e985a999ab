"""Utilities > "Start Automatically with Windows": a shortcut to Dabrelle in the user's
Startup folder, written and removed from the menu, whose check mark says whether it is there.

The Startup folder is the one the test's prefix records in the registry. Menus of another
process cannot be read under Wine: the check mark is read from a picture of the open menu."""

import time
from pathlib import Path

from harness import SCREEN_HEIGHT, SCREEN_WIDTH, DabrelleTestCase, run_standalone
import pictures

WRITTEN = "Done! Dabrelle will automatically start next time you reboot."
REMOVED = "Done!   Startup Shortcut has been removed"
NOT_CREATED = "Error - Could not create Shortcut !"
SHELL_LINK_HEADER = b"\x4c\x00\x00\x00\x01\x14\x02\x00"  # header size, then the link class
EXPLORER = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer"


class StartupShortcut(DabrelleTestCase):

    def link(self):
        """Where Dabrelle.lnk lies in the Startup folder of the test's prefix."""
        folder = self.desktop.startup_folder()
        self.assertTrue(folder, "the prefix records a Startup folder")
        return self.desktop.unix_path(folder + "\\Dabrelle.lnk")

    def start_automatically_item(self, main, picture_name):
        """Opens the Utilities menu from the keyboard and reads its second item, "Start
        Automatically with Windows", from a picture; the menu stays open."""
        desktop = self.desktop
        menu = desktop.open_menu(main, "alt+u")
        time.sleep(0.3)  # the menu paints itself
        items = pictures.menu_items(desktop.picture(picture_name), desktop.rect(menu))
        self.assertEqual(len(items), 2, f"Desktop Setup and Start Automatically: {items}")
        return items[1]

    def choose_it_and_read_the_message(self, picture_name):
        """Chooses the item by its access key; returns the message that the program shows,
        after closing it with its OK button."""
        desktop = self.desktop
        desktop.choose_menu_item("s")
        box = desktop.wait_window("TMessageForm", "Dabrelle", timeout=10)
        message = desktop.label(box, "Message")
        buttons = [c for c in self.driver("children", box) if c["class"] == "Button"]
        self.assertEqual([b["text"] for b in buttons], ["OK"], "one OK button")
        left, top, right, bottom = desktop.rect(box)
        self.assertEqual((left, top), ((SCREEN_WIDTH - (right - left)) // 2,
                                       (SCREEN_HEIGHT - (bottom - top)) // 2),
                         "the message is centred on the screen")
        time.sleep(0.3)
        desktop.picture(picture_name)
        ok_left, ok_top, ok_right, ok_bottom = buttons[0]["rect"]
        desktop.click((ok_left + ok_right) // 2, (ok_top + ok_bottom) // 2)
        desktop.wait_window_gone("TMessageForm", timeout=10)
        return message

    def test_choosing_it_writes_the_link_and_sets_the_mark_and_choosing_it_again_removes_both(self):
        desktop = self.desktop
        link = self.link()
        self.assertFalse(link.exists())
        desktop.launch()
        main = desktop.main_window()

        item = self.start_automatically_item(main, "startup-shortcut-menu-without-link")
        self.assertTrue(item.enabled and not item.checked, f"no check mark: {item}")
        self.assertEqual(self.choose_it_and_read_the_message("startup-shortcut-written"), WRITTEN)
        self.assertTrue(link.exists(), "Dabrelle.lnk is in the Startup folder")
        self.assertEqual(link.read_bytes()[:len(SHELL_LINK_HEADER)], SHELL_LINK_HEADER,
                         "it is a shell link")

        item = self.start_automatically_item(main, "startup-shortcut-menu-with-link")
        self.assertTrue(item.checked, f"the check mark is set: {item}")
        self.assertEqual(self.choose_it_and_read_the_message("startup-shortcut-removed"), REMOVED)
        self.assertFalse(link.exists(), "the link is gone")

        item = self.start_automatically_item(main, "startup-shortcut-menu-after-removal")
        self.assertFalse(item.checked, f"the check mark is cleared: {item}")

    def test_starting_with_the_link_present_shows_the_mark(self):
        desktop = self.desktop
        link = self.link()
        link.parent.mkdir(parents=True, exist_ok=True)
        link.write_bytes(SHELL_LINK_HEADER)  # the program asks only whether the file is there
        desktop.launch()
        main = desktop.main_window()
        item = self.start_automatically_item(main, "startup-shortcut-menu-at-start-with-link")
        self.assertTrue(item.checked, f"the check mark is set: {item}")

    def test_a_startup_folder_too_long_for_the_link_path_is_refused_and_gets_no_mark(self):
        # 250 characters: with "\\Dabrelle.lnk" the link path would pass MAX_PATH, beyond
        # what the program's file routines reach to find the link again or remove it.
        desktop = self.desktop
        parts = ["a" * 80, "b" * 80, "c" * 80]
        folder = "C:\\" + "\\".join(parts)
        folder += "d" * (250 - len(folder))
        self.assertEqual(len(folder), 250)
        unix_folder = desktop.prefix / "drive_c" / Path(*folder[3:].split("\\"))
        unix_folder.mkdir(parents=True)
        # The shell copies its own record over the one the program reads: both get it.
        for key in ("Shell Folders", "User Shell Folders"):
            desktop.set_registry_value(f"{EXPLORER}\\{key}", "Startup", folder)
        desktop.launch()
        main = desktop.main_window()

        item = self.start_automatically_item(main, "startup-shortcut-long-folder-menu")
        self.assertFalse(item.checked, f"no check mark: {item}")
        self.assertEqual(self.choose_it_and_read_the_message("startup-shortcut-long-folder-refused"),
                         NOT_CREATED)
        self.assertEqual(list(unix_folder.iterdir()), [], "nothing was written there")
        item = self.start_automatically_item(main, "startup-shortcut-long-folder-menu-after")
        self.assertFalse(item.checked, f"still no check mark: {item}")


if __name__ == "__main__":
    run_standalone()
