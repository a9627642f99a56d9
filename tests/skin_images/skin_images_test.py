#!/usr/bin/env python3
"""Checks the rendered skin images against what the window's widgets assume of them.

Usage: skin_images_test.py IMAGE_DIR (the folder with <id>.png and skin_images.rc).
Pixels are read through ImageMagick as raw 8-bit RGBA.
"""

import os
import re
import subprocess
import sys
import unittest

IMAGE_DIR = ""

# id -> size, as the widget layout places them.
SIZES = {200: (706, 402), 204: (476, 209), 214: (421, 4), 215: (421, 50), 236: (467, 203)}
SIZES.update({i: (25, 25) for i in (201, 202, 203)})
SIZES.update({i: (81, 24) for i in (211, 212, 213)})
SIZES.update({i: (36, 36) for i in range(216, 221)})
SIZES.update({i: (60, 20) for i in (205, 206, 207, 224, 225, 226, 227, 228, 229, 237, 238, 239)})
SIZES.update({i: (52, 20) for i in (208, 209, 210)})
LANGUAGE_TRIPLES = (205, 208, 224, 227, 237)
# The larger artwork sets: resource id offset and scale; sizes are rounded halves up.
LARGER_SETS = ((100, 1.5), (200, 2.0))


def set_size(size, scale):
    return tuple(int(n * scale + 0.5) for n in size)


def premultiplied_distance(a, b):
    """Mean difference of two equal-sized RGBA byte strings, colours weighted by
    their alpha (the colour of a see-through pixel does not count)."""
    total = 0
    for i in range(0, len(a), 4):
        pa, pb = a[i + 3], b[i + 3]
        total += abs(pa - pb)
        total += sum(abs(a[i + c] * pa - b[i + c] * pb) for c in range(3)) / 255
    return total / len(a)


class Image:
    def __init__(self, image_id):
        path = os.path.join(IMAGE_DIR, f"{image_id}.png")
        size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                              capture_output=True, text=True).stdout.split()
        self.width, self.height = int(size[0]), int(size[1])
        self.data = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], check=True,
                                   capture_output=True).stdout

    def pixel(self, x, y):
        i = 4 * (y * self.width + x)
        return tuple(self.data[i:i + 4])

    def alpha(self, x, y):
        return self.pixel(x, y)[3]

    def border(self):
        w, h = self.width, self.height
        return ([(x, 0) for x in range(w)] + [(x, h - 1) for x in range(w)] +
                [(0, y) for y in range(h)] + [(w - 1, y) for y in range(h)])


