/*
 * Drives the user-assignable keys: each key's text, look and behaviour come from its own label,
 * function code and three colour parameters, plus a set of shared parameters that can change every
 * key at once. The constructor resolves all addresses by name and registers the section as value
 * and snapshot observer; the destructor removes both. Value changes and snapshot list changes that
 * arrive on another thread are re-sent through queued signals and handled on the widget's thread.
 * A changed key parameter refreshes that one key, a shared parameter refreshes all of them, and a
 * snapshot list change refreshes only snapshot-recall keys.
 */
#include "CustomSection.h"

#include <QThread>
#include <memory>

#include "IMemAPI.h"
#include "ISceneManager.h"
#include "ISnapshotManager.h"
#include "UserKeyPalette.h"
#include "VeskMemAPI.h"
#include "ui_CustomSection.h"

namespace {

// Addresses are looked up by prefixing the item name, so "DevFsInfo" asks for
// "SMD_ITEM_UID_DevFsInfo".
int resolve(const IMemAPI* api, const char* name)
{
    return api->getAddress(std::string("SMD_ITEM_UID_") + name);
}

} // namespace

// Uses the device both as parameter source and as the provider of the scene interface.
CustomSection::CustomSection(QWidget* parent, EditorWindow* /*window*/, VeskMemAPI* api)
    : CustomSection(parent, api, api->getSceneIF())
{
}

// The three per-key addresses are resolved in the initialiser list, so they are ready before
// registerAll uses them; m_rules is built from the same api.
CustomSection::CustomSection(QWidget* parent, IMemAPI* api, ISceneManager* scenes)
    : QWidget(parent)
    , m_ui(new Ui_CustomSection)
    , m_api(api)
    , m_scenes(scenes)
    , m_rules(api)
    , m_function(resolve(api, "UserAssignFunction"))
    , m_label(resolve(api, "UserAssignLabel"))
    , m_colour(resolve(api, "UserAssignColor"))
{
    m_ui->setupUi(this);
    m_keys = {
        m_ui->m_pUserAssign1Button,  m_ui->m_pUserAssign2Button,  m_ui->m_pUserAssign3Button,
        m_ui->m_pUserAssign4Button,  m_ui->m_pUserAssign5Button,  m_ui->m_pUserAssign6Button,
        m_ui->m_pUserAssign7Button,  m_ui->m_pUserAssign8Button,  m_ui->m_pUserAssign9Button,
        m_ui->m_pUserAssign10Button, m_ui->m_pUserAssign11Button, m_ui->m_pUserAssign12Button,
        m_ui->m_pUserAssign13Button, m_ui->m_pUserAssign14Button, m_ui->m_pUserAssign15Button,
        m_ui->m_pUserAssign16Button, m_ui->m_pUserAssign17Button, m_ui->m_pUserAssign18Button,
        m_ui->m_pUserAssign19Button, m_ui->m_pUserAssign20Button, m_ui->m_pUserAssign21Button,
        m_ui->m_pUserAssign22Button, m_ui->m_pUserAssign23Button, m_ui->m_pUserAssign24Button,
        m_ui->m_pUserAssign25Button, m_ui->m_pUserAssign26Button, m_ui->m_pUserAssign27Button,
        m_ui->m_pUserAssign28Button, m_ui->m_pUserAssign29Button, m_ui->m_pUserAssign30Button,
        m_ui->m_pUserAssign31Button, m_ui->m_pUserAssign32Button, m_ui->m_pUserAssign33Button,
        m_ui->m_pUserAssign34Button, m_ui->m_pUserAssign35Button,
    };
    // Each pair is an address and how many x indices of it to watch, always at y 0; DevFsInfo
    // watches one, SpProcMtrxInType watches 32.
    m_shared = {
        {resolve(api, "DevFsInfo"), 1},
        {resolve(api, "MonMtrxMainMonSourceFormat"), 8},
        {resolve(api, "MonMtrxMainMonOutFormat"), 1},
        {resolve(api, "MonMtrxCueOutFormat"), 8},
        {resolve(api, "MonMtrxHpCueSourceSel"), 8},
        {resolve(api, "MonMtrxSlsOutFormat"), 8},
        {resolve(api, "ComProcSlsAutoCut"), 8},
        {resolve(api, "SpProcFormat"), 4},
        {resolve(api, "SpProcMtrxInType"), 32},
        {resolve(api, "ComProcGpiInFunc"), 16},
        {resolve(api, "ComProcGpiInTrig"), 16},
        {resolve(api, "ComProcGpiOutFunc"), 10},
        {resolve(api, "ComProcGpiOutBehave"), 10},
    };
    // Connected before any registration, so that a change reported meanwhile from another thread is
    // not lost.
    connect(this, &CustomSection::_onUpdateList, this, &CustomSection::onUpdateList, Qt::QueuedConnection);
    connect(this, &CustomSection::_updateValue, this, &CustomSection::updateValue, Qt::QueuedConnection);
    // Registering also paints every key once, so the keys show current values before the first
    // notice.
    registerAll(true);
    setSnapshotObserver(true);
}

CustomSection::~CustomSection()
{
    registerAll(false);
    setSnapshotObserver(false);
    delete m_ui;
}

