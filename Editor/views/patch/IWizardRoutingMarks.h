// What the port menu builders and the naming need of the setup wizard, which lives in a higher layer: the
// marks of IDs its other rows already take and its own names of the direct speaker outputs. The wizard
// implements it; everywhere else the builders get a null pointer.
#pragma once

class QString;

class IWizardRoutingMarks
{
public:
    // Appends "*" to text when id is already taken as a source by one of the wizard's rows.
    virtual void setEntryedInputMenuIDToMark(int id, QString& text) = 0;
    // Appends "*" to text when output id is already taken by one of the wizard's rows.
    virtual void setEntryedMenuIDToMark(int id, QString& text) = 0;
    // The name of direct speaker output n (0..5) under the wizard's pending choices; never empty.
    virtual QString getAltSpkOutLabel(int n) = 0;

protected:
    ~IWizardRoutingMarks() = default;
};
