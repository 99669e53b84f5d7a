// What the EQ band rows and the EQ pop-up window need of the speaker management view: which outputs the
// current user may not edit, and moving the view's highlight to an output. The view implements it.
#pragma once

class ISpeakerManagementView
{
public:
    // True when the row of output (a speaker matrix output, or a direct speaker output when direct) is
    // read-only for the current user.
    virtual bool isProtect(int output, bool direct) const = 0;
    // The user pressed an EQ type button of output: it becomes the highlighted output.
    virtual void pressedEQType(int output) = 0;
    // The pop-up window now shows output: the view highlights its rows.
    virtual void updateHighlight(int output) = 0;

protected:
    ~ISpeakerManagementView() = default;
};
