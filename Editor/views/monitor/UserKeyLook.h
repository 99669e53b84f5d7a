// What one user-assignable key shows, worked out afresh at every refresh from its function code and the
// parameters that function depends on; never stored.
#pragma once

struct UserKeyLook
{
    bool shown = false;
    bool active = false; // accepts presses
    bool inColour = false; // its own colour; otherwise the grey look
    bool latching = false; // checkable control
    bool undimmed = false; // the unlit face keeps the full colour
};
