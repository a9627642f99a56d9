#!/usr/bin/env python3
"""Rasterises the installer's skin artwork into the PNG resources of setup.exe.

Every skin image is an SVG file of this folder; images that differ only by state
(normal, pressed, hover) or by a label share one template whose ${name} fields are
filled from the table below. Each picture is rendered with rsvg-convert at its own
size and then checked against the size the window's layout was built around: a
wrong size fails the build instead of shifting a widget. The windres fragment lists
the rendered files by resource id.

Every picture is rendered in three sets, for screens at 100 %, 150 % and 200 %. The
window's layout is in units of the 100 % set; a larger set holds the same picture
at 1.5 or 2 times that size (rounded to whole pixels), drawn straight from the
vector source rather than scaled up from the small one. The sets are numbered by
hundreds: image N of the 100 % set is resource N (200 to 239), its 150 % picture
is resource N + 100 (300 to 339) and its 200 % picture resource N + 200 (400 to
439). skin/skin_image.h reads the same numbering.

    make_skin.py --list            print the resource ids of every set, one a line
    make_skin.py --out DIR [--rsvg PROGRAM] [--zopfli PROGRAM]
                                   render DIR/<id>.png and write DIR/skin_images.rc
"""

import argparse
import concurrent.futures
import os
import string
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

BLUE = "#00a0e9"  # the caption blue of the buttons (0, 160, 233)

# State looks shared by every three-state image: normal, pressed, hover.
CLOSE_STATES = [
    dict(disc="#ffffff", disc_opacity="0.07", ring="#ffffff", ring_opacity="0.22",
         cross="#ffffff", cross_opacity="0.82", cross_y="12.5", cross_scale="1"),
    dict(disc="#0080bf", disc_opacity="1", ring=BLUE, ring_opacity="1",
         cross="#ffffff", cross_opacity="1", cross_y="13", cross_scale="0.9"),
    dict(disc=BLUE, disc_opacity="1", ring="#6fd0ff", ring_opacity="0.9",
         cross="#ffffff", cross_opacity="1", cross_y="12.5", cross_scale="1"),
]
CHIP_STATES = [
    dict(chip_top="#ffffff", chip_bottom="#ffffff", chip_opacity="0.07", edge="#ffffff",
         edge_opacity="0.30", ink="#e8eef5", ink_opacity="0.95", nudge=0.0),
    dict(chip_top="#0088c9", chip_bottom="#0074ae", chip_opacity="1", edge="#0a6fa6",
         edge_opacity="1", ink="#ffffff", ink_opacity="1", nudge=0.5),
    dict(chip_top="#18aef2", chip_bottom="#0096dc", chip_opacity="1", edge="#5cc8ff",
         edge_opacity="0.9", ink="#ffffff", ink_opacity="1", nudge=0.0),
]
FACE_STATES = [
    dict(top="#ffffff", bottom="#e6edf4", edge="#cfd9e4", shine="0"),
    dict(top="#0086c8", bottom="#0076b2", edge="#006aa0", shine="0.06"),
    dict(top="#14acf1", bottom="#0096dd", edge="#0a8fd2", shine="0.22"),
]

LATIN = "Liberation Sans"
CJK = "WenQuanYi Micro Hei"

# (first id of the triple, label, font, width)
LANGUAGES = [
    (205, "中文", CJK, 60),
    (208, "English", LATIN, 52),
    (224, "Deutsch", LATIN, 60),
    (227, "Italiano", LATIN, 60),
    (237, "한국어", CJK, 60),
]

# One hue per fingertip of the installing animation, the band's colours.
GLOWS = [(216, BLUE), (217, "#2ed3e6"), (218, "#7b61ff"), (219, "#ff4fa0"), (220, "#ffb020")]


# (hundreds added to the resource id, scale of the set)
SCALE_SETS = [(0, 1.0), (100, 1.5), (200, 2.0)]


def scaled(length, scale):
    """A length of the 100 % layout in a set's pixels, halves rounded up."""
    return int(length * scale + 0.5)


def image_table():
    """Returns {id: (template file, fields, (width, height))}."""
    table = {
        200: ("background.svg", {}, (706, 402)),
        204: ("logo.svg", {}, (476, 209)),
        214: ("waiting_band.svg", {}, (421, 4)),
        215: ("waiting_glow.svg", {}, (421, 50)),
        236: ("device_picture.svg", {}, (467, 203)),
    }
    for i, state in enumerate(CLOSE_STATES):
        table[201 + i] = ("close_button.svg", state, (25, 25))
    for i, state in enumerate(FACE_STATES):
        table[211 + i] = ("button_face.svg", state, (81, 24))
    for first, label, font, width in LANGUAGES:
        cjk = font == CJK
        for i, state in enumerate(CHIP_STATES):
            fields = {k: v for k, v in state.items() if k != "nudge"}
            fields.update(label=label, font=font, width=str(width), chip_width=str(width - 3),
                          centre=str(width / 2), size="12.5" if cjk else "12",
                          baseline=str((14.6 if cjk else 14.3) + state["nudge"]))
            table[first + i] = ("language_button.svg", fields, (width, 20))
    for image_id, hue in GLOWS:
        table[image_id] = ("glow_dot.svg", {"hue": hue}, (36, 36))
    return table


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def set_table():
    """Returns {resource id: (template file, fields, (width, height))} over every set."""
    table = {}
    for image_id, (template, fields, (width, height)) in image_table().items():
        for offset, scale in SCALE_SETS:
            table[image_id + offset] = (template, fields,
                                        (scaled(width, scale), scaled(height, scale)))
    return table


