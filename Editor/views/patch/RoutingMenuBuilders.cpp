/*
 * Fills QMenus with routing entries: each entry is a QAction whose menu ID goes into the
 * RoutingActionMap, and setCheckMark decides its tick from current. A block of several IDs becomes
 * one sub-menu of the IDs that exist at fs, Dante split into sub-menus of 32, and a single block
 * becomes one entry. The public builders each add one block, and addRoutingMenu assembles a whole
 * menu from its kind's kMenus list or hands two kinds to AbstractMenuModule. A wizard, when given,
 * is told each entry's ID and text as an input or output mark.
 */
#include "RoutingMenuBuilders.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <iterator>
#include <vector>

#include "AbstractMenuModule.h"
#include "IWizardRoutingMarks.h"
#include "RoutingBlocks.h"
#include "RoutingTitles.h"

namespace {

// Selects which wizard setter addEntry calls; None registers nothing even when a wizard is given.
enum class Mark { None, Input, Output };

constexpr int kDanteMenuSize = 32;

// Adds one entry; true when it is the ticked one.
bool addEntry(QMenu* menu, RoutingActionMap* actions, QString text, int id, int current, Mark mark,
              IWizardRoutingMarks* wizard)
{
    // The wizard gets the text before '&' is doubled, so it sees the label as typed.
    if (wizard && mark == Mark::Input) {
        wizard->setEntryedInputMenuIDToMark(id, text);
    } else if (wizard && mark == Mark::Output) {
        wizard->setEntryedMenuIDToMark(id, text);
    }
    // A label's '&' is shown as typed, not taken for a mnemonic.
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    QAction* action = menu->addAction(text);
    (*actions)[action] = id;
    // setCheckMark's result is passed on; addSubMenu uses a true result to tick the sub-menu's own
    // action.
    return setCheckMark(action, id, current);
}

template <typename Text>
void addSubMenu(QMenu* menu, RoutingActionMap* actions, const QString& title, int first, int last,
                int current, Text text, Mark mark, IWizardRoutingMarks* wizard)
{
    QMenu* sub = menu->addMenu(title);
    // A sub-menu is given its parent's font, so nested entries match the level above.
    sub->setFont(menu->font());
    for (int id = first; id <= last; ++id) {
        if (addEntry(sub, actions, text(id), id, current, mark, wizard)) {
            // Ticking the sub-menu's action shows, one level up, which sub-menu holds the current
            // ID; it is made checkable only here, so only that sub-menu is checkable.
            sub->menuAction()->setCheckable(true);
            sub->menuAction()->setChecked(true);
        }
    }
}

// The IDs of a block that exist at fs, in one sub-menu.
template <typename Text>
void addBlock(QMenu* menu, RoutingActionMap* actions, RoutingTitle title, RoutingBlockId block, int fs,
              int current, Text text, Mark mark, IWizardRoutingMarks* wizard)
{
    const RoutingBlock& b = routingBlock(block);
    // Only the IDs that exist at fs get entries: ChStripOut at fs 4 lists 89..92 rather than
    // 89..96.
    addSubMenu(menu, actions, routingTitle(title), b.first, routingBlockLast(b, fs), current, text, mark,
               wizard);
}

void addSingle(QMenu* menu, RoutingActionMap* actions, RoutingTitle title, RoutingBlockId block, int current,
               Mark mark, IWizardRoutingMarks* wizard)
{
    addEntry(menu, actions, routingTitle(title), routingBlock(block).first, current, mark, wizard);
}

// Dante ports in sub-menus of 32: "Dante1-32" and "Dante33-64", "Dante1-32" alone, or "Dante1-16".
template <typename Text>
void addDanteBlock(QMenu* menu, RoutingActionMap* actions, int fs, int current, Text text, Mark mark,
                   IWizardRoutingMarks* wizard)
{
    const RoutingBlock& b = routingBlock(RoutingBlockId::Dante);
    const int last = routingBlockLast(b, fs);
    // The first sub-menu ends at the 32nd port or at the block's end at fs, whichever comes first.
    const int firstEnd = std::min(last, b.first + kDanteMenuSize - 1);
    // At fs 0 last is 88 and firstEnd 56, giving 25..56 under Dante1-32 and 57..88 under
    // Dante33-64; at fs 2 last is 56, one sub-menu; at fs 4 last is 40, 16 ports, titled
    // Dante1-16.
    const RoutingTitle firstTitle =
        firstEnd - b.first + 1 == kDanteMenuSize ? RoutingTitle::Dante1To32 : RoutingTitle::Dante1To16;
    addSubMenu(menu, actions, routingTitle(firstTitle), b.first, firstEnd, current, text, mark, wizard);
    // A second sub-menu is added only when ports remain past the first 32.
    if (last > firstEnd) {
        addSubMenu(menu, actions, routingTitle(RoutingTitle::Dante33To64), firstEnd + 1, last, current, text,
                   mark, wizard);
    }
}

} // namespace

