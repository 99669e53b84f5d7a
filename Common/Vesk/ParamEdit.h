// Copy, paste and initialise over a fixed list of parameter addresses of one channel strip. Paste and
// initialise write inside one paste bracket, so that online they reach the processor as one paste command.
#pragma once

#include <vector>

#include "IChEdit.h"

class VeskMemAPI;

class ParamEdit : public IChEdit
{
public:
    static constexpr int kChannels = 8;

    // Reads channel 0 of the listed addresses as the values that init writes.
    ParamEdit(VeskMemAPI* api, const int* addresses, int count);

    bool copy(int ch) override;
    bool paste(int ch) override;
    bool init(int ch) override;
    bool canPaste() override;

protected:
    using Values = std::vector<std::vector<int>>;

    static bool isChannel(int ch) { return ch >= 0 && ch < kChannels; }
    // Per listed address, the values of its elements y = 0.. on channel ch; whether the last read succeeded.
    bool read(int ch, Values& values) const;
    // Writes values to channel ch when they match the list; the outcome of the last write made.
    bool write(int ch, const Values& values) const;
    void setAddresses(const int* addresses, int count);

    VeskMemAPI* m_api;
    Values m_copied;
    Values m_initial;
    const int* m_addresses;
    int m_count;
};
