/*
 * Lays out the six band widgets of one output side by side and forwards the view's highlight and
 * protect calls to every one of them.
 */
#include "SpeakerManagementEQList.h"

#include "SpeakerManagementEQWidget.h"

SpeakerManagementEQList::SpeakerManagementEQList(IMemAPI* memory, int output, const QRect& geometry,
                                                 ISpeakerManagementView* view, QWidget* parent)
    : QWidget(parent)
    , m_memory(memory)
{
    setGeometry(geometry);
    for (int b = 0; b < static_cast<int>(m_bands.size()); ++b) {
        // Band b starts at x = 1 + 216 * b and is 211 wide, leaving 5 pixels between bands; band 5
        // starts at 1081.
        m_bands[b] =
            new SpeakerManagementEQWidget(memory, output, b, QRect(1 + 216 * b, 0, 211, 16), view, this);
    }
}

void SpeakerManagementEQList::highlightSel(bool highlighted)
{
    for (SpeakerManagementEQWidget* b : m_bands) {
        b->highlightSel(highlighted);
    }
}

void SpeakerManagementEQList::protectSel(bool protect)
{
    for (SpeakerManagementEQWidget* b : m_bands) {
        b->protectSel(protect);
    }
}
