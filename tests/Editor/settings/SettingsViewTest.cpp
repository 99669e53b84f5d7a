// The settings view and its two tab sets inside the main window: what is built where, switching between the
// tabs of the three levels, and the scene-list requests reaching the MISC tab whatever is shown.
#include <QAbstractButton>
#include <QSignalSpy>
#include <vector>

#include "ButtonGroupController.h"
#include "EditorSettingsTab.h"
#include "GPISettingsTab.h"
#include "GeneralSettingsTab.h"
#include "GlobalSettingsTab.h"
#include "IOLabelSettingsTab.h"
#include "MISCSettingsTab.h"
#include "MonitorMatrixSettingsTab.h"
#include "SceneSettingsTab.h"
#include "SettingsView.h"
#include "SettingsWindowFixture.h"
#include "SpeakerMatrixSettingsTab.h"
#include "SystemSettingsTab.h"
#include "TalkbackDestinationSettingsTab.h"
#include "UserAssignableSettingsTab.h"

namespace {

class SettingsViewTest : public SettingsWindowFixture
{
protected:
    void SetUp() override
    {
        SettingsWindowFixture::SetUp();
        makeWindow();
        processEvents(); // the tab selectors examine their buttons one turn after they are added
    }

    struct Level
    {
        QWidget* owner;
        std::vector<const char*> marks;
        std::vector<QWidget*> pages;
    };
    std::vector<Level> levels() const
    {
        SceneSettingsTab* scene = view()->sceneTab();
        GlobalSettingsTab* global = view()->globalTab();
        return {
            {view(),
             {"m_pSceneSelect", "m_pGlobalSelect", "m_pEditorSelect"},
             {scene, global, view()->editorTab()}},
            {scene,
             {"m_pMISCSelect", "m_pSystemSelect", "m_pMonitorMatrixSelect", "m_pSpeakerMatrixSelect",
              "m_pTalkbackDestinationSelect", "m_pUserAssignableSelect"},
             {scene->findChild<MISCSettingsTab*>(), scene->findChild<SystemSettingsTab*>(),
              scene->findChild<MonitorMatrixSettingsTab*>(), scene->findChild<SpeakerMatrixSettingsTab*>(),
              scene->findChild<TalkbackDestinationSettingsTab*>(),
              scene->findChild<UserAssignableSettingsTab*>()}},
            {global,
             {"m_pGeneralSelect", "m_pIOLabelSelect", "m_pGPISelect"},
             {global->findChild<GeneralSettingsTab*>(), global->findChild<IOLabelSettingsTab*>(),
              global->findChild<GPISettingsTab*>()}},
        };
    }
    // The index of the one page shown at each level (view, Scene, Global); -1 when the marks and pages of a
    // level disagree or not exactly one is shown.
    std::vector<int> shown() const
    {
        std::vector<int> result;
        for (const Level& level : levels()) {
            int index = -1;
            int count = 0;
            for (size_t k = 0; k < level.pages.size(); ++k) {
                const bool page = !level.pages[k]->isHidden();
                const bool mark = !child(level.owner, level.marks[k])->isHidden();
                if (page != mark) {
                    count = 2;
                }
                if (page) {
                    index = int(k);
                    ++count;
                }
            }
            result.push_back(count == 1 ? index : -1);
        }
        return result;
    }
};

TEST_F(SettingsViewTest, EveryTabSetAndPageIsBuiltOnceInPlace)
{
    EXPECT_EQ(view()->geometry(), QRect(0, 34, 1360, 726));
    EXPECT_TRUE(view()->isHidden()); // the window shows the main view first
    for (const Level& level : levels()) {
        for (QWidget* page : level.pages) {
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->parentWidget(), level.owner) << page->metaObject()->className();
            EXPECT_EQ(page->pos(), level.owner == view() ? QPoint(0, 34) : QPoint(0, 29))
                << page->metaObject()->className();
        }
    }
    // The seven pages of the other settings are empty 1360 x 663 pages for now.
    for (const Level& level : levels()) {
        for (QWidget* page : level.pages) {
            if (page->children().isEmpty()) {
                EXPECT_EQ(page->size(), QSize(1360, 663)) << page->metaObject()->className();
            }
        }
    }
    EXPECT_EQ(view()->findChildren<MISCSettingsTab*>().size(), 1);
    EXPECT_EQ(view()->findChildren<EditorSettingsTab*>().size(), 1);
}

TEST_F(SettingsViewTest, SwitchingTable)
{
    struct Step
    {
        const char* button; // the tab button clicked; null: none (the state after construction)
        std::vector<int> shown; // view, Scene, Global
        bool changes; // whether the click changes a selector
    };
    const Step steps[] = {
        {nullptr, {0, 0, 0}, false},
        {"m_pGlobalButton", {1, 0, 0}, true}, // the first switch to Global shows General
        {"m_pSceneButton", {0, 0, 0}, true},
        {"m_pSystemButton", {0, 1, 0}, true},
        {"m_pGlobalButton", {1, 1, 0}, true},
        {"m_pGPIButton", {1, 1, 2}, true},
        {"m_pSceneButton", {0, 1, 2}, true}, // Scene shows System again
        {"m_pSceneButton", {0, 1, 2}, false}, // the current tab clicked does nothing
        {"m_pSystemButton", {0, 1, 2}, false},
        {"m_pTalkbackDestinationButton", {0, 4, 2}, true},
        {"m_pEditorButton", {2, 4, 2}, true},
        {"m_pUserAssignableButton", {2, 5, 2}, true}, // a hidden tab set keeps switching its own pages
        {"m_pSceneButton", {0, 5, 2}, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.button ? step.button : "built");
        std::vector<QSignalSpy*> spies;
        for (auto* group :
             view()->findChildren<ButtonGroupController*>(QStringLiteral("m_pTabButtonGroup"))) {
            spies.push_back(new QSignalSpy(group, &ButtonGroupController::valueUpdated));
        }
        if (step.button) {
            child<QAbstractButton>(view(), step.button)->click();
        }
        EXPECT_EQ(shown(), step.shown);
        int updates = 0;
        for (QSignalSpy* spy : spies) {
            updates += spy->count();
            delete spy;
        }
        EXPECT_EQ(updates, step.changes ? 1 : 0);
    }
}

TEST_F(SettingsViewTest, SceneListRequestsReachTheMISCTabWhateverIsShown)
{
    MISCSettingsTab* misc = view()->sceneTab()->miscTab();
    QSignalSpy rebuilt(misc, &MISCSettingsTab::sceneListRebuilt);
    QSignalSpy placed(misc, &MISCSettingsTab::selectionPlaced);
    struct Case
    {
        const char* shownFirst; // the tab button clicked before the requests
    };
    const Case cases[] = {{"m_pMISCButton"}, {"m_pSystemButton"}, {"m_pGlobalButton"}, {"m_pEditorButton"}};
    int expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownFirst);
        child<QAbstractButton>(view(), c.shownFirst)->click();
        view()->updateMISCSelect();
        view()->setMISCNonSelect();
        expected += 1;
        EXPECT_EQ(placed.count(), expected);
        EXPECT_EQ(rebuilt.count(), 2 * expected);
    }
    // The window's own paths: a change of the scene list and of the recent scene number.
    EXPECT_TRUE(view()->isHidden());
    m_window->onUpdateList();
    ASSERT_TRUE(m_memAPI->setValue(EditorWindow::kDevSceneRecentNum, 0, 0, 2));
    processEvents();
    EXPECT_EQ(placed.count(), expected + 2);
}

} // namespace
