// Shows one routing menu modally under a patch button and turns the choice back into a routing menu ID.
#pragma once

#include <functional>
#include <optional>

#include "RoutingMenuBuilders.h"

class QAbstractButton;
class QWidget;

// A fresh QMenu child of parent, in the button's font, filled by fill and opened with its top-left corner at
// the button's bottom-left corner. The chosen entry's ID (an entry missing from the map counts as 0), or
// nothing when the menu was dismissed or destroyed meanwhile. The menu is gone on return.
std::optional<int> execRoutingMenu(QWidget* parent, QAbstractButton* button,
                                   const std::function<void(QMenu*, RoutingActionMap*)>& fill);

// The output that carries channel strip ch's insert send at fs: the first in the order Dante, Analog, AES/EBU
// (ascending index), within the outputs and sends that exist at fs.
struct SendCarrier
{
    int address = 0; // 0: no output carries the send
    int lock = -1;
    int index = 0;
    int menuID = 0; // the output's routing menu ID as a destination
};
SendCarrier findSendCarrier(int ch, int fs, IMemAPI* api);
// The output a destination ID (1..88) names, or address 0.
SendCarrier outputOf(int menuID);
