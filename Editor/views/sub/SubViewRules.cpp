// The enabling rules of the sub view's controls: trims by the formats of their sources and outputs, MUTE and
// talkback keys blocked by level-triggered GPI inputs, auto-cut marks, LFE switches, latch or momentary keys.
#include <QLabel>
#include <QThread>

#include "ColorPushButtonController.h"
#include "KnobController.h"
#include "SubView.h"
#include "VeskMemAPI.h"
#include "ui_SubView.h"

namespace {

// GPI inputs 0..15 are watched and scanned for key blocks.
constexpr int kGpiInputs = 16;
// Full count of speaker matrix inputs; enableLFEButton scans only 16 of them at high sample rates.
constexpr int kSpeakerMatrixInputs = 32;
// Speaker matrix input type meaning LFE; any input of this type enables both LFE switches.
constexpr int kLfeType = 2;
// GPI input function types that hold a key of this view.
constexpr int kGpiTalkback = 6;
constexpr int kGpiCueMute = 9;
constexpr int kGpiSlsMute = 10;
// GPI triggers 0 "High" and 1 "Low" hold a level; edges do not block.
constexpr int kFirstEdgeTrigger = 2;

// Colours for a key's Button, ButtonText, Highlight and HighlightedText roles, in that order.
struct Scheme
{
    const char *button, *buttonText, *highlight, *highlightedText;
};
constexpr Scheme kMuteScheme = {"#ec6941", "#ffffff", "#373636", "#999999"};
constexpr Scheme kTalkbackScheme = {"#414d57", "#7a7e81", "#019875", "#ffffff"};
// Used for a key whose column has no output, whatever its kind.
constexpr Scheme kUnusedScheme = {"#262626", "#000000", "#262626", "#000000"};

int resolve(const VeskMemAPI* api, const char* name)
{
    // Parameters are looked up by name with the shared prefix added.
    return api->getAddress(std::string("SMD_ITEM_UID_") + name);
}

bool inColumns(int x)
{
    // Limits the rules to the eight columns; a value change for any other index is ignored.
    return x >= 0 && x < SubView::kColumns;
}

} // namespace

int SubView::value(int address, int x) const
{
    // Every value this view reads is taken at y 0.
    return memAPI()->getValue(address, x, 0, nullptr);
}