def luminance(rgb):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in rgb[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


class SkinImagesTest(unittest.TestCase):
    def test_resource_script_lists_every_image_at_its_size(self):
        with open(os.path.join(IMAGE_DIR, "skin_images.rc"), encoding="utf-8") as f:
            entries = re.findall(r'^(\d+) PNG "([^"]+)"$', f.read(), re.M)
        expected = dict(SIZES)
        for offset, scale in LARGER_SETS:
            expected.update({i + offset: set_size(size, scale) for i, size in SIZES.items()})
        self.assertEqual(sorted(int(i) for i, _ in entries), sorted(expected))
        for image_id, path in entries:
            self.assertTrue(os.path.isabs(path), path)
            image = Image(int(image_id))
            self.assertEqual((image.width, image.height), expected[int(image_id)], image_id)

    def test_larger_sets_hold_the_same_pictures_in_finer_detail(self):
        for image_id in (200, 201, 204, 205, 208, 211, 214, 216, 224, 236):
            small = Image(image_id)
            for offset, _ in LARGER_SETS:
                path = os.path.join(IMAGE_DIR, f"{image_id + offset}.png")
                # Brought down to the layout size, the larger picture is the small one.
                shrunk = subprocess.run(
                    ["convert", path, "-resize", f"{small.width}x{small.height}!", "-depth", "8", "rgba:-"],
                    check=True, capture_output=True).stdout
                # Text hinted at another size differs by up to about 8; a wrong picture
                # (another state, another label) by 22 or more.
                diff = premultiplied_distance(shrunk, small.data)
                self.assertLess(diff, 12.0, (image_id, offset))
        # The 200 % background is no small one scaled up: its edges stay sharp, so it
        # differs from the 100 % picture enlarged to its size.
        enlarged = subprocess.run(
            ["convert", os.path.join(IMAGE_DIR, "200.png"), "-resize", "1412x804!", "-depth", "8", "rgba:-"],
            check=True, capture_output=True).stdout
        large = Image(400)
        self.assertGreater(premultiplied_distance(enlarged, large.data), 0.2)

    def test_background_is_a_shape_with_a_transparent_rim(self):
        image = Image(200)
        self.assertEqual(max(image.alpha(x, y) for x, y in image.border()), 0)
        # rounded corners: the corner pixels inside the rim stay see-through
        for x, y in ((3, 3), (702, 3), (3, 398), (702, 398)):
            self.assertLess(image.alpha(x, y), 160, (x, y))
        # opaque where widgets draw: the middle, under the close button, under the buttons
        for x, y in ((353, 201), (686, 13), (570, 362), (104, 50)):
            self.assertEqual(image.alpha(x, y), 255, (x, y))
        # white text must read well on it
        for x, y in ((353, 60), (353, 200), (353, 365)):
            self.assertGreater(contrast(image.pixel(x, y), (255, 255, 255)), 7.0, (x, y))

    def test_glow_dots_fade_out_before_their_edge(self):
        for image_id in range(216, 221):
            image = Image(image_id)
            self.assertEqual(max(image.alpha(x, y) for x, y in image.border()), 0, image_id)
            self.assertGreater(image.alpha(18, 18), 240, image_id)
            self.assertGreater(image.alpha(18, 18), image.alpha(18, 8), image_id)
            self.assertGreater(image.alpha(18, 8), image.alpha(18, 2), image_id)

    def test_band_wraps_without_a_seam_and_is_multicoloured(self):
        image = Image(214)
        for y in range(image.height):
            left, right = image.pixel(0, y), image.pixel(image.width - 1, y)
            self.assertLessEqual(max(abs(a - b) for a, b in zip(left, right)), 8, y)
            self.assertEqual(left[3], 255)
        colours = {tuple(c // 64 for c in image.pixel(x, 1)[:3]) for x in range(image.width)}
        self.assertGreaterEqual(len(colours), 4)

    def test_glow_line_leaves_the_band_rows_clear(self):
        image = Image(215)
        clear = [image.alpha(x, y) for y in range(23, 27) for x in range(image.width)]
        self.assertEqual(max(clear), 0)
        self.assertGreater(max(image.alpha(210, y) for y in (21, 22, 27, 28)), 60)

    def test_button_faces_carry_their_captions(self):
        blue, white = (0, 160, 233), (255, 255, 255)
        normal, pressed, hover = (Image(i) for i in (211, 212, 213))
        self.assertGreater(min(normal.pixel(40, 12)[:3]), 230)
        self.assertGreater(contrast(normal.pixel(40, 12), blue), 2.5)
        for face in (pressed, hover):
            r, g, b, a = face.pixel(40, 12)
            self.assertEqual(a, 255)
            self.assertGreater(b, r + 100)
            self.assertGreater(contrast((r, g, b), white), 2.5)
        # neighbouring faces stand 80 pixels apart: the outer columns stay clear
        for face in (normal, pressed, hover):
            self.assertEqual(max(face.alpha(x, y) for x in (0, 80) for y in range(24)), 0)

    def test_every_state_of_a_three_state_image_differs(self):
        for first in (201, 211) + LANGUAGE_TRIPLES:
            states = [Image(first + i).data for i in range(3)]
            self.assertEqual(len(set(states)), 3, first)
            self.assertTrue(any(states[0][3::4]), first)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: skin_images_test.py IMAGE_DIR")
    IMAGE_DIR = sys.argv.pop(1)
    unittest.main()
