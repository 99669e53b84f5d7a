"""Designer XML pieces shared by the form generators."""
from xml.sax.saxutils import escape

QRC = "../Images/EditorImages.qrc"
ALL = ("active", "inactive", "disabled")


def color(rgb):
    r, g, b = rgb[:3]
    a = rgb[3] if len(rgb) > 3 else 255
    return f'<color alpha="{a}"><red>{r}</red><green>{g}</green><blue>{b}</blue></color>'


def palette(roles):
    """roles: {role: rgb or {group: rgb}}; a plain rgb applies to all three groups."""
    out = ['<property name="palette"><palette>']
    for group in ALL:
        out.append(f"<{group}>")
        for role, value in roles.items():
            rgb = value.get(group, value.get("all")) if isinstance(value, dict) else value
            out.append(f'<colorrole role="{role}"><brush brushstyle="SolidPattern">{color(rgb)}</brush></colorrole>')
        out.append(f"</{group}>")
    out.append("</palette></property>")
    return "".join(out)


def prop(name, inner):
    return f'<property name="{name}">{inner}</property>'


def rect(x, y, w, h):
    return prop("geometry", f"<rect><x>{x}</x><y>{y}</y><width>{w}</width><height>{h}</height></rect>")


def text(value, name="text", translate=True):
    notr = "" if translate else ' notr="true"'
    return prop(name, f"<string{notr}>{escape(value)}</string>")


def boolean(name, value):
    return prop(name, f"<bool>{'true' if value else 'false'}</bool>")


def number(name, value):
    return prop(name, f"<number>{value}</number>")


def font(points=None, family=None, bold=False, antialias=False):
    inner = f"<family>{escape(family)}</family>" if family else ""
    if points:
        inner += f"<pointsize>{points}</pointsize>"
    if bold:
        inner += "<weight>75</weight><bold>true</bold>"
    if antialias:
        inner += "<stylestrategy>PreferAntialias</stylestrategy>"
    return prop("font", f"<font>{inner}</font>")


def pixmap(image, name="pixmaps"):
    return prop(name, f'<pixmap resource="{QRC}">:/Editor/Images/{image}</pixmap>')


def align(flags, name="alignment"):
    return prop(name, f"<set>{flags}</set>")