void SubView::registerObservers(bool on)
{
    VeskMemAPI* api = memAPI();
    if (on) {
        // Addresses and control lists are filled only when registering, so unregistering reuses
        // the same addresses.
        m_address = {resolve(api, "MonMtrxMainMonSourceFormat"),
                     resolve(api, "MonMtrxCueSourceFormat"),
                     resolve(api, "MonMtrxCueOutFormat"),
                     resolve(api, "MonMtrxSlsOutFormat"),
                     resolve(api, "ComProcSlsAutoCut"),
                     resolve(api, "SpProcMtrxInType"),
                     resolve(api, "ComProcGpiInFunc"),
                     resolve(api, "ComProcGpiInTrig"),
                     resolve(api, "DevFsInfo"),
                     resolve(api, "UserAssignFunction")};
        Ui_SubView* ui = m_pUi;
        m_trimKnobs = {ui->m_pTrim1Knob, ui->m_pTrim2Knob, ui->m_pTrim3Knob, ui->m_pTrim4Knob,
                       ui->m_pTrim5Knob, ui->m_pTrim6Knob, ui->m_pTrim7Knob, ui->m_pTrim8Knob};
        m_cueTrimKnobs = {ui->m_pCueTrim1Knob, ui->m_pCueTrim2Knob, ui->m_pCueTrim3Knob, ui->m_pCueTrim4Knob,
                          ui->m_pCueTrim5Knob, ui->m_pCueTrim6Knob, ui->m_pCueTrim7Knob, ui->m_pCueTrim8Knob};
        m_cueSendKnobs = {ui->m_pCueSend1Knob, ui->m_pCueSend2Knob, ui->m_pCueSend3Knob, ui->m_pCueSend4Knob,
                          ui->m_pCueSend5Knob, ui->m_pCueSend6Knob, ui->m_pCueSend7Knob, ui->m_pCueSend8Knob};
        m_slsSendKnobs = {ui->m_pSLSSend1Knob, ui->m_pSLSSend2Knob, ui->m_pSLSSend3Knob, ui->m_pSLSSend4Knob,
                          ui->m_pSLSSend5Knob, ui->m_pSLSSend6Knob, ui->m_pSLSSend7Knob, ui->m_pSLSSend8Knob};
        m_cueMuteButtons = {ui->m_pCueCUT1Button, ui->m_pCueCUT2Button, ui->m_pCueCUT3Button,
                            ui->m_pCueCUT4Button, ui->m_pCueCUT5Button, ui->m_pCueCUT6Button,
                            ui->m_pCueCUT7Button, ui->m_pCueCUT8Button};
        m_slsMuteButtons = {ui->m_pSLSCUT1Button, ui->m_pSLSCUT2Button, ui->m_pSLSCUT3Button,
                            ui->m_pSLSCUT4Button, ui->m_pSLSCUT5Button, ui->m_pSLSCUT6Button,
                            ui->m_pSLSCUT7Button, ui->m_pSLSCUT8Button};
        m_talkbackButtons = {ui->m_pTalkback1Button, ui->m_pTalkback2Button, ui->m_pTalkback3Button,
                             ui->m_pTalkback4Button, ui->m_pTalkback5Button, ui->m_pTalkback6Button,
                             ui->m_pTalkback7Button, ui->m_pTalkback8Button};
        m_autoCutLabels = {ui->m_pSLSAutoCut1Label, ui->m_pSLSAutoCut2Label, ui->m_pSLSAutoCut3Label,
                           ui->m_pSLSAutoCut4Label, ui->m_pSLSAutoCut5Label, ui->m_pSLSAutoCut6Label,
                           ui->m_pSLSAutoCut7Label, ui->m_pSLSAutoCut8Label};
    }
    auto apply = [this, api, on](int address, int x) {
        if (on) {
            api->registerValueObserver(this, address, x, 0);
        } else {
            api->unregisterValueObserver(this, address, x, 0);
        }
    };
    // Five per-column addresses, each watched for all eight columns.
    const int perColumn[] = {m_address.sourceFormat, m_address.cueSourceFormat, m_address.cueOutFormat,
                             m_address.slsOutFormat, m_address.slsAutoCut};
    // Registration watches 40 per-column values, 32 matrix input types and 16 function and 16
    // trigger values; removal walks the same 104 entries in reverse.
    if (on) {
        for (int x = 0; x < kColumns; ++x) {
            for (int address : perColumn) {
                apply(address, x);
            }
        }
        for (int i = 0; i < kSpeakerMatrixInputs; ++i) {
            apply(m_address.spMtrxInType, i);
        }
        for (int g = 0; g < kGpiInputs; ++g) {
            apply(m_address.gpiInFunc, g);
            apply(m_address.gpiInTrig, g);
        }
    } else {
        for (int g = 0; g < kGpiInputs; ++g) {
            apply(m_address.gpiInFunc, g);
            apply(m_address.gpiInTrig, g);
        }
        for (int i = 0; i < kSpeakerMatrixInputs; ++i) {
            apply(m_address.spMtrxInType, i);
        }
        for (int address : perColumn) {
            for (int x = 0; x < kColumns; ++x) {
                apply(address, x);
            }
        }
    }
}

void SubView::applyAllRules()
{
    for (int x = 0; x < kColumns; ++x) {
        enableMonitorKnob(x);
        enableCueTrimKnob(x);
        enableCueOutputKnob(x);
        enableSlsKnob(x);
        enableSlsAutoCutLabel(x);
        enableTbButton(x);
    }
    enableLFEButton();
}

void SubView::updateValue(int address, int x, int y)
{
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, x, y);
        return;
    }
    // Each address reruns only the rules that read it. A change in the SLS output format also
    // reruns the auto-cut mark, which depends on it.
    if (address == m_address.sourceFormat) {
        enableMonitorKnob(x);
    } else if (address == m_address.cueSourceFormat) {
        enableCueTrimKnob(x);
    } else if (address == m_address.cueOutFormat) {
        enableCueOutputKnob(x);
    } else if (address == m_address.slsOutFormat) {
        enableSlsKnob(x);
        enableSlsAutoCutLabel(x);
    } else if (address == m_address.slsAutoCut) {
        enableSlsAutoCutLabel(x);
    } else if (address == m_address.gpiInFunc || address == m_address.gpiInTrig) {
        // A GPI input can target any column and key kind, so a change to any input's function or
        // trigger re-checks talkback, cue MUTE and SLS MUTE in all eight columns.
        for (int k = 0; k < kColumns; ++k) {
            enableTbButton(k);
            enableCueOutputKnob(k);
            enableSlsKnob(k);
        }
    } else if (address == m_address.spMtrxInType) {
        enableLFEButton();
    }
}

void SubView::enableMonitorKnob(int x)
{
    if (inColumns(x)) {
        // Any non-zero source format enables the trim; the cue output and SLS rules below need a
        // value above zero.
        m_trimKnobs[static_cast<size_t>(x)]->setEnabled(value(m_address.sourceFormat, x) != 0);
    }
}

