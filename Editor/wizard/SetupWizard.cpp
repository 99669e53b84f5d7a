// The wizard object: construction, the sample-rate change and the channel budget of the high rates.
#include "SetupWizard.h"

#include <QApplication>
#include <QMessageBox>

#include "CueMixInPage.h"
#include "EditorImages.h"
#include "IntroPage.h"
#include "LastPage.h"
#include "LfeChannelPage.h"
#include "MonitorSourcePage.h"
#include "SampleRatePage.h"
#include "SpeakerSetPage.h"
#include "TalkbackMicPage.h"
#include "WizardFormats.h"

namespace {

// The highest sample-rate indexes run on half the channels.
constexpr int kFirstHighRate = 4;
constexpr int kHighRateBudget = 16;

bool within(int id, int low, int high)
{
    return id >= low && id <= high;
}

} // namespace

SetupWizard::SetupWizard(QWidget* parent, VeskMemAPI* memAPI)
    : QWizard(parent)
    , AbstractMenuModule()
    , m_pMemAPI(memAPI)
{
    // The answers hold their starting values from here on: the pages read them when they are built.
    for (WizardMonitorSource& s : m_monitorSource) {
        s.label = QLatin1String("");
    }
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    EditorImages::initialize(); // the pages' pull-down image
    addPage(new IntroPage(this));
    addPage(new SampleRatePage(this));
    addPage(new LfeChannelPage(this));
    addPage(new MonitorSourcePage(this, memAPI));
    addPage(new SpeakerSetPage(this, memAPI));
    addPage(new CueMixInPage(this, memAPI));
    addPage(new TalkbackMicPage(this, memAPI));
    addPage(new LastPage(this));
    resize(580, 720);
    // One past the named styles: the toolkit then draws neither header nor bottom ruler.
    setWizardStyle(static_cast<WizardStyle>(NStyles));
    setWindowTitle(tr("Vesk Setup Wizard"));
    setFont(parent ? parent->font() : QApplication::font());
}

void SetupWizard::setFs(int fs)
{
    const int old = m_fs;
    m_fs = fs;
    // Which first IDs the new rate no longer offers.
    auto clearIf = [](int& id, auto gone) {
        if (gone(id)) {
            id = 0;
        }
    };
    auto clearAll = [&](auto gone) {
        for (WizardMonitorSource& s : m_monitorSource) {
            clearIf(s.id, gone);
        }
        for (int& id : m_speakerSet) {
            clearIf(id, gone);
        }
        for (WizardCueMix& c : m_cueMix) {
            clearIf(c.id, gone);
        }
        for (int& id : m_cueDest) {
            clearIf(id, gone);
        }
        clearIf(m_tbMic, gone);
    };
    if (old <= 1 && fs >= 2 && fs <= 3) {
        clearAll([](int id) { return within(id, 57, 88); }); // Dante 33 to 64
    } else if (old <= 3 && fs >= kFirstHighRate) {
        clearAll([](int id) { return within(id, 41, 88); }); // Dante 17 to 64
        clearIf(m_tbMic, [](int id) { return within(id, 93, 96); }); // CH Strip Out 5 to 8
        // Besides: CH Strip Ins Send 5 to 8 and SPK Matrix Out 17 to 32.
        auto sourceGone = [](int id) {
            return within(id, 93, 96) || within(id, 101, 104) || within(id, 197, 212);
        };
        for (WizardMonitorSource& s : m_monitorSource) {
            clearIf(s.id, sourceGone);
        }
        for (WizardCueMix& c : m_cueMix) {
            clearIf(c.id, sourceGone);
        }
    }
    reviewChFormat();
}

void SetupWizard::reviewChFormat()
{
    if (m_fs < kFirstHighRate) {
        return;
    }
    // Drops cue mixes from the highest number down until total fits; false when none is left to drop.
    auto dropCueMixes = [this](int& total) {
        for (int c = kCueMixes - 1; c >= 0 && total > kHighRateBudget; --c) {
            if (m_cueMix[c].format != 0) {
                total -= m_cueMix[c].format;
                m_cueMix[c] = WizardCueMix{};
                m_cueDest[c] = 0;
            }
        }
    };
    int outputs = outputsInUse();
    dropCueMixes(outputs);
    if (m_format == 4 || m_format == 5) { // "7.1.4" and "9.1.2" leave no room for speaker set D
        m_speakerSet[3] = 0;
    }
    int inputs = getSourceNums();
    dropCueMixes(inputs);
    for (int k = kMonitorSources - 1; k >= 0 && inputs > kHighRateBudget; --k) {
        WizardMonitorSource& s = m_monitorSource[k];
        if (s.format >= 1 && s.format <= 7) {
            inputs -= getFormatChNum(s.format);
            s.format = 0;
            s.id = 0;
        }
    }
}

int SetupWizard::getSourceNums() const
{
    int total = 0;
    for (const WizardMonitorSource& s : m_monitorSource) {
        total += getFormatChNum(s.format);
    }
    for (const WizardCueMix& c : m_cueMix) {
        total += c.format;
    }
    return total;
}

int SetupWizard::getOutputChNum() const
{
    return WizardFormats::speakerChannels(m_format);
}

int SetupWizard::getFormatChNum(int format)
{
    return WizardFormats::sourceChannels(format);
}

int SetupWizard::getSurroundChOrder() const
{
    return WizardFormats::channelOrderIndex(m_format, m_order);
}

void SetupWizard::warn(const QString& text)
{
    QMessageBox::warning(this, windowTitle(), text, QMessageBox::Ok, QMessageBox::NoButton);
}

int SetupWizard::budget() const
{
    return m_fs >= kFirstHighRate ? kHighRateBudget : 2 * kHighRateBudget;
}

int SetupWizard::outputsInUse() const
{
    int total = getOutputChNum();
    for (const WizardCueMix& c : m_cueMix) {
        total += c.format;
    }
    return total;
}
