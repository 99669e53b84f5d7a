#!/usr/bin/env python3
"""Writes IOLabelSettingsTab.ui, the I/O Label tab's Designer form: one label editor per audio port (Dante,
AES/EBU and Analog, in and out), each with its port number, under a coloured bar, a title and a header.

Run: python3 gen_io_label_settings_ui.py [output-dir] (default: beside this script) and check in the .ui file
with the script; the test generated.io_label_settings_form fails when they differ.
"""
from settings_ui import (BOLD, HEADING, NUMBER_CELL, ORANGE_BAR, SMALL, W, address, align, colours, form,
                         indices, label, tab_top, write_forms)

GREEN_BAR = colours(Window="#00ff00")
EDITOR = colours(WindowText=("#ffffff", "#6f6e6b"), Base=("#ffffff", "#666666"), Window="#666666")
CENTRED = align("Qt::AlignHCenter|Qt::AlignVCenter")

PITCH = 17            # 16 px rows, 1 px apart
RIGHT_COLUMN = 188    # the Dante ports 33-64 beside 1-32
ANALOG_BELOW = 408    # the Analog sections under the AES/EBU ones
OUTPUT_RIGHT = 682    # the output half beside the input half


def column(prefix, ports, editor_x, first_y, address_name):
    """Number labels then editors of the ports, the first at first_y."""
    p0 = ports[0]
    numbers = [label(f"{prefix}{p}Number", (editor_x - 20, first_y + PITCH * (p - p0), 19, 16), str(p), SMALL,
                     CENTRED, pal=NUMBER_CELL, fill=True) for p in ports]
    editors = [W("TextEditController", f"{prefix}{p}Label", (editor_x, first_y + PITCH * (p - p0), 153, 16), SMALL,
                 *indices(p - 1), address(address_name), pal=EDITOR, fill=True) for p in ports]
    return numbers + editors


def header(name, editor_x, first_y):
    return label(name, (editor_x, first_y - PITCH, 153, 16), "Label", CENTRED, pal=HEADING)


def section(prefix, title, title_x, title_width, editor_x, first_y, ports, address_name, bar):
    """Bar, title, header and rows of one section; Dante sections (64 ports) have a second column."""
    last_row = min(ports, 32)
    bar_y = first_y - 51
    widgets = [W("QWidget", f"{prefix}VerticalBar", (editor_x - 25, bar_y, 4, PITCH * (last_row - 1) + 16 + 51),
                 pal=bar, fill=True),
               label(f"{prefix}Label", (title_x, bar_y - 3, title_width, 16), title, BOLD, pal=HEADING)]
    if ports == 64:
        widgets.append(header(f"{prefix}LeftLabelLabel", editor_x, first_y))
        widgets += column(prefix, range(1, 33), editor_x, first_y, address_name)
        widgets.append(header(f"{prefix}RightLabelLabel", editor_x + RIGHT_COLUMN, first_y))
        widgets += column(prefix, range(33, 65), editor_x + RIGHT_COLUMN, first_y, address_name)
    else:
        widgets.append(header(f"{prefix}LabelLabel", editor_x, first_y))
        widgets += column(prefix, range(1, ports + 1), editor_x, first_y, address_name)
    return widgets


def half(direction, dx, bar, width_extra, dante_title_dx):
    """The three sections of one direction, dx right of the input half."""
    item = f"SMD_ITEM_UID_{direction}Patch"
    return (section(f"m_pDante{direction}", f"Dante {direction}", 71 + dante_title_dx, 71 + width_extra, 82 + dx,
                    110, 64, f"{item}DanteDescript", bar)
            + section(f"m_pAESEBU{direction}", f"AES / EBU {direction}", 456 + dx, 101 + width_extra, 468 + dx, 110,
                      16, f"{item}AesDescript", bar)
            + section(f"m_pAnalog{direction}", f"Analog {direction}", 456 + dx, 71 + width_extra, 468 + dx,
                      110 + ANALOG_BELOW, 8, f"{item}AnalogDescript", bar))


def io_label_settings_tab():
    top, size = tab_top()
    # The Dante In title sits one pixel further from its bar than the other titles.
    widgets = half("In", 0, GREEN_BAR, 0, 0) + half("Out", OUTPUT_RIGHT, ORANGE_BAR, 10, OUTPUT_RIGHT - 1)
    return form("IOLabelSettingsTab", size, top, widgets)


if __name__ == "__main__":
    write_forms({"IOLabelSettingsTab.ui": io_label_settings_tab()})
