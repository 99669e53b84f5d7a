"""SCP vocabulary of the processor: value forms of every address it knows."""

from vocabulary_int import INT_ADDRESSES

HEX_ADDRESSES = {
    "Vesk:Current/ComProc/GPIOut/Func",
    "Vesk:Current/ComProc/GPIIn/Func",
    "Vesk:Current/Dev/UserAssign/Func",
    "Vesk:Current/Dev/Alarm",
}
EFFECT_ORDER_ADDRESS = "Vesk:Current/ChProcIn/EffctOrder"
SNAPSHOT_LIB_INDEX = "Vesk:Current/Dev/Snapshot/LibIndex"
SCENE_LIB_INDEX = "Vesk:Current/Dev/Scene/LibIndex"
LIB_INDEX_ADDRESSES = {SNAPSHOT_LIB_INDEX, SCENE_LIB_INDEX}
COLOR_ADDRESS = "Vesk:Current/Dev/UserAssign/Color"
STRING_ADDRESSES = {
    "Vesk:Current/MonMtrx/Source/Label",
    "Vesk:Current/MonMtrx/CueMix/Label",
    "Vesk:Current/MonMtrx/MtrxOut/Label",
    "Vesk:Current/ChProc/Name",
    "Vesk:Current/SpProc/MtrxOut/Label",
    "Vesk:Current/InPatch/Analog/Descript",
    "Vesk:Current/InPatch/AES/Descript",
    "Vesk:Current/InPatch/Dante/Descript",
    "Vesk:Current/OutPatch/Analog/Descript",
    "Vesk:Current/OutPatch/AES/Descript",
    "Vesk:Current/OutPatch/Dante/Descript",
    "Vesk:Current/Dev/UserAssign/Label",
    "Vesk:Current/Dev/Nickname",
}
# Reported by the processor, never written by an editor.
READ_ONLY_ADDRESSES = {
    "Vesk:Current/Dev/ClkSource/LockSts",
    "IO:Current/Dev/IPSelectMode",
    "IO:Current/Dev/IPAddress",
    "IO:Current/Dev/SubnetMask",
    "IO:Current/Dev/DefaultGateway",
    "Vesk:Current/Dev/Connect/Node/Type",
    "Vesk:Current/Dev/Alarm",
}

PASSCODE = "Vesk:Current/Dev/Passcode"
NO_PASSCODE = "    "
RUN_STATUS = "Vesk:Current/Dev/RunSts"
COMPATIBLE_CODE = "Vesk:Current/Dev/CompatibleCode"
DANTE_LOCK = "Vesk:Current/Dev/Dante/DevLockSts"
SCENE_FS = "Vesk:Current/Dev/Scene/Fs"
SCENE_NAME = "Vesk:Current/Dev/Scene/Name"
SCENE_LOCK = "Vesk:Current/Dev/Scene/Lock"
SNAPSHOT_NAME = "Vesk:Current/Dev/Snapshot/Name"
SNAPSHOT_LOCK = "Vesk:Current/Dev/Snapshot/Lock"
IDENTIFY = "IO:Event/Dev/Identify"
DEV_FS = "Vesk:Current/Dev/Fs"
ALARM = "Vesk:Current/Dev/Alarm"

# Device-level addresses: form and default value (as it goes on the wire).
DEVICE_ADDRESSES = {
    PASSCODE: ("text", NO_PASSCODE),
    RUN_STATUS: ("hex", 0),
    COMPATIBLE_CODE: ("int", 2),
    DANTE_LOCK: ("int", 0),
    SCENE_FS: ("int", -1),
    SCENE_NAME: ("text", ""),
    SCENE_LOCK: ("int", 0),
    SNAPSHOT_NAME: ("text", ""),
    SNAPSHOT_LOCK: ("int", 0),
    IDENTIFY: ("int", 0),
}

METERS = {
    "Vesk:Current/MonProc/MtrxOut/OutLevelMeter": ("level", 32),
    "Vesk:Current/ChProcIn/ChMeter": ("level", 8),
    "Vesk:Current/ChProcIn/GRMeter": ("gr", 8),
    "Vesk:Current/ChProcIn/CompOutMeter": ("level", 8),
}

DEVINFO_ITEMS = ("protocolver", "paramsetver", "version", "productname", "devicename")
STATUS_FIELDS = ("runmode", "error", "fs", "lockstatus", "power1", "power2")

EFFECT_LETTERS = "FECIV"

_INT_TEXTS = {text for _, text in INT_ADDRESSES}


def forms(address):
    """The value forms an address accepts ("int", "hex", "effect", "libindex",
    "color", "text"); empty when the processor does not know it. An address in
    both the int and the text table accepts both, text first."""
    if address in DEVICE_ADDRESSES:
        return (DEVICE_ADDRESSES[address][0],)
    result = []
    # A name in both tables is a text first: its default and a get answer quoted.
    if address in STRING_ADDRESSES:
        result.append("text")
    if address in _INT_TEXTS:
        result.append("int")
    if address in HEX_ADDRESSES:
        result.append("hex")
    if address == EFFECT_ORDER_ADDRESS:
        result.append("effect")
    if address in LIB_INDEX_ADDRESSES:
        result.append("libindex")
    if address == COLOR_ADDRESS:
        result.append("color")
    return tuple(result)


def default_value(address, form):
    """Default of a cell never written, as a Python value of the form."""
    if address in DEVICE_ADDRESSES:
        return DEVICE_ADDRESSES[address][1]
    return {
        "int": 0,
        "hex": 0,
        "effect": EFFECT_LETTERS,
        "libindex": list(range(20)),
        "color": [0, 0, 0],
        "text": "",
    }[form]


def sync_files(scope):
    """File names a synchronisation scope covers, in the editor's order, or None."""
    if scope == "ALL":
        return ["setup", "scene_current"] + ["scene_%d" % k for k in range(1, 21)]
    if scope == "current_setup":
        return ["setup", "scene_current"]
    if scope in ("setup", "scene_current", "snapshot_current"):
        return [scope]
    for prefix in ("scene_", "snapshot_"):
        if scope.startswith(prefix):
            rest = scope[len(prefix):]
            if rest.isdigit() and rest == str(int(rest)) and 1 <= int(rest) <= 20:
                return [scope]
    return None
