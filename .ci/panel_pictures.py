#!/usr/bin/env python3
"""Where the progression panel's buttons lie in the game's window, and whether shots of the window show its pages.

The places come from the layouts of the battle screen (sample/content/@ui/BattleScreen.prefab) and the panel
(sample/content/@ui/Panel.prefab, with the steps of sample/module/ui/panel.lua) on their canvas of 540 x 960, which
fills the window; `at` prints a place in pixels from the top left of a window of WIDTH x HEIGHT.

    panel_pictures.py at WIDTH HEIGHT build|panel|close  the build and panel buttons, and the panel's close button
    panel_pictures.py at WIDTH HEIGHT tab N              tab N, from 1
    panel_pictures.py at WIDTH HEIGHT button ROW SLOT    button SLOT (1 to 3, the last at the right) of row ROW
    panel_pictures.py check BATTLE PAGE... CLOSED

The check takes shots in xwd's format: BATTLE before the panel opened, one of each PAGE in the order of the tabs, and
CLOSED after the panel was closed. The first page must cover the battle, each page must have its own tab shown as the
chosen one (the darkest) and other rows than the page before, and the closed panel must leave the battle in sight.
Shots are compared pixel by pixel as in slot_pictures.py.
"""
import sys

from slot_pictures import FAR, Shot

CANVAS = (540, 960)
BUTTONS = {"build": (270, 900), "panel": (455, 900), "close": (478, 824)}
TAB = {"first": (8, 8), "step": (104, 60), "size": (98, 52), "per_line": 5}
ROW = {"first": 134, "step": 72, "height": 66, "right": 530, "button_width": 84, "button_step": 90, "inset": 8}
ROWS = (10, 134, 530, 770)  # the box of the rows: left, top, right, bottom
COVERED = 0.5  # the share of the rows' pixels that change when the panel covers the battle, or leaves it
OTHER_ROWS = 0.02  # the share of the first row's pixels from which a page shows other rows than the last
CHOSEN = 8  # how much darker, in the mean of red, green and blue, the chosen tab is than any other


def tab_box(number):
    column, line = (number - 1) % TAB["per_line"], (number - 1) // TAB["per_line"]
    left, top = TAB["first"][0] + column * TAB["step"][0], TAB["first"][1] + line * TAB["step"][1]
    return left, top, left + TAB["size"][0], top + TAB["size"][1]


def at(what):
    if what[0] in BUTTONS and len(what) == 1:
        return BUTTONS[what[0]]
    if what[0] == "tab" and len(what) == 2:
        left, top, right, bottom = tab_box(int(what[1]))
        return (left + right) / 2, (top + bottom) / 2
    if what[0] == "button" and len(what) == 3:
        row, slot = int(what[1]), int(what[2])
        right = ROW["right"] - ROW["inset"] - (3 - slot) * ROW["button_step"]
        return right - ROW["button_width"] / 2, ROW["first"] + (row - 1) * ROW["step"] + ROW["height"] / 2
    raise ValueError(f"There is no place {' '.join(what)}")


def pixels(shot, box, step=1):
    """The pixel positions in a box of the canvas, every step-th in each direction."""
    left, top = round(box[0] * shot.width / CANVAS[0]), round(box[1] * shot.height / CANVAS[1])
    right, bottom = round(box[2] * shot.width / CANVAS[0]), round(box[3] * shot.height / CANVAS[1])
    return [(x, y) for y in range(top, bottom, step) for x in range(left, right, step)]


def changed(shot, before, box, step=1):
    """The share of the box's pixels whose colour differs from the same pixel of the shot before."""
    if (shot.width, shot.height) != (before.width, before.height):
        raise ValueError(f"{shot.path} is {shot.width} x {shot.height}, {before.path} {before.width} x {before.height}")
    box_pixels = pixels(shot, box, step)
    far = sum(1 for x, y in box_pixels if sum((a - b) ** 2 for a, b in zip(shot.rgb(x, y), before.rgb(x, y))) > FAR**2)
    return far / len(box_pixels)


def tab_brightness(shot, number):
    """The mean colour of a strip inside the tab's left edge, where no text lies."""
    left, top, _, bottom = tab_box(number)
    strip = pixels(shot, (left + 2, top + 14, left + 8, bottom - 14))
    return sum(sum(shot.rgb(x, y)) / 3 for x, y in strip) / len(strip)


def chosen_margin(shot, number, tabs):
    """How much darker the tab is than the darkest other tab."""
    others = [tab_brightness(shot, other) for other in range(1, tabs + 1) if other != number]
    return min(others) - tab_brightness(shot, number)


def check(paths):
    battle, pages, closed = Shot(paths[0]), [Shot(path) for path in paths[1:-1]], Shot(paths[-1])
    first_row = (ROWS[0], ROW["first"], ROWS[2], ROW["first"] + ROW["height"])
    covered = changed(pages[0], battle, ROWS, 2)
    checks = [("the first page covers the battle", covered, COVERED, "of its pixels changed")]
    for number, page in enumerate(pages, start=1):
        checks.append((f"tab {number} is chosen on its page", chosen_margin(page, number, len(pages)), CHOSEN,
                       "darker than the others"))
        if number > 1:
            checks.append((f"page {number} shows other rows than page {number - 1}",
                           changed(page, pages[number - 2], first_row), OTHER_ROWS, "of its first row changed"))
    checks.append(("the closed panel leaves the battle in sight", changed(closed, pages[-1], ROWS, 2), COVERED,
                   "of its pixels changed"))
    held = [value >= least for _, value, least, _ in checks]
    for (what, value, _, unit), seen in zip(checks, held):
        shown = f"{value:.0f} levels" if unit == "darker than the others" else f"{value:.0%}"
        print(f"{'Seen' if seen else 'Not seen'}: {what} ({shown} {unit})")
    return 0 if all(held) else 1


def main():
    arguments = sys.argv[1:]
    try:
        if len(arguments) >= 4 and arguments[0] == "at":
            width, height = int(arguments[1]), int(arguments[2])
            x, y = at(arguments[3:])
            print(round(x * width / CANVAS[0]), round(y * height / CANVAS[1]))
            return 0
        if len(arguments) >= 4 and arguments[0] == "check":
            return check(arguments[1:])
    except (OSError, ValueError) as error:
        print(error, file=sys.stderr)
        return 2
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