// Registration and unregistration walk the same addresses and indices, so every registered
// observer is later removed; only registration refreshes each key first.
void CustomSection::registerAll(bool on)
{
    auto apply = [this, on](int address, int x, int y) {
        if (on) {
            m_api->registerValueObserver(this, address, x, y);
        } else {
            m_api->unregisterValueObserver(this, address, x, y);
        }
    };
    // Per key: colour channels y 0 to 2, then label and function at y 0.
    for (int k = 0; k < kKeys; ++k) {
        if (on) {
            updateUserAssignable(k);
        }
        apply(m_colour, k, 0);
        apply(m_colour, k, 1);
        apply(m_colour, k, 2);
        apply(m_label, k, 0);
        apply(m_function, k, 0);
    }
    for (const auto& shared : qAsConst(m_shared)) {
        for (int x = 0; x < shared.second; ++x) {
            apply(shared.first, x, 0);
        }
    }
}

// Does nothing without a scene manager or when it yields no snapshot library.
void CustomSection::setSnapshotObserver(bool on)
{
    // The library wrapper holds the memory lock: delete it right after the call.
    std::unique_ptr<ISnapshotManager> library(m_scenes ? m_scenes->getSnapshotIF() : nullptr);
    if (!library) {
        return;
    }
    if (on) {
        library->registerObserver(this);
    } else {
        library->unregisterObserver(this);
    }
}

// True only if the library reports a snapshot at index; the name and lock flag it fills are
// discarded, and without a library the answer is false.
bool CustomSection::snapshotExists(int index) const
{
    std::unique_ptr<ISnapshotManager> library(m_scenes ? m_scenes->getSnapshotIF() : nullptr);
    if (!library) {
        return false;
    }
    std::string name;
    bool lock = false;
    return library->getSnapshot(index, name, lock);
}

// Out-of-range indices give null instead of failing.
ColorPushButtonController* CustomSection::key(int index) const
{
    return index >= 0 && index < m_keys.size() ? m_keys.at(index) : nullptr;
}

void CustomSection::updateUserAssignable(int k)
{
    // The unsigned cast turns a negative k into a huge value, so one comparison rejects both ends.
    if (static_cast<unsigned>(k) >= static_cast<unsigned>(kKeys)) {
        return;
    }
    ColorPushButtonController* button = m_keys.at(k);
    const std::string label = m_api->getString(m_label, k, 0, nullptr);
    button->setText(QString::fromLocal8Bit(label.c_str(), static_cast<int>(label.size())));

    const unsigned code = static_cast<unsigned>(m_api->getValue(m_function, k, 0, nullptr));
    // The snapshot library (and with it the memory lock) is released inside the query, before any
    // widget is touched.
    const UserKeyLook look =
        m_rules.evaluate(code, m_talkback == Momentary, [this](int i) { return snapshotExists(i); });

    UserKeyPalette::Face face;
    if (look.inColour) {
        // Each colour channel is clamped to 0..255, so a stored 300 paints as 255 and -5 as 0.
        auto channel = [this, k](int y) { return qBound(0, m_api->getValue(m_colour, k, y, nullptr), 255); };
        face = UserKeyPalette::coloured(QColor(channel(0), channel(1), channel(2)), look.undimmed);
    } else {
        face = UserKeyPalette::grey();
    }
    // A change of any shared parameter refreshes every key, and most of them keep their face: building
    // and resolving a palette that equals the current one is most of a refresh's cost.
    if (!UserKeyPalette::shows(button->palette(), face)) {
        QPalette palette = button->palette();
        UserKeyPalette::apply(palette, face);
        button->setPalette(palette);
    }
    button->setVisible(look.shown);
    button->setEnabled(look.active);
    // A thick frame for active keys and grey keys; an inactive coloured key has none.
    button->setFrameThick(look.active || !look.inColour ? 1 : 0);
    if (button->isCheckable() != look.latching) {
        button->setCheckable(look.latching);
        // A key that starts to latch takes its checked state from the lamp.
        button->updateValue();
    }
}

// The momentary setting feeds every key's evaluation, so all keys are refreshed.
void CustomSection::setTalkbackButtonBehavior(TalkbackButtonBehavior behavior)
{
    m_talkback = behavior;
    refreshAll();
}

void CustomSection::refreshAll()
{
    // One reads scope covers the whole loop instead of one scope per key.
    const UserKeyRules::SharedReads reads(m_rules);
    for (int k = 0; k < kKeys; ++k) {
        updateUserAssignable(k);
    }
}

// Key parameters are checked first, so an address that is also in the shared list refreshes only
// its key.
CustomSection::Refresh CustomSection::refreshFor(int address) const
{
    if (address == m_function || address == m_label || address == m_colour) {
        return Refresh::Key;
    }
    for (const auto& shared : m_shared) {
        if (shared.first == address) {
            return Refresh::All;
        }
    }
    return Refresh::None;
}

void CustomSection::updateValue(int address, int x, int y)
{
    // A call from another thread is re-sent through the queued signal and runs again here with the
    // same arguments.
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, x, y);
        return;
    }
    switch (refreshFor(address)) {
    case Refresh::Key:
        // For key parameters x is the key index; an out-of-range x is dropped by
        // updateUserAssignable.
        updateUserAssignable(x);
        break;
    case Refresh::All:
        refreshAll();
        break;
    case Refresh::None:
        break;
    }
}

// Called when the snapshot list changes; the same thread hop as updateValue applies.
void CustomSection::onUpdateList()
{
    if (QThread::currentThread() != thread()) {
        emit _onUpdateList();
        return;
    }
    for (int k = 0; k < kKeys; ++k) {
        const unsigned code = static_cast<unsigned>(m_api->getValue(m_function, k, 0, nullptr));
        // The function code's upper 16 bits select its kind; only keys whose kind is snapshot
        // recall are refreshed.
        if ((code >> 16) == UserKeyRules::SnapshotRecall) {
            updateUserAssignable(k);
        }
    }
}