def render(rsvg, template, fields, size, out_path):
    with open(os.path.join(HERE, template), encoding="utf-8") as f:
        text = f.read()
    # substitute() rather than safe_substitute(): a field the table forgot is an error.
    svg = string.Template(text).substitute(fields) if fields else text
    with tempfile.NamedTemporaryFile("w", suffix=".svg", dir=os.path.dirname(out_path),
                                     delete=False, encoding="utf-8") as tmp:
        tmp.write(svg)
    try:
        subprocess.run([rsvg, "--format=png", "--width", str(size[0]), "--height", str(size[1]),
                        "--output", out_path, tmp.name],
                       check=True)
    finally:
        os.unlink(tmp.name)


def repack(path, zopfli):
    """Deflates the picture's pixel rows again, the tightest of zlib's two strategies
    and zopfli's search (a seventh fewer bytes than zlib's best for the large
    pictures; one iteration keeps nearly all of that at a third of the time).

    The rows, their filters and every other chunk stay as rsvg-convert wrote them:
    the file decodes to the same pixels, in fewer bytes."""
    with open(path, "rb") as f:
        data = f.read()
    chunks, pos = [], 8
    while pos + 12 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunks.append((kind, data[pos + 8:pos + 8 + length]))
        pos += 12 + length
    rows = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    def deflate(strategy):
        packer = zlib.compressobj(9, zlib.DEFLATED, 15, 9, strategy)
        return packer.compress(rows) + packer.flush()
    candidates = [deflate(s) for s in (zlib.Z_DEFAULT_STRATEGY, zlib.Z_FILTERED)]
    with tempfile.NamedTemporaryFile(suffix=".rows", dir=os.path.dirname(path), delete=False) as tmp:
        tmp.write(rows)
    try:
        searched = subprocess.run([zopfli, "--i1", "--zlib", "-c", tmp.name],
                                  check=True, stdout=subprocess.PIPE).stdout
    finally:
        os.unlink(tmp.name)
    if zlib.decompress(searched) != rows:
        raise RuntimeError(f"{zopfli} changed the rows of {path}")
    candidates.append(searched)
    packed = min(candidates, key=len)
    out = [data[:8]]
    for kind, body in chunks:
        if kind == b"IDAT":
            if packed is None:
                continue  # the rows go into the first IDAT, whole
            body, packed = packed, None
        out.append(struct.pack(">I", len(body)) + kind + body +
                   struct.pack(">I", zlib.crc32(kind + body)))
    with open(path, "wb") as f:
        f.write(b"".join(out))


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--out")
    parser.add_argument("--rsvg", default="rsvg-convert", help="the rsvg-convert to use")
    parser.add_argument("--zopfli", default="zopfli", help="the zopfli to use")
    args = parser.parse_args()
    table = set_table()
    if args.list:
        print("\n".join(str(i) for i in sorted(table)))
        return 0
    if not args.out:
        parser.error("--out DIR or --list")
    out = os.path.abspath(args.out)
    if '"' in out:
        print(f"make_skin: {out}: a quote cannot stand in a resource script path",
              file=sys.stderr)
        return 1
    os.makedirs(out, exist_ok=True)
    def make(image_id):
        template, fields, expected = table[image_id]
        path = os.path.join(out, f"{image_id}.png")
        render(args.rsvg, template, fields, expected, path)
        repack(path, args.zopfli)
        return path
    # The large pictures take most of the time: a few at once, the largest first.
    order = sorted(table, key=lambda i: -table[i][2][0] * table[i][2][1])
    with concurrent.futures.ThreadPoolExecutor(min(4, os.cpu_count() or 1)) as pool:
        paths = dict(zip(order, pool.map(make, order)))
    failed = False
    lines = []
    for image_id in sorted(table):
        template, fields, expected = table[image_id]
        path = paths[image_id]
        size = png_size(path)
        if size != expected:
            print(f"make_skin: image {image_id} ({template}) is {size}, "
                  f"the layout needs {expected[0]} x {expected[1]}", file=sys.stderr)
            os.unlink(path)
            failed = True
        lines.append(f'{image_id} PNG "{path}"\n')
    if failed:
        return 1
    write_if_changed(os.path.join(out, "skin_images.rc"), "".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