void addMenuNoAssign(QMenu* menu, RoutingActionMap* actions, int current)
{
    // The no-assign entry gets no wizard, so it is never marked.
    addEntry(menu, actions, QStringLiteral("---"), kNoAssignID, current, Mark::None, nullptr);
}

void addMenuDante(QMenu* menu, RoutingActionMap* actions, int fs, IMemAPI* api, int current, bool defaultName,
                  IWizardRoutingMarks* wizard)
{
    // Labels are asked for by port index from 0, so ID 25 is Dante port 0.
    const int first = routingBlock(RoutingBlockId::Dante).first;
    addDanteBlock(
        menu, actions, fs, current,
        [&](int id) { return AbstractMenuModule::getDanteInLabel(id - first, api, defaultName); },
        Mark::Input, wizard);
}

void addMenuDanteOut(QMenu* menu, RoutingActionMap* actions, int fs, IMemAPI* api, int current,
                     bool defaultName, IWizardRoutingMarks* wizard)
{
    // The same sub-menus as addMenuDante, with output labels and output marks.
    const int first = routingBlock(RoutingBlockId::Dante).first;
    addDanteBlock(
        menu, actions, fs, current,
        [&](int id) { return AbstractMenuModule::getDanteOutLabel(id - first, api, defaultName); },
        Mark::Output, wizard);
}

void addMenuAnalog(QMenu* menu, RoutingActionMap* actions, IMemAPI* api, int current, bool defaultName,
                   IWizardRoutingMarks* wizard)
{
    // fs 0 selects full size; the Analog row is the same at every band, so this menu does not
    // change with the rate.
    const int first = routingBlock(RoutingBlockId::Analog).first;
    addBlock(
        menu, actions, RoutingTitle::Analog, RoutingBlockId::Analog, 0, current,
        [&](int id) { return AbstractMenuModule::getAnalogInLabel(id - first, api, defaultName); },
        Mark::Input, wizard);
}

void addMenuAnalogOut(QMenu* menu, RoutingActionMap* actions, IMemAPI* api, int current, bool defaultName,
                      IWizardRoutingMarks* wizard)
{
    const int first = routingBlock(RoutingBlockId::Analog).first;
    addBlock(
        menu, actions, RoutingTitle::Analog, RoutingBlockId::Analog, 0, current,
        [&](int id) { return AbstractMenuModule::getAnalogOutLabel(id - first, api, defaultName); },
        Mark::Output, wizard);
}

void addMenuAES_EBU(QMenu* menu, RoutingActionMap* actions, IMemAPI* api, int current, bool defaultName,
                    IWizardRoutingMarks* wizard)
{
    // The AesEbu row is likewise the same at every band, hence the fixed fs 0.
    const int first = routingBlock(RoutingBlockId::AesEbu).first;
    addBlock(
        menu, actions, RoutingTitle::AesEbu, RoutingBlockId::AesEbu, 0, current,
        [&](int id) { return AbstractMenuModule::getAES_EBUInLabel(id - first, api, defaultName); },
        Mark::Input, wizard);
}

void addMenuAES_EBUOut(QMenu* menu, RoutingActionMap* actions, IMemAPI* api, int current, bool defaultName,
                       IWizardRoutingMarks* wizard)
{
    const int first = routingBlock(RoutingBlockId::AesEbu).first;
    addBlock(
        menu, actions, RoutingTitle::AesEbu, RoutingBlockId::AesEbu, 0, current,
        [&](int id) { return AbstractMenuModule::getAES_EBUOutLabel(id - first, api, defaultName); },
        Mark::Output, wizard);
}

