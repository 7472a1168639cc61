#!/usr/bin/env python3
"""Checks that shots of the game's window show what a click and a drag did to two slots of the battle.

Takes three shots of the window in xwd's format: EMPTY before anything was built, BUILT after the click on the build
button, DRAGGED after the drag of the new tower from the bench slot onto the stage slot. Each slot is looked at in a
small box around its centre, given as fractions of the window's width and height, and compared with the same box in
EMPTY pixel by pixel: a box "shows a tower" where many of its pixels changed colour, and "is empty" where few did.
Only Python's standard library is used.

    slot_pictures.py EMPTY BUILT DRAGGED --bench X Y --stage X Y
"""
import argparse
import struct
import sys

BOX_WIDTH = 0.06  # of the window's width, about a slot's width on the bench
BOX_HEIGHT = 0.03  # of its height
FAR = 60  # a colour that lies farther than this from the other (0 to 441 in RGB) has changed
SHOWN = 0.3  # the share of changed pixels from which a box shows a tower
EMPTY = 0.1  # the share up to which it is still empty

HEADER = struct.Struct(">25I")  # xwd's header, of 32-bit words in the network's order
COLOUR_SIZE = 12
Z_PIXMAP = 2


class Shot:
    """A shot of a true-colour window in xwd's format, 32 bits a pixel."""

    def __init__(self, path):
        with open(path, "rb") as file:
            self.data = file.read()
        if len(self.data) < HEADER.size:
            raise ValueError(f"{path} is no xwd picture: it is {len(self.data)} bytes long")
        (header_size, _, pixmap_format, _, self.width, self.height, _, byte_order, _, _, _, bits_per_pixel,
         self.bytes_per_line, _, red, green, blue, _, _, colours, *_) = HEADER.unpack_from(self.data)
        if pixmap_format != Z_PIXMAP or bits_per_pixel != 32:
            raise ValueError(f"{path} is not a picture of 32-bit pixels (format {pixmap_format}, "
                             f"{bits_per_pixel} bits a pixel)")
        self.start = header_size + colours * COLOUR_SIZE
        if len(self.data) < self.start + self.height * self.bytes_per_line:
            raise ValueError(f"{path} is cut short")
        self.pixel = struct.Struct("<I" if byte_order == 0 else ">I")
        self.masks = [(mask, (mask & -mask).bit_length() - 1) for mask in (red, green, blue)]
        self.path = path

    def rgb(self, x, y):
        (value,) = self.pixel.unpack_from(self.data, self.start + y * self.bytes_per_line + x * 4)
        return [(value & mask) >> shift for mask, shift in self.masks]

    def box(self, centre):
        """The pixel positions of the box around a centre given in fractions of the window."""
        half_width = max(1, round(self.width * BOX_WIDTH / 2))
        half_height = max(1, round(self.height * BOX_HEIGHT / 2))
        x, y = round(self.width * centre[0]), round(self.height * centre[1])
        return [(column, row) for row in range(max(0, y - half_height), min(self.height, y + half_height))
                for column in range(max(0, x - half_width), min(self.width, x + half_width))]


def changed(shot, empty, centre):
    """The share of the box's pixels whose colour differs from the same pixel of the empty shot."""
    if (shot.width, shot.height) != (empty.width, empty.height):
        raise ValueError(f"{shot.path} is {shot.width} x {shot.height}, {empty.path} {empty.width} x {empty.height}")
    pixels = shot.box(centre)
    far = sum(1 for x, y in pixels
              if sum((a - b) ** 2 for a, b in zip(shot.rgb(x, y), empty.rgb(x, y))) > FAR * FAR)
    return far / len(pixels)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("empty")
    parser.add_argument("built")
    parser.add_argument("dragged")
    parser.add_argument("--bench", nargs=2, type=float, required=True, metavar=("X", "Y"))
    parser.add_argument("--stage", nargs=2, type=float, required=True, metavar=("X", "Y"))
    options = parser.parse_args()
    try:
        empty, built, dragged = Shot(options.empty), Shot(options.built), Shot(options.dragged)
        checks = [
            ("the bench slot shows the built tower", changed(built, empty, options.bench), SHOWN, 1),
            ("the stage slot shows the dragged tower", changed(dragged, empty, options.stage), SHOWN, 1),
            ("the bench slot is empty again", changed(dragged, empty, options.bench), 0, EMPTY),
        ]
    except (OSError, ValueError) as error:
        print(error, file=sys.stderr)
        return 2
    seen = [low <= share <= high for _, share, low, high in checks]
    for (what, share, _, _), held in zip(checks, seen):
        print(f"{'Seen' if held else 'Not seen'}: {what} ({share:.0%} of its pixels changed)")
    return 0 if all(seen) else 1


if __name__ == "__main__":
    sys.exit(main())
