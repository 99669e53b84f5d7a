/*
 * Lays out eight channel strips and follows the device's sample-rate index to decide how many of
 * them exist. All strips share one ChEdit owned here, and copy and paste act on the selected
 * strip. A sample-rate change, from any thread, reaches refreshView on the GUI thread.
 */
#include "ChannelSection.h"

#include <QThread>

#include "ChEdit.h"
#include "ChannelStrip.h"
#include "EditorWindow.h"
#include "VeskMemAPI.h"
#include "ui_ChannelSection.h"

ChannelSection::ChannelSection(QWidget* parent, EditorWindow* window, VeskMemAPI* memory)
    : QWidget(parent)
    , m_pUi(new Ui_ChannelSection)
    , m_pWindow(window)
    , m_pMemAPI(memory)
    , m_pChEdit(new ChEdit(memory))
    , m_fsAddress(memory->getAddress("SMD_ITEM_UID_DevFsInfo"))
{
    m_pUi->setupUi(this);
    m_pUi->m_pDisableStrip5To8->hide();
    for (int i = 0; i < kStrips; ++i) {
        m_strips[i] = new ChannelStrip(this, window, memory, i, m_pChEdit);
        // Strip i sits at i * 55 + 1, one pixel inside its 55-pixel slot, so strip index 3 lands
        // at x 166.
        m_strips[i]->move(i * kPitch + 1, 1);
    }
    m_pMemAPI->registerValueObserver(this, m_fsAddress, 0, 0);
    connect(this, &ChannelSection::_updateValue, this, &ChannelSection::updateValue, Qt::QueuedConnection);
}

ChannelSection::~ChannelSection()
{
    m_pMemAPI->unregisterValueObserver(this, m_fsAddress, 0, 0);
    // The strips hold the shared copy object: they go first.
    for (ChannelStrip*& strip : m_strips) {
        delete strip;
        strip = nullptr;
    }
    delete m_pChEdit;
    delete m_pUi;
}

void ChannelSection::selectStrip(int ch)
{
    // The frame pieces span one 55-pixel slot: for ch 2 the left edge goes to x 110, the right
    // edge to x 165 and the bottom piece to row 576.
    const int x = ch * kPitch;
    m_pUi->m_pSelectFrameTop->move(x, 0);
    m_pUi->m_pSelectFrameLeft->move(x, 0);
    m_pUi->m_pSelectFrameRight->move(x + kPitch, 0);
    m_pUi->m_pSelectFrameBottom->move(x, 576);
    m_selectedStrip = ch;
}

void ChannelSection::setShowVoiceOver(int ch, bool show)
{
    if (ChannelStrip* s = strip(ch)) {
        s->setShowVoiceOver(show);
    }
}

void ChannelSection::setChannelMeter(int ch, int value)
{
    if (ChannelStrip* s = strip(ch)) {
        s->setChannelMeter(value);
    }
}

void ChannelSection::channelCopy()
{
    if (ChannelStrip* s = strip(m_selectedStrip)) {
        s->chCopy();
    }
}

void ChannelSection::channelPaste()
{
    if (ChannelStrip* s = strip(m_selectedStrip)) {
        s->chPaste();
    }
}

void ChannelSection::refreshView()
{
    const int fs = m_pMemAPI->getValue(m_fsAddress, 0, 0, nullptr);
    // An index equal to the last one falls through and re-applies the layout; a new index returns
    // early only when it stays on the same side of kFourStripFs.
    if (fs != m_lastFs) {
        const int previous = m_lastFs;
        m_lastFs = fs;
        // -1 counts as a low rate: a first low value changes nothing.
        if ((fs >= kFourStripFs) == (previous >= kFourStripFs)) {
            return;
        }
    }
    const bool four = fs >= kFourStripFs;
    m_pUi->m_pDisableStrip5To8->setVisible(four);
    for (int i = 0; i < kStrips; ++i) {
        m_strips[i]->setVisible(i < 4 || !four);
    }
    const int available = four ? 4 : kStrips;
    // Example: going from index 3 to 5 with strip index 6 selected hides strips 5-8 and moves the
    // selection, and the window's, back to strip index 0.
    if (m_selectedStrip >= available) {
        m_selectedStrip = 0;
        if (m_pWindow) {
            m_pWindow->selectStrip(0);
        }
    }
}

void ChannelSection::updateValue(int address, int x, int y)
{
    // Observer callbacks can arrive on another thread; the queued connection re-runs this call on
    // the widget's own thread.
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, x, y);
        return;
    }
    if (address == m_fsAddress) {
        refreshView();
    }
}
