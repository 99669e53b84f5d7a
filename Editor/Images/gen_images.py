#!/usr/bin/env python3
"""Draws the editor's images and writes them as PNG files beside this script.

Run: python3 gen_images.py [output-dir]. Button images are vertical strips of equal frames: normal,
pressed, disabled. Shapes are rasterised with 4x4 supersampling; PNGs are written with zlib only.
"""
import os
import struct
import sys
import zlib

SS = 4  # supersampling per axis


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0, 0, 0, 0) for _ in range(w)] for _ in range(h)]

    def blend(self, x, y, rgba, cover):
        if not (0 <= x < self.w and 0 <= y < self.h) or cover <= 0:
            return
        r, g, b, a = rgba
        a = a * cover / 255.0
        dr, dg, db, da = self.px[y][x]
        da /= 255.0
        oa = a + da * (1 - a)
        if oa <= 0:
            return
        mix = lambda s, d: (s * a + d * da * (1 - a)) / oa
        self.px[y][x] = (round(mix(r, dr)), round(mix(g, dg)), round(mix(b, db)), round(oa * 255))

    def shape(self, inside, rgba, box=None):
        x0, y0, x1, y1 = box if box else (0, 0, self.w, self.h)
        for y in range(max(0, int(y0)), min(self.h, int(y1) + 1)):
            for x in range(max(0, int(x0)), min(self.w, int(x1) + 1)):
                hits = 0
                for sy in range(SS):
                    for sx in range(SS):
                        if inside(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS):
                            hits += 1
                if hits:
                    self.blend(x, y, rgba, hits / (SS * SS))

    def rect(self, x, y, w, h, rgba, radius=0.0):
        self.shape(lambda px, py: self.rounded(px, py, x, y, w, h, radius), rgba, (x, y, x + w, y + h))

    def fill(self, x, y, w, h, rgb):
        """An opaque rectangle on whole pixels, written directly: large areas need no supersampling."""
        row = [(*rgb, 255)] * w
        for yy in range(y, y + h):
            self.px[yy][x:x + w] = row

    def panel(self, x, y, w, h, rgb, radius):
        """An opaque rectangle with rounded corners; only the corners are supersampled."""
        self.fill(x + radius, y, w - 2 * radius, h, rgb)
        self.fill(x, y + radius, radius, h - 2 * radius, rgb)
        self.fill(x + w - radius, y + radius, radius, h - 2 * radius, rgb)
        for cx, cy in ((x, y), (x + w - radius, y), (x, y + h - radius), (x + w - radius, y + h - radius)):
            self.shape(lambda px, py: self.rounded(px, py, x, y, w, h, radius), (*rgb, 255),
                       (cx, cy, cx + radius - 1, cy + radius - 1))

    @staticmethod
    def rounded(px, py, x, y, w, h, radius):
        if not (x <= px <= x + w and y <= py <= y + h):
            return False
        cx = min(max(px, x + radius), x + w - radius)
        cy = min(max(py, y + radius), y + h - radius)
        return (px - cx) ** 2 + (py - cy) ** 2 <= radius ** 2

    def polygon(self, points, rgba):
        def inside(px, py):
            result = False
            j = len(points) - 1
            for i in range(len(points)):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
                    result = not result
                j = i
            return result
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.shape(inside, rgba, (min(xs), min(ys), max(xs), max(ys)))

    def circle(self, cx, cy, r, rgba, inner=0.0):
        self.shape(lambda px, py: inner ** 2 <= (px - cx) ** 2 + (py - cy) ** 2 <= r ** 2, rgba,
                   (cx - r, cy - r, cx + r, cy + r))

    def line(self, x0, y0, x1, y1, width, rgba):
        dx, dy = x1 - x0, y1 - y0
        length = (dx * dx + dy * dy) ** 0.5
        nx, ny = -dy / length * width / 2, dx / length * width / 2
        self.polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)], rgba)

    def png(self):
        raw = b"".join(b"\x00" + b"".join(struct.pack("BBBB", *p) for p in row) for row in self.px)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))


def strip(w, h, draw, frames=3):
    """A vertical strip; draw(canvas, top, state) paints one frame, state 0 normal, 1 pressed, 2 disabled."""
    c = Canvas(w, h * frames)
    for i in range(frames):
        draw(c, i * h, i % 3)
    return c


