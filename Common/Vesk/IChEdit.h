// Copy, paste and initialise of one channel strip's parameters (channel 0..7).
#pragma once

class IChEdit
{
public:
    virtual bool copy(int ch) = 0;
    virtual bool paste(int ch) = 0;
    virtual bool init(int ch) = 0;
    virtual bool canPaste() = 0;
    virtual ~IChEdit() = default;
};
