// The General tab inside the main window over a real memory: the bound controls at their defaults, and which
// lock-status cell shows, offline and online, for every word clock source and one the buttons do not offer,
// with source changes made by the user, by a worker thread and by going on- and offline.
#include <QAbstractButton>
#include <QLabel>
#include <atomic>
#include <thread>

#include "ButtonGroupController.h"
#include "GeneralSettingsTab.h"
#include "GlobalSettingsTab.h"
#include "PullDownButtonController.h"
#include "SettingsView.h"
#include "SettingsWindowFixture.h"
#include "TextLabelController.h"

namespace {

constexpr int kLockStatus = 179;
const char* const kSources[GeneralSettingsTab::kSources] = {"Internal", "AES1", "AES2", "WordClock", "Dante"};

// A memory whose word clock source can be made to read a value outside 0..4, as a damaged setup might hold.
class SourceMemory : public VeskMemAPI
{
public:
    static constexpr int kNotForced = -1000;
    int getValue(int address, int x, int y, bool* ok) const override
    {
        if (address == GeneralSettingsTab::kDevWclkSource && forced != kNotForced) {
            if (ok != nullptr) {
                *ok = true;
            }
            return forced;
        }
        return VeskMemAPI::getValue(address, x, y, ok);
    }
    std::atomic<int> forced{kNotForced};
};

class GeneralSettingsTabTest : public SettingsWindowFixture
{
protected:
    void SetUp() override
    {
        SettingsWindowFixture::SetUp();
        auto memory = std::make_unique<SourceMemory>();
        m_memory = memory.get();
        m_memAPI = std::move(memory);
        makeWindow();
        processEvents();
        m_tab = view()->globalTab()->generalTab();
    }
    QWidget* cell(int source) const
    {
        return child(m_tab, (std::string("m_pWordClockSource") + kSources[source] + "LockStatus").c_str());
    }
    // What each source's place shows: the lock status text of a shown cell, else the "---" beneath it.
    std::vector<QString> shownTexts() const
    {
        std::vector<QString> texts;
        for (int k = 0; k < GeneralSettingsTab::kSources; ++k) {
            auto* status = static_cast<TextLabelController*>(cell(k));
            const std::string dashes = std::string("m_pWordClockSource") + kSources[k] + "Disable";
            texts.push_back(status->isHidden() ? child<QLabel>(m_tab, dashes.c_str())->text()
                                               : status->string());
        }
        return texts;
    }
    static std::vector<QString> dashesWith(int source, const QString& text)
    {
        std::vector<QString> texts(GeneralSettingsTab::kSources, QStringLiteral("---"));
        if (source >= 0 && source < GeneralSettingsTab::kSources) {
            texts[source] = text;
        }
        return texts;
    }

    SourceMemory* m_memory = nullptr;
    GeneralSettingsTab* m_tab = nullptr;
};

TEST_F(GeneralSettingsTabTest, ANewSetupShowsTheDefaults)
{
    EXPECT_EQ(child<ButtonGroupController>(m_tab, "m_pWordClockSourceGroup")->value(), 0);
    EXPECT_TRUE(child<QAbstractButton>(m_tab, "m_pWordClockSourceInternalButton")->isChecked());
    EXPECT_FALSE(child<QAbstractButton>(m_tab, "m_pUseScene1ForEmergencyButton")->isChecked());
    EXPECT_EQ(child<QAbstractButton>(m_tab, "m_pMonitorLevelMuteDimAtLaunchSelect")->text(),
              QStringLiteral("Mute"));
    EXPECT_EQ(child<QAbstractButton>(m_tab, "m_pMonitorLevelMuteDimAtSceneRecallSelect")->text(),
              QStringLiteral("Resume"));
    EXPECT_TRUE(child<QAbstractButton>(m_tab, "m_pMainMonitorDimDuringTalkbackButton")->isChecked());
    EXPECT_EQ(shownTexts(), dashesWith(-1, QString()));
}

TEST_F(GeneralSettingsTabTest, LockStatusOnlyOnlineAndOnlyForTheChosenSource)
{
    // Source 2 (AES 2) locked, every other unlocked.
    ASSERT_TRUE(m_memAPI->setValue(kLockStatus, 2, 0, 1));
    for (bool online : {false, true}) {
        if (online) {
            m_window->setOnline(true);
        } else {
            m_window->offline();
        }
        for (int source : {0, 1, 2, 3, 4, 9}) {
            SCOPED_TRACE(std::to_string(online) + " source " + std::to_string(source));
            if (source < GeneralSettingsTab::kSources) {
                m_memory->forced = SourceMemory::kNotForced;
                ASSERT_TRUE(m_memAPI->setValue(GeneralSettingsTab::kDevWclkSource, 0, 0, source));
            } else {
                m_memory->forced = source;
                m_tab->updateValue(GeneralSettingsTab::kDevWclkSource, 0, 0);
            }
            const QString status = source == 2 ? QStringLiteral("Lock") : QStringLiteral("Unlock");
            EXPECT_EQ(shownTexts(), dashesWith(online ? source : -1, status));
        }
    }
    // Going online shows the chosen source's status, going offline hides it, each at once.
    m_memory->forced = SourceMemory::kNotForced;
    ASSERT_TRUE(m_memAPI->setValue(GeneralSettingsTab::kDevWclkSource, 0, 0, 2));
    m_window->offline();
    EXPECT_EQ(shownTexts(), dashesWith(-1, QString()));
    m_window->setOnline(true);
    EXPECT_EQ(shownTexts(), dashesWith(2, QStringLiteral("Lock")));
    // The chosen source's status follows by itself; a source not chosen shows nothing.
    ASSERT_TRUE(m_memAPI->setValue(kLockStatus, 2, 0, 0));
    ASSERT_TRUE(m_memAPI->setValue(kLockStatus, 4, 0, 1));
    EXPECT_EQ(shownTexts(), dashesWith(2, QStringLiteral("Unlock")));
    // The user's choice moves the status at once; all five buttons stay enabled.
    child<QAbstractButton>(m_tab, "m_pWordClockSourceDanteButton")->click();
    EXPECT_EQ(m_memAPI->getValue(GeneralSettingsTab::kDevWclkSource, 0, 0, nullptr), 4);
    EXPECT_EQ(shownTexts(), dashesWith(4, QStringLiteral("Lock")));
    for (const char* source : kSources) {
        EXPECT_TRUE(
            child(m_tab, (std::string("m_pWordClockSource") + source + "Button").c_str())->isEnabled());
    }
    m_window->offline();
}

TEST_F(GeneralSettingsTabTest, ASourceChangeFromAWorkerThreadTakesEffectOnTheGuiThread)
{
    m_window->setOnline(true);
    EXPECT_EQ(shownTexts(), dashesWith(0, QStringLiteral("Unlock")));
    std::thread worker([this] { m_memAPI->setValue(GeneralSettingsTab::kDevWclkSource, 0, 0, 3); });
    worker.join();
    EXPECT_FALSE(cell(0)->isHidden()); // not yet: the change waits for the GUI thread
    EXPECT_TRUE(cell(3)->isHidden());
    processEvents();
    EXPECT_EQ(shownTexts(), dashesWith(3, QStringLiteral("Unlock")));
    EXPECT_TRUE(child<QAbstractButton>(m_tab, "m_pWordClockSourceWordClockButton")->isChecked());
    m_window->offline();
}

} // namespace
