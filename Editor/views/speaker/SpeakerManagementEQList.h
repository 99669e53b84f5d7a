// The six EQ band rows of one speaker matrix output on one line of the speaker management view.
#pragma once

#include <QWidget>

#include <array>

class IMemAPI;
class ISpeakerManagementView;
class SpeakerManagementEQWidget;

class SpeakerManagementEQList : public QWidget
{
    Q_OBJECT

public:
    SpeakerManagementEQList(IMemAPI* memory, int output, const QRect& geometry, ISpeakerManagementView* view,
                            QWidget* parent);

    void highlightSel(bool highlighted);
    void protectSel(bool protect);
    SpeakerManagementEQWidget* band(int band) const { return m_bands.at(band); }

private:
    IMemAPI* m_memory;
    std::array<SpeakerManagementEQWidget*, 6> m_bands{};
};
