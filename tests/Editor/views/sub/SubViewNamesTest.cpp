// Snapshot names as stored bytes: showing them never writes them back. Names that are not valid UTF-8 stay
// byte for byte through every refresh, the processor is sent nothing and the setup stays unmodified; only a
// name the user types is written, once.
#include <QLineEdit>
#include <QTest>

#include "RecordingDeviceModel.h"
#include "SnapShotView.h"
#include "SubView.h"
#include "SubViewFixture.h"
#include "TextEditController.h"

namespace {

const std::string kLatin = "Sc\xE9ne";
const std::string kBroken = "X\xC3\x28Y\xFF";

class SubViewNamesTest : public SubViewFixture
{
protected:
    void SetUp() override
    {
        SubViewFixture::SetUp();
        storeSnapshot(0, kLatin);
        storeSnapshot(1, kBroken);
        storeSnapshot(2, "Plain");
        m_memory->connectDeviceModel(&m_model);
        processEvents();
        m_model.clearCalls();
        m_memory->clearDirty();
        // As a view that has not shown these names yet (a file just loaded, a scene recalled).
        for (int n = 0; n < 3; ++n) {
            row(n)->setBlankEnable();
        }
    }
    void TearDown() override
    {
        m_memory->disconnectDeviceModel();
        SubViewFixture::TearDown();
    }
    size_t snapshotCalls() const
    {
        return m_model.calls("renameSnapshot").size() + m_model.calls("updateSnapshot").size() +
               m_model.calls("lockSnapshot").size();
    }
    std::string name(int n) const
    {
        std::string text;
        stored(n, &text);
        return text;
    }
    RecordingDeviceModel m_model;
};

TEST_F(SubViewNamesTest, RefreshesKeepTheStoredBytesAndWriteNothing)
{
    for (int i = 0; i < 3; ++i) {
        view()->onUpdateList();
        view()->setupSnapList();
        m_window->resetSnapshotAndSceneList(0);
        processEvents();
    }
    EXPECT_EQ(name(0), kLatin);
    EXPECT_EQ(name(1), kBroken);
    EXPECT_EQ(snapshotCalls(), 0u);
    EXPECT_FALSE(m_memory->isDirty());
    // The cells show something readable for the bytes they cannot decode.
    EXPECT_TRUE(row(0)->nameEdit()->string().startsWith("Sc"));
    EXPECT_EQ(row(2)->nameEdit()->string(), "Plain");
}

TEST_F(SubViewNamesTest, TypedNameIsWrittenOnce)
{
    TextEditController* cell = row(2)->nameEdit();
    cell->editStart();
    QLineEdit* editor = cell->lineEdit();
    ASSERT_TRUE(editor->isVisible());
    editor->setText("Take 2");
    QTest::keyClick(editor, Qt::Key_Return);
    processEvents();
    const auto renames = m_model.calls("renameSnapshot");
    ASSERT_EQ(renames.size(), 1u);
    EXPECT_EQ(renames.front().ints, std::vector<int>{2});
    EXPECT_EQ(renames.front().text, "Take 2");
    EXPECT_EQ(name(2), "Take 2");
    EXPECT_EQ(name(0), kLatin);
    EXPECT_TRUE(m_memory->isDirty());
}

TEST_F(SubViewNamesTest, UnchangedEditWritesNothing)
{
    TextEditController* cell = row(2)->nameEdit();
    cell->editStart();
    QTest::keyClick(cell->lineEdit(), Qt::Key_Return);
    processEvents();
    EXPECT_EQ(snapshotCalls(), 0u);
    EXPECT_FALSE(m_memory->isDirty());
}

} // namespace
