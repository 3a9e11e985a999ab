"""Help > "About...": the about box with the product's name, its maker, its version, a
picture and a clickable web address."""

import time

from harness import (SCREEN_HEIGHT, SCREEN_WIDTH, DabrelleTestCase, centre, run_standalone,
                     wait_until)
import pictures

# The picture lies in the box's panel (at 0, 8 in the client area), 8, 8 into it, drawn
# 61 x 57 pixels.
PICTURE_BOX = (8, 16, 8 + 61, 16 + 57)
# The texts of the box's panel in the order of its stored layout.
LAYOUT_ORDER = ["ProductName", "Version", "Label2", "Label1", "acURLLabel1"]


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


class AboutBox(DabrelleTestCase):

    def show_about_box(self, main):
        self.desktop.open_menu(main, "alt+h")
        self.desktop.choose_menu_item("a")
        return self.desktop.wait_window("TAboutBox", "About", timeout=10)

    def test_help_about_shows_the_box_centred_with_its_texts_and_picture(self):
        desktop = self.desktop
        desktop.launch()
        box = self.show_about_box(desktop.main_window())
        left, top, right, bottom = desktop.rect(box)
        self.assertEqual((left, top), ((SCREEN_WIDTH - (right - left)) // 2,
                                       (SCREEN_HEIGHT - (bottom - top)) // 2),
                         "centred on the screen")
        self.assertEqual(desktop.label(box, "ProductName"), "Morrowfield")
        self.assertEqual(desktop.label(box, "Version"), "Dabrelle")
        self.assertEqual(desktop.label(box, "Label1"), "Version 1.05")
        self.assertTrue(desktop.label(box, "Label2"), "the maker's registration line")
        self.assertTrue(desktop.label(box, "acURLLabel1"), "the maker's web address")
        self.assertEqual(desktop.label(box, "OKButton"), "OK")
        self.assertEqual(self.driver("foreground"), box, "the box is in front")

        time.sleep(0.5)  # it paints itself
        picture = desktop.picture("about-box")
        client_left, client_top, _, _ = desktop.driver.numbers("client", box)
        x0, y0, x1, y1 = PICTURE_BOX
        levels = pictures.grey_levels(picture, (client_left + x0, client_top + y0,
                                                client_left + x1, client_top + y1))
        self.assertGreater(len({p for row in levels for p in row}), 20,
                           "a picture of many colours where the program's picture lies")

    def test_where_two_texts_overlap_the_later_one_lies_over_the_earlier_one(self):
        desktop = self.desktop
        desktop.launch()
        box = self.show_about_box(desktop.main_window())
        # The panel's controls in their stacking order, the top one first.
        in_panel = [c for c in self.driver("children", box)
                    if self.driver("parent", int(c["hwnd"], 16)) == desktop.child(box, "Panel1")]
        stacking = [c["name"] for c in in_panel]
        rects = {c["name"]: c["rect"] for c in in_panel}
        overlapping = [(earlier, later)
                       for i, earlier in enumerate(LAYOUT_ORDER) for later in LAYOUT_ORDER[i + 1:]
                       if overlap(rects[earlier], rects[later])]
        for earlier, later in overlapping:
            self.assertLess(stacking.index(later), stacking.index(earlier),
                            f"{later} {rects[later]} lies over {earlier} {rects[earlier]}; "
                            f"stacking from the top: {stacking}")

    def test_esc_leaves_the_box_open_and_enter_closes_it(self):
        desktop = self.desktop
        desktop.launch()
        main = desktop.main_window()
        box = self.show_about_box(main)
        desktop.keys("Escape")
        time.sleep(1)
        self.assertTrue(self.driver("visible", box), "Esc leaves the box open")
        desktop.keys("Return")
        desktop.wait_window_gone("TAboutBox", timeout=10)
        self.assertTrue(self.driver("enabled", main), "the main window can be used again")

    def test_a_second_showing_is_where_the_box_was_left(self):
        desktop = self.desktop
        desktop.launch()
        main = desktop.main_window()
        box = self.show_about_box(main)
        left, top, right, bottom = desktop.rect(box)
        grip = ((left + right) // 2, top + 10)  # on the caption bar
        desktop.drag(grip, (grip[0] - 200, grip[1] - 60))
        moved = desktop.rect(box)
        self.assertEqual(moved, (left - 200, top - 60, right - 200, bottom - 60),
                         "the box follows its caption bar")
        desktop.keys("Return")
        desktop.wait_window_gone("TAboutBox", timeout=10)
        box = self.show_about_box(main)
        self.assertEqual(desktop.rect(box), moved, "shown again where it was left")

    def test_a_click_on_the_web_address_opens_it_with_the_html_program_and_the_box_stays(self):
        desktop = self.desktop
        recorded = desktop.register_html_program()
        desktop.launch()
        box = self.show_about_box(desktop.main_window())
        address_label = desktop.child(box, "acURLLabel1")
        self.assertEqual(desktop.text(address_label), "www.morrowfield.example")
        desktop.click(*centre(desktop.rect(address_label)))
        wait_until(recorded.exists, 20, what="the .html program to be started")
        self.assertEqual(recorded.read_text(encoding="latin-1").splitlines(),
                         ["http://www.morrowfield.example"],
                         "the .html program was started with the address as its one argument")
        time.sleep(1)
        self.assertTrue(self.driver("visible", box), "the about box stays open")

if __name__ == "__main__":
    run_standalone()