GLYPH = {0: (210, 210, 210, 255), 1: (255, 255, 255, 255), 2: (128, 128, 128, 255)}
FACE = {0: (64, 64, 64, 255), 1: (1, 152, 117, 255), 2: (52, 52, 52, 255)}


def scroll_arrow(direction):
    horizontal = direction in ("L", "R")
    w, h = (16, 14) if horizontal else (14, 16)

    def draw(c, top, state):
        cx, cy = w / 2, top + h / 2
        s = 3.5
        pts = {
            "L": [(cx - s, cy), (cx + s * 0.7, cy - s), (cx + s * 0.7, cy + s)],
            "R": [(cx + s, cy), (cx - s * 0.7, cy - s), (cx - s * 0.7, cy + s)],
            "U": [(cx, cy - s), (cx - s, cy + s * 0.7), (cx + s, cy + s * 0.7)],
            "D": [(cx, cy + s), (cx - s, cy - s * 0.7), (cx + s, cy - s * 0.7)],
        }[direction]
        c.polygon(pts, GLYPH[state])
    return strip(w, h, draw)


def button(w, h, glyph, radius=4.0):
    def draw(c, top, state):
        c.rect(0.5, top + 0.5, w - 1, h - 1, FACE[state], radius)
        glyph(c, top, state)
    return strip(w, h, draw)


def close_glyph(c, top, state):
    c.line(8, top + 8, 18, top + 18, 2.2, GLYPH[state])
    c.line(18, top + 8, 8, top + 18, 2.2, GLYPH[state])


def min_glyph(c, top, state):
    c.rect(4, top + 7, 8, 2, GLYPH[state])


def file_glyph(c, top, state):
    col = GLYPH[state]
    c.polygon([(18, top + 8), (26, top + 8), (28, top + 10), (33, top + 10), (33, top + 21), (18, top + 21)], col)
    c.rect(18, top + 12, 15, 1, FACE[state])


def pulldown_glyph(c, top, state):
    c.polygon([(159, top + 12), (167, top + 12), (163, top + 17)], GLYPH[state])


def connection_glyph(online):
    def glyph(c, top, state):
        lamp = (40, 200, 120, 255) if online else (150, 150, 150, 255)
        if state == 2:
            lamp = (90, 90, 90, 255)
        c.circle(16, top + 14, 5, lamp)
        c.rect(26, top + 11, 20, 2, GLYPH[state])
        c.rect(26, top + 15, 14, 2, GLYPH[state])
    return glyph


