// The fixed texts of the routing menus and names: sub-menu titles, single entries and name stems. Created
// at first use and kept until exit; not translated.
#pragma once

class QString;

enum class RoutingTitle {
    Dante1To32,
    Dante1To16,
    Dante33To64,
    Analog,
    AesEbu,
    ChStripOutMenu,
    ChStripInsSendMenu,
    MonitorMatrixMeterOutMenu,
    DownmixMeterOutMenu,
    HeadphoneMeterOutMenu,
    MonitorMatrixOutMenu,
    DownmixOutMenu,
    HeadphoneOutMenu,
    SpMatrixOutMenu,
    DirectSpkOutMenu,
    PflBusOut,
    AflBusOut,
    RtbBusOut,
    DirectSpkOutStem,
    Oscillator,
    ChStripOutStem,
    MeterOutStem,
    DownmixMeterL,
    DownmixMeterR,
    HeadphoneMeterL,
    HeadphoneMeterR,
    DownmixOutL,
    DownmixOutR,
    HeadphoneOutL,
    HeadphoneOutR,
    Count
};

const QString& routingTitle(RoutingTitle title);