void SubView::enableCueTrimKnob(int x)
{
    if (inColumns(x)) {
        m_cueTrimKnobs[static_cast<size_t>(x)]->setEnabled(value(m_address.cueSourceFormat, x) != 0);
    }
}

void SubView::enableCueOutputKnob(int x)
{
    if (inColumns(x)) {
        const bool used = value(m_address.cueOutFormat, x) > 0;
        m_cueSendKnobs[static_cast<size_t>(x)]->setEnabled(used);
        // The MUTE key follows the same in-use flag and may in addition be blocked by a GPI input.
        enableButton(m_cueMuteButtons[static_cast<size_t>(x)], x, kGpiCueMute, used, true);
    }
}

void SubView::enableSlsKnob(int x)
{
    if (inColumns(x)) {
        const bool used = value(m_address.slsOutFormat, x) > 0;
        m_slsSendKnobs[static_cast<size_t>(x)]->setEnabled(used);
        enableButton(m_slsMuteButtons[static_cast<size_t>(x)], x, kGpiSlsMute, used, true);
    }
}

void SubView::enableSlsAutoCutLabel(int x)
{
    if (inColumns(x)) {
        // The mark needs both an SLS output in use and auto-cut on; either being zero hides it.
        const bool shown = value(m_address.slsOutFormat, x) >= 1 && value(m_address.slsAutoCut, x) != 0;
        m_autoCutLabels[static_cast<size_t>(x)]->setVisible(shown);
    }
}

void SubView::enableTbButton(int x)
{
    if (inColumns(x)) {
        // Talkback keys always count as in use, so only a GPI input can disable them, and they
        // take the talkback colours.
        enableButton(m_talkbackButtons[static_cast<size_t>(x)], x, kGpiTalkback, true, false);
    }
}

void SubView::enableLFEButton()
{
    // Above sample-rate index 3 the speaker matrix has 16 inputs.
    const int inputs = value(m_address.fsInfo, 0) > 3 ? 16 : kSpeakerMatrixInputs;
    bool lfe = false;
    // Stops at the first LFE input.
    for (int i = 0; i < inputs && !lfe; ++i) {
        lfe = value(m_address.spMtrxInType, i) == kLfeType;
    }
    m_pUi->m_pLFETrimButton->setEnabled(lfe);
    m_pUi->m_pLFEFilterButton->setEnabled(lfe);
}

void SubView::enableButton(ColorPushButtonController* button, int index, int gpiType, bool enable,
                           bool muteColours)
{
    if (!button) {
        return;
    }
    bool state = enable;
    if (enable) {
        // A key is blocked by an input whose function code has this key kind in its upper 16 bits
        // and this column in its lower 16, with a level trigger. For example, code 0x00090002 with
        // trigger 1 disables the cue MUTE key of column 2; with trigger 3 it does not.
        for (int g = 0; g < kGpiInputs && state; ++g) {
            const unsigned code = static_cast<unsigned>(value(m_address.gpiInFunc, g));
            const int trigger = value(m_address.gpiInTrig, g);
            if (static_cast<int>(code >> 16) == gpiType && static_cast<int>(code & 0xFFFFu) == index &&
                trigger < kFirstEdgeTrigger) {
                state = false;
            }
        }
    }
    // Colours depend only on whether the column is in use; a GPI block changes the enabled state,
    // not the scheme.
    const Scheme& scheme = !enable ? kUnusedScheme : (muteColours ? kMuteScheme : kTalkbackScheme);
    QPalette palette = button->palette();
    palette.setColor(QPalette::All, QPalette::Button, QColor(scheme.button));
    palette.setColor(QPalette::All, QPalette::ButtonText, QColor(scheme.buttonText));
    palette.setColor(QPalette::All, QPalette::Highlight, QColor(scheme.highlight));
    palette.setColor(QPalette::All, QPalette::HighlightedText, QColor(scheme.highlightedText));
    // Disabled keys draw their text in black whatever the scheme.
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, Qt::black);
    button->setPalette(palette);
    button->setEnabled(state);
    // The frame is dropped only for a key in use that a GPI input holds, which marks the block.
    button->setFrameThick(enable && !state ? 0 : 1);
}

void SubView::setTalkbackButtonBehavior(EditorWindow::TalkbackButtonBehavior behavior)
{
    m_talkbackBehavior = behavior;
    for (ColorPushButtonController* key : m_talkbackButtons) {
        // Any behaviour other than Momentary makes the keys latch.
        const bool latch = behavior != EditorWindow::Momentary;
        // Keys already in the wanted mode are left alone, so calling this again with the same
        // behaviour changes nothing.
        if (key->isCheckable() != latch) {
            key->setCheckable(latch);
            // A key that starts to latch takes its checked state from its parameter.
            key->updateValue();
        }
    }
}