void addMenuChStripOut(QMenu* menu, RoutingActionMap* actions, int fs, int current,
                       IWizardRoutingMarks* wizard)
{
    const int first = routingBlock(RoutingBlockId::ChStripOut).first;
    addBlock(
        menu, actions, RoutingTitle::ChStripOutMenu, RoutingBlockId::ChStripOut, fs, current,
        [&](int id) {
            // Entries are numbered from 1: ID 90 is the stem, a space and 2.
            return routingTitle(RoutingTitle::ChStripOutStem) + QLatin1Char(' ') +
                   QString::number(id - first + 1);
        },
        Mark::Input, wizard);
}

void addMenuChStripInsSend(QMenu* menu, RoutingActionMap* actions, int fs, int current,
                           IWizardRoutingMarks* wizard)
{
    const int first = routingBlock(RoutingBlockId::ChStripInsSend).first;
    // Numbered from 1 within the block: ID 97 is CH Strip1.
    addBlock(
        menu, actions, RoutingTitle::ChStripInsSendMenu, RoutingBlockId::ChStripInsSend, fs, current,
        [&](int id) { return QStringLiteral("CH Strip%1 Ins Send ").arg(id - first + 1); }, Mark::Input,
        wizard);
}

void addMenuPFLBusOut(QMenu* menu, RoutingActionMap* actions, int current, IWizardRoutingMarks* wizard)
{
    // A single block gives one top-level entry with its only ID and no sub-menu.
    addSingle(menu, actions, RoutingTitle::PflBusOut, RoutingBlockId::PflBus, current, Mark::Input, wizard);
}

void addMenuAFLBusOut(QMenu* menu, RoutingActionMap* actions, int current, IWizardRoutingMarks* wizard)
{
    addSingle(menu, actions, RoutingTitle::AflBusOut, RoutingBlockId::AflBus, current, Mark::Input, wizard);
}

void addMenuRTBBusOut(QMenu* menu, RoutingActionMap* actions, int current, IWizardRoutingMarks* wizard)
{
    addSingle(menu, actions, RoutingTitle::RtbBusOut, RoutingBlockId::RtbBus, current, Mark::Input, wizard);
}

void addMenuOSC(QMenu* menu, RoutingActionMap* actions, int current, IWizardRoutingMarks* wizard)
{
    addSingle(menu, actions, RoutingTitle::Oscillator, RoutingBlockId::Oscillator, current, Mark::Input,
              wizard);
}

void addMenuSpMatrixOut(QMenu* menu, RoutingActionMap* actions, int fs, IMemAPI* api, int current,
                        bool defaultName, IWizardRoutingMarks* wizard)
{
    const int first = routingBlock(RoutingBlockId::SpMatrixOut).first;
    addBlock(
        menu, actions, RoutingTitle::SpMatrixOutMenu, RoutingBlockId::SpMatrixOut, fs, current,
        [&](int id) { return AbstractMenuModule::getSpMatrixOutLabel(id - first, api, defaultName); },
        Mark::Input, wizard);
}

void addMenuAltSpeakerOut(QMenu* menu, RoutingActionMap* actions, IMemAPI* api, int current,
                          IWizardRoutingMarks* wizard)
{
    const int first = routingBlock(RoutingBlockId::AltSpeakerOut).first;
    // The AltSpeakerOut row is also the same at every band, so fs 0 is used.
    addBlock(
        menu, actions, RoutingTitle::DirectSpkOutMenu, RoutingBlockId::AltSpeakerOut, 0, current,
        [&](int id) {
            // A wizard, when given, supplies the label itself; otherwise AbstractMenuModule reads
            // it through api.
            return wizard ? wizard->getAltSpkOutLabel(id - first)
                          : AbstractMenuModule::getAltSpkOutLabel(id - first, api);
        },
        Mark::Input, wizard);
}

void addMenuMonitorMatrixMeterOut(QMenu* menu, RoutingActionMap* actions, int fs, int current)
{
    const int first = routingBlock(RoutingBlockId::MeterOut).first;
    // Meter outputs take no wizard and no mark; each label joins the stem and the number with no
    // space, so ID 108 is the stem and 1.
    addBlock(
        menu, actions, RoutingTitle::MonitorMatrixMeterOutMenu, RoutingBlockId::MeterOut, fs, current,
        [&](int id) { return routingTitle(RoutingTitle::MeterOutStem) + QString::number(id - first + 1); },
        Mark::None, nullptr);
}