# 5x7 block letters for the logo.
LETTERS = {
    "V": ["10001", "10001", "10001", "10001", "01010", "01010", "00100"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
}


def logo():
    c = Canvas(90, 28)
    x = 12
    for ch in "VESK":
        for row, bits in enumerate(LETTERS[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    c.rect(x + col * 3, 4 + row * 3, 3, 3, (235, 235, 235, 255))
        x += 18
    return c


def alarm(shape, glyph_colour, glyph):
    c = Canvas(20, 20)
    if shape == "triangle":
        c.polygon([(10, 1), (19.5, 18.5), (0.5, 18.5)], glyph_colour)
    else:
        c.circle(10, 10, 9.5, glyph_colour)
    glyph(c)
    return c


def exclamation(c):
    c.rect(9, 6, 2, 7, (255, 255, 255, 255))
    c.rect(9, 14.5, 2, 2, (255, 255, 255, 255))


def fan(c):
    c.circle(10, 10, 7, (255, 255, 255, 255), inner=5.5)
    c.line(5, 15, 15, 5, 2, (255, 255, 255, 255))


def battery(c):
    c.rect(4, 7, 11, 7, (255, 255, 255, 255), 1)
    c.rect(15, 9, 2, 3, (255, 255, 255, 255))
    c.rect(5.5, 8.5, 8, 4, (200, 60, 40, 255))
    c.rect(5.5, 8.5, 2, 4, (255, 255, 255, 255))


def dante(c):
    for i, x in enumerate((6, 10, 14)):
        c.rect(x - 1, 13 - 3 * i, 2, 3 + 3 * i, (255, 255, 255, 255))


def power(c):
    c.circle(10, 10.5, 5.5, (255, 255, 255, 255), inner=4)
    c.rect(9, 3.5, 2, 7, (255, 255, 255, 255))


# Monitor control page: level step arrows (drawn over the button face), the SPL lock and the two
# monitor-type buttons (checkable: off frames, then on frames).
def step_arrow(w, h, up, size):
    def draw(c, top, state):
        cx, cy = w / 2, top + h / 2
        hw, hh = size, size * 0.6
        if up:
            pts = [(cx, cy - hh), (cx - hw, cy + hh), (cx + hw, cy + hh)]
        else:
            pts = [(cx, cy + hh), (cx - hw, cy - hh), (cx + hw, cy - hh)]
        c.polygon(pts, GLYPH[state])
    return strip(w, h, draw)


def lock_icon():
    c = Canvas(20, 24)
    white = (204, 204, 204, 255)
    c.circle(10, 9, 6, white, inner=4)
    c.rect(3, 10, 14, 12, white, 2)
    c.rect(9, 14, 2, 5, (38, 38, 38, 255))
    return c


def speaker_glyph(c, top, col):
    c.polygon([(22, top + 28), (30, top + 28), (42, top + 18), (42, top + 52), (30, top + 42), (22, top + 42)], col)
    c.circle(42, top + 35, 14, col, inner=12)


def headphone_glyph(c, top, col):
    c.circle(35, top + 38, 16, col, inner=13.5)
    c.rect(18, top + 38, 3, 5, (0, 0, 0, 0))
    c.rect(17, top + 36, 7, 14, col, 2)
    c.rect(46, top + 36, 7, 14, col, 2)


def mode_button(glyph):
    w = h = 70
    c = Canvas(w, h * 6)
    for i in range(6):
        top, state, on = i * h, i % 3, i >= 3
        face = FACE[state] if not on or state == 2 else (1, 152, 117, 255)
        if on and state == 1:
            face = (1, 120, 92, 255)
        c.rect(0.5, top + 0.5, w - 1, h - 1, face, 4)
        glyph(c, top, GLYPH[state])
    return c


def monitor_images():
    return {
        "btn_small_up.png": step_arrow(34, 21, True, 5),
        "btn_small_dw.png": step_arrow(34, 21, False, 5),
        "btn_large_up.png": step_arrow(38, 29, True, 7),
        "btn_large_down.png": step_arrow(38, 29, False, 7),
        "icon_lock_spl.png": lock_icon(),
        "btn_Speaker.png": mode_button(speaker_glyph),
        "btn_Headphone.png": mode_button(headphone_glyph),
    }


def overlay(w, h, glyph, frames=3):
    """A strip of glyphs on a transparent face, drawn over a face the button paints itself."""
    def draw(c, top, state):
        glyph(c, top, state)
    return strip(w, h, draw, frames)


def pulldown_arrow(w, h):
    def glyph(c, top, state):
        x = w - 10
        c.polygon([(x - 4, top + 8), (x + 4, top + 8), (x, top + 13)], GLYPH[state])
    return overlay(w, h, glyph)


def pulldown_large():
    """123 x 21 pull-down face: a 5 x 3 chevron whose top left pixel lies at 113, 9, grey in the normal frame,
    white while pressed and none when disabled, over the face the button fills itself."""
    colours = {0: (0x99, 0x99, 0x99), 1: (0xff, 0xff, 0xff)}

    def draw(c, top, state):
        if state in colours:
            for row in range(3):
                c.fill(113 + row, top + 9 + row, 5 - 2 * row, 1, colours[state])
    return strip(123, 21, draw)


def phase_glyph(c, top, state):
    col = GLYPH[state]
    c.circle(39, top + 10.5, 6, col, inner=4.6)
    c.line(33, top + 17, 45, top + 4, 1.4, col)


def cough_icon(col):
    c = Canvas(14, 21)
    c.rect(4.5, 3, 5, 9, col, 2.5)
    c.circle(7, 9, 5, col, inner=4)
    c.rect(0, 3, 14, 6, (0, 0, 0, 0))
    c.rect(4.5, 3, 5, 9, col, 2.5)
    c.rect(6.3, 14, 1.4, 3, col)
    c.rect(4, 17, 6, 1.4, col)
    return c


def shadow():
    c = Canvas(1, 8)
    for y in range(8):
        c.px[y][0] = (0, 0, 0, round(150 * (y + 1) / 8))
    return c


def main_view_images():
    return {
        "pulldown_large.png": pulldown_large(),
        "pulldown_small.png": pulldown_arrow(54, 21),
        "btn_phase.png": overlay(78, 21, phase_glyph, frames=6),
        "icon_Cough_off.png": cough_icon((245, 50, 2, 255)),
        "icon_Cough_on.png": cough_icon((51, 255, 0, 255)),
        "icon_Cough_dis.png": cough_icon((255, 153, 0, 255)),
        "shadow1pix.png": shadow(),
    }


def speaker_images():
    # The speaker management rows' type pull-down: the arrow alone, over the face the button fills itself.
    def arrow(c, top, state):
        c.polygon([(40, top + 6), (48, top + 6), (44, top + 11)], GLYPH[state])
    return {
        "pulldown_matrix_52x16.png": overlay(52, 16, arrow),
    }


# Device information view (1360 x 726): the window grey, the product name above the editor version line,
# a recessed panel behind each of the two groups and etched rules framing the view's content.
VIEW_GREY = (135, 136, 136)
INFO_TEXT = (51, 51, 51)
INFO_PANEL = (122, 123, 123)
RULE_DARK = (104, 105, 105)
RULE_LIGHT = (158, 159, 159)


def etched_rule(c, x, y, w):
    c.fill(x, y, w, 1, RULE_DARK)
    c.fill(x, y + 1, w, 1, RULE_LIGHT)


def info_back():
    c = Canvas(1360, 726)
    c.fill(0, 0, c.w, c.h, VIEW_GREY)
    etched_rule(c, 33, 72, 1295)
    cell, x = 14, 33
    for ch in "VESK":
        for row, bits in enumerate(LETTERS[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    c.fill(x + col * cell, 102 + row * cell, cell, cell, INFO_TEXT)
        x += 7 * cell
    # Groups: Static IP at (680, 102, 255, 193), Information at (967, 102, 361, 199).
    c.panel(668, 92, 279, 221, INFO_PANEL, 4)
    c.panel(955, 92, 385, 221, INFO_PANEL, 4)
    etched_rule(c, 33, 652, 1295)
    return c


# Settings tabs: pull-down faces are transparent but for a 7 x 4 pixel chevron whose right end lies 4 pixels
# from the image's right edge: light grey in the normal frame, white in the pressed one, none when disabled.
CHEVRON = ((0, 6), (1, 5), (2, 4), (3,))
CHEVRON_COLOUR = {0: (204, 204, 204, 255), 1: (255, 255, 255, 255)}


def chevron_face(w, h, top_row, colours=CHEVRON_COLOUR):
    def draw(c, top, state):
        if state in colours:
            for row, columns in enumerate(CHEVRON):
                for col in columns:
                    c.px[top + top_row + row][w - 11 + col] = colours[state]
    return strip(w, h, draw)


def double_chevron():
    """A white double chevron pointing left, towards the key place panel."""
    c = Canvas(61, 59)
    white = (255, 255, 255, 255)
    for x in (8, 30):
        c.polygon([(x, 29.5), (x + 18, 11.5), (x + 25, 11.5), (x + 7, 29.5), (x + 25, 47.5), (x + 18, 47.5)], white)
    return c


def settings_tab_images():
    faces = {f"pulldown_{w}x16.png": chevron_face(w, 16, 6) for w in (53, 63, 171, 206)}
    # These two resource names hold a blank before the extension.
    faces |= {f"pulldown_{w}x16 .png": chevron_face(w, 16, 6) for w in (71, 77)}
    faces |= {f"pulldown_{w}x33.png": chevron_face(w, 33, 14) for w in (77, 111)}
    return faces | {
        "pulldown_color_white.png": chevron_face(40, 33, 14),
        "pulldown_color_black.png": chevron_face(40, 33, 14, {0: (0, 0, 0, 255), 1: (64, 64, 64, 255)}),
        "arrow_user_assignable.png": double_chevron(),
    }


def matrix_images():
    """The source pull-down of the matrix rows and the patch tabs: a bare chevron over the face the button
    paints itself (normal, pressed, disabled)."""
    chevron = ((117, 6), (123, 6), (118, 7), (122, 7), (119, 8), (121, 8), (120, 9))
    colours = {0: (0xcc, 0xcc, 0xcc), 1: (0xff, 0xff, 0xff)}

    def draw(c, top, state):
        if state in colours:
            for x, y in chevron:
                c.fill(x, top + y, 1, 1, colours[state])
    return {"pulldown_128x16.png": strip(128, 16, draw)}


# Setup wizard pull-down buttons (128 x 16): a white face with a dark arrow, the accent green with a white arrow
# while pressed, a grey face when disabled; the caption is drawn by the button over it.
WIZARD_FACE = {0: (255, 255, 255), 1: (1, 152, 117), 2: (224, 224, 224)}
WIZARD_EDGE = {0: (170, 170, 170), 1: (1, 152, 117), 2: (200, 200, 200)}
WIZARD_ARROW = {0: (60, 60, 60, 255), 1: (255, 255, 255, 255), 2: (160, 160, 160, 255)}


def wizard_pulldown(w=128, h=16):
    def draw(c, top, state):
        c.fill(0, top, w, h, WIZARD_EDGE[state])
        c.fill(1, top + 1, w - 2, h - 2, WIZARD_FACE[state])
        x = w - 9
        c.polygon([(x - 4, top + 6), (x + 4, top + 6), (x, top + 11)], WIZARD_ARROW[state])
    return strip(w, h, draw)


def wizard_images():
    return {"pulldown_wizard.png": wizard_pulldown()}


# Meter section: the well behind each level bar and the two faces of the per-output oscillator switch.
METER_WELL = (67, 67, 67)
METER_TOP = (44, 44, 44)
OSC_COLOURS = {(False, 0): (102, 102, 102), (False, 1): (153, 153, 153), (True, 0): (0, 160, 233),
               (True, 1): (0, 255, 255)}


def meter_back():
    c = Canvas(8, 100)
    c.fill(0, 0, 8, 100, METER_WELL)
    c.fill(0, 1, 1, 99, (50, 50, 50))
    c.fill(1, 1, 1, 99, (61, 61, 61))
    c.fill(0, 0, 8, 1, METER_TOP)
    for row in (1, 2):
        shade = tuple(round(t + (b - t) * row / 3) for t, b in zip(METER_TOP, METER_WELL))
        for x in range(8):
            c.px[row][x] = (*tuple(min(a, b) for a, b in zip(shade, c.px[row][x][:3])), 255)
    return c


def oscillator_button(trace):
    """Six 15 x 15 frames (off: normal, pressed, disabled; on: the same): a ring around the trace."""
    size = 15
    c = Canvas(size, size * 6)
    for i in range(6):
        top, state, on = i * size, i % 3, i >= 3
        rgb = OSC_COLOURS[(on, 0 if state == 2 else state)]
        col = (*rgb, 128 if state == 2 else 255)
        c.circle(7.5, top + 7.5, 7.2, col, inner=6.2)
        points = trace()
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            c.line(x0, top + y0, x1, top + y1, 1.1, col)
    return c


def sine_trace():
    import math
    return [(3.5 + 8.0 * k / 16, 7.5 - 2.6 * math.sin(2 * math.pi * k / 16)) for k in range(17)]


def pink_noise_trace():
    # A fixed jagged line whose swings shrink towards the right, as pink noise loses level with frequency.
    swings = (0.0, -3.0, 2.6, -1.6, 1.8, -0.8, 0.6, 0.0)
    return [(3.0 + 9.0 * k / (len(swings) - 1), 7.5 + s) for k, s in enumerate(swings)]


# Check boxes: six frames (empty, empty pressed, empty disabled, ticked, ticked pressed, ticked disabled), each a
# one-pixel square outline around a transparent inside, so the button's own background shows through, also while
# pressed. The ticked frames add a white tick, at 30 % of its opacity when disabled.
def check_box(w, h):
    tick = Canvas(w, h)
    width = max(1.4, h / 9)
    tick.line(w * 0.22, h * 0.52, w * 0.42, h * 0.74, width, (255, 255, 255, 255))
    tick.line(w * 0.40, h * 0.74, w * 0.80, h * 0.24, width, (255, 255, 255, 255))
    c = Canvas(w, h * 6)
    for i in range(6):
        top, state, ticked = i * h, i % 3, i >= 3
        edge = (74, 72, 72) if state == 2 else (51, 51, 51)
        c.fill(0, top, w, 1, edge)
        c.fill(0, top + h - 1, w, 1, edge)
        c.fill(0, top, 1, h, edge)
        c.fill(w - 1, top, 1, h, edge)
        if ticked:
            # Scaled as a whole, so the crossing of the two strokes is no brighter than the rest.
            opacity = 0.3 if state == 2 else 1.0
            for y in range(1, h - 1):
                for x in range(1, w - 1):
                    r, g, b, a = tick.px[y][x]
                    c.px[top + y][x] = (r, g, b, round(a * opacity))
    return c


def settings_images():
    return {"check_box_s.png": check_box(13, 12), "check_box_l.png": check_box(25, 23)}


def meter_images():
    return {
        "meter_back.png": meter_back(),
        "btn_OSC.png": oscillator_button(sine_trace),
        "btn_PinkNoise.png": oscillator_button(pink_noise_trace),
    }


def check_box_small():
    """13 x 12 grey check box, six frames: off (normal, pressed, disabled), then on."""
    w, h = 13, 12
    c = Canvas(w, h * 6)
    for i in range(6):
        top, state, on = i * h, i % 3, i >= 3
        edge = {0: (67, 67, 67, 255), 1: (40, 40, 40, 255), 2: (150, 150, 150, 255)}[state]
        face = {0: (250, 250, 250, 255), 1: (220, 220, 220, 255), 2: (214, 214, 214, 255)}[state]
        c.rect(0.5, top + 0.5, 12, 11, edge, 1.5)
        c.rect(1.5, top + 1.5, 10, 9, face, 1)
        if on:
            tick = edge if state != 1 else (0, 0, 0, 255)
            c.line(3.2, top + 6.0, 5.5, top + 8.5, 1.6, tick)
            c.line(5.0, top + 8.5, 9.8, top + 3.2, 1.6, tick)
    return c


def padlock(colour):
    """11 x 12 padlock: shackle, body and a keyhole left clear."""
    c = Canvas(11, 12)
    c.circle(5.5, 4.5, 3.5, colour, inner=2.2)
    c.rect(0.5, 5.5, 10, 6.5, colour, 1)
    for y in (7, 8, 9):
        c.px[y][5] = (0, 0, 0, 0)
    return c


def lock_black():
    """11 x 12 black padlock."""
    return padlock((0, 0, 0, 255))


def lock_gray():
    """11 x 12 grey padlock: the lock of one output on the output patch tab."""
    return padlock((153, 153, 153, 255))


def sub_images():
    return {
        "check_box_s_gray.png": check_box_small(),
        "icon_lock_bk.png": lock_black(),
    }


def patch_images():
    return {
        "icon_lock_gray.png": lock_gray(),
    }


def images():
    named = {
        "scroll_horizontal_L.png": scroll_arrow("L"),
        "scroll_horizontal_R.png": scroll_arrow("R"),
        "scroll_vertical_up.png": scroll_arrow("U"),
        "scroll_vertical_down.png": scroll_arrow("D"),
        "close_btn.png": button(26, 26, close_glyph, radius=13),
        "min_btn.png": button(16, 16, min_glyph, radius=3),
        "icon_File.png": button(50, 28, file_glyph),
        "pulldown_172x28.png": button(172, 28, pulldown_glyph),
        "btn_offline.png": button(54, 28, connection_glyph(False)),
        "btn_online.png": button(54, 28, connection_glyph(True)),
        "logo_vesk.png": logo(),
        "icon_Fan_stop.png": alarm("circle", (210, 120, 20, 255), fan),
        "icon_Low_Battery.png": alarm("circle", (210, 160, 20, 255), battery),
        "icon_System_Error.png": alarm("triangle", (200, 40, 40, 255), exclamation),
        "icon_Dante_Error.png": alarm("circle", (200, 40, 40, 255), dante),
        "icon_Power_Error.png": alarm("circle", (200, 40, 40, 255), power),
        "info_back.png": info_back(),
    }
    # One image set per view, a line each.
    for view_images in (
        monitor_images,
        main_view_images,
        matrix_images,
        speaker_images,
        wizard_images,
        meter_images,
        settings_tab_images,
        settings_images,
        sub_images,
        patch_images,
    ):
        named |= view_images()
    return named


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(out, exist_ok=True)
    for name, canvas in sorted(images().items()):
        with open(os.path.join(out, name), "wb") as f:
            f.write(canvas.png())


if __name__ == "__main__":
    main()