namespace {

void addPair(QMenu* menu, RoutingActionMap* actions, RoutingTitle title, RoutingBlockId block,
             RoutingTitle left, RoutingTitle right, int current)
{
    const int first = routingBlock(block).first;
    // Each pair block has two IDs: the first gets left's title and the other right's, as 140 and
    // 141 for the downmix meter.
    addBlock(
        menu, actions, title, block, 0, current,
        [&](int id) { return routingTitle(id == first ? left : right); }, Mark::None, nullptr);
}

} // namespace

void addMenuDownMixMeterOut(QMenu* menu, RoutingActionMap* actions, int current)
{
    addPair(menu, actions, RoutingTitle::DownmixMeterOutMenu, RoutingBlockId::DownmixMeter,
            RoutingTitle::DownmixMeterL, RoutingTitle::DownmixMeterR, current);
}

void addMenuHeadphoneMeterOut(QMenu* menu, RoutingActionMap* actions, int current)
{
    addPair(menu, actions, RoutingTitle::HeadphoneMeterOutMenu, RoutingBlockId::HeadphoneMeter,
            RoutingTitle::HeadphoneMeterL, RoutingTitle::HeadphoneMeterR, current);
}

void addMenuDownMixOut(QMenu* menu, RoutingActionMap* actions, int current)
{
    addPair(menu, actions, RoutingTitle::DownmixOutMenu, RoutingBlockId::DownmixOut,
            RoutingTitle::DownmixOutL, RoutingTitle::DownmixOutR, current);
}

void addMenuHeadphoneOut(QMenu* menu, RoutingActionMap* actions, int current)
{
    addPair(menu, actions, RoutingTitle::HeadphoneOutMenu, RoutingBlockId::HeadphoneOut,
            RoutingTitle::HeadphoneOutL, RoutingTitle::HeadphoneOutR, current);
}

void addMenuMonitorMatrixOut(QMenu* menu, RoutingActionMap* actions, int fs, IMemAPI* api, int current,
                             bool defaultName)
{
    // Monitor matrix outputs follow fs and take no wizard, so they are never marked.
    const int first = routingBlock(RoutingBlockId::MonitorMatrixOut).first;
    addBlock(
        menu, actions, RoutingTitle::MonitorMatrixOutMenu, RoutingBlockId::MonitorMatrixOut, fs, current,
        [&](int id) { return AbstractMenuModule::getMonitorMatrixOutLabel(id - first, api, defaultName); },
        Mark::None, nullptr);
}

namespace {

// One value per builder function; the order of the values carries no meaning, while the order in a
// kMenus list is the order of the menu's entries.
enum class Builder {
    NoAssign,
    Dante,
    Analog,
    AesEbu,
    ChStripOut,
    ChStripInsSend,
    PflBus,
    AflBus,
    RtbBus,
    MeterOut,
    DownmixMeter,
    HeadphoneMeter,
    MonitorMatrixOut,
    DownmixOut,
    HeadphoneOut,
    SpMatrixOut,
    AltSpeakerOut,
    Oscillator,
};

using B = Builder;
// Indexed by RoutingMenu, each list giving the top-level entries in menu order. The two empty
// lists are never read, since addRoutingMenu returns for those kinds first.
const std::vector<Builder> kMenus[] = {
    // MonitorSource: AbstractMenuModule::addMenuMonitorSource
    {},
    // SpeakerSource
    {B::NoAssign, B::Dante, B::Analog, B::AesEbu, B::ChStripOut, B::ChStripInsSend, B::PflBus, B::AflBus,
     B::RtbBus, B::MeterOut, B::DownmixMeter, B::HeadphoneMeter, B::MonitorMatrixOut, B::DownmixOut,
     B::HeadphoneOut, B::Oscillator},
    // ReturnSource
    {B::NoAssign, B::Dante, B::Analog, B::AesEbu, B::SpMatrixOut, B::AltSpeakerOut},
    // ChannelStripSource
    {B::NoAssign, B::Dante, B::Analog, B::AesEbu, B::SpMatrixOut, B::AltSpeakerOut, B::Oscillator},
    // TbMicSource
    {B::NoAssign, B::Dante, B::Analog, B::AesEbu, B::ChStripOut, B::Oscillator},
    // OutputSource
    {B::NoAssign, B::Dante, B::Analog, B::AesEbu, B::ChStripOut, B::PflBus, B::AflBus, B::RtbBus, B::MeterOut,
     B::DownmixMeter, B::HeadphoneMeter, B::MonitorMatrixOut, B::DownmixOut, B::HeadphoneOut, B::SpMatrixOut,
     B::AltSpeakerOut, B::Oscillator},
    // OutputPort: AbstractMenuModule::addMenuOutput
    {},
};
static_assert(std::size(kMenus) == size_t(RoutingMenu::Count), "one builder list per menu");

// Every builder here gets defaultName false and no wizard, so menus built through addRoutingMenu
// register no marks; fs and api reach only the builders that take them.
void addBuilder(Builder b, QMenu* menu, RoutingActionMap* actions, int fs, IMemAPI* api, int current)
{
    switch (b) {
    case B::NoAssign:
        addMenuNoAssign(menu, actions, current);
        break;
    case B::Dante:
        // Dante is the one builder whose number of sub-menus changes with fs.
        addMenuDante(menu, actions, fs, api, current, false, nullptr);
        break;
    case B::Analog:
        addMenuAnalog(menu, actions, api, current, false, nullptr);
        break;
    case B::AesEbu:
        addMenuAES_EBU(menu, actions, api, current, false, nullptr);
        break;
    case B::ChStripOut:
        // ChStripOut and ChStripInsSend take fs, so their sub-menus shrink with the rate.
        addMenuChStripOut(menu, actions, fs, current, nullptr);
        break;
    case B::ChStripInsSend:
        addMenuChStripInsSend(menu, actions, fs, current, nullptr);
        break;
    case B::PflBus:
        addMenuPFLBusOut(menu, actions, current, nullptr);
        break;
    case B::AflBus:
        addMenuAFLBusOut(menu, actions, current, nullptr);
        break;
    case B::RtbBus:
        addMenuRTBBusOut(menu, actions, current, nullptr);
        break;
    case B::MeterOut:
        addMenuMonitorMatrixMeterOut(menu, actions, fs, current);
        break;
    case B::DownmixMeter:
        addMenuDownMixMeterOut(menu, actions, current);
        break;
    case B::HeadphoneMeter:
        addMenuHeadphoneMeterOut(menu, actions, current);
        break;
    case B::MonitorMatrixOut:
        addMenuMonitorMatrixOut(menu, actions, fs, api, current, false);
        break;
    case B::DownmixOut:
        addMenuDownMixOut(menu, actions, current);
        break;
    case B::HeadphoneOut:
        addMenuHeadphoneOut(menu, actions, current);
        break;
    case B::SpMatrixOut:
        addMenuSpMatrixOut(menu, actions, fs, api, current, false, nullptr);
        break;
    case B::AltSpeakerOut:
        addMenuAltSpeakerOut(menu, actions, api, current, nullptr);
        break;
    case B::Oscillator:
        addMenuOSC(menu, actions, current, nullptr);
        break;
    }
}

} // namespace

// MonitorSource and OutputPort are built whole by AbstractMenuModule; every other kind runs its
// kMenus list. For OutputSource at fs 4 the Dante part is one Dante1-16 sub-menu and ChStripOut
// ends at 92.
void addRoutingMenu(QMenu* menu, RoutingActionMap* actions, RoutingMenu kind, int fs, IMemAPI* api,
                    int current)
{
    switch (kind) {
    case RoutingMenu::MonitorSource:
        AbstractMenuModule::addMenuMonitorSource(menu, actions, fs, api, current, false, nullptr);
        return;
    case RoutingMenu::OutputPort:
        AbstractMenuModule::addMenuOutput(menu, actions, fs, api, current, false, nullptr);
        return;
    default:
        break;
    }
    // Builders run in list order, appending to whatever menu and actions already hold; nothing is
    // cleared here.
    for (Builder b : kMenus[size_t(kind)]) {
        addBuilder(b, menu, actions, fs, api, current);
    }
}
