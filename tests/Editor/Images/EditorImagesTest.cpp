// Every image the editor names is in the resources, and the strips have whole frames.
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QString>

#include "EditorImages.h"
#include "GuiTest.h"

namespace {

class EditorImagesTest : public GuiTest
{
};

TEST_F(EditorImagesTest, NamedImagesLoadWithWholeFrames)
{
    EditorImages::initialize();
    EditorImages::initialize(); // harmless twice
    struct Case
    {
        const char* name;
        int frames; // 3 for a button or arrow strip, 6 for a checkable button, 1 for a plain picture
        int frameWidth, frameHeight;
    } cases[] = {
        {"scroll_horizontal_L.png", 3, 16, 14}, {"scroll_horizontal_R.png", 3, 16, 14},
        {"scroll_vertical_up.png", 3, 14, 16},  {"scroll_vertical_down.png", 3, 14, 16},
        {"close_btn.png", 3, 26, 26},           {"min_btn.png", 3, 16, 16},
        {"icon_File.png", 3, 50, 28},           {"pulldown_172x28.png", 3, 172, 28},
        {"btn_offline.png", 3, 54, 28},         {"btn_online.png", 3, 54, 28},
        {"logo_vesk.png", 1, 90, 28},           {"icon_Fan_stop.png", 1, 20, 20},
        {"icon_Low_Battery.png", 1, 20, 20},    {"icon_System_Error.png", 1, 20, 20},
        {"icon_Dante_Error.png", 1, 20, 20},    {"icon_Power_Error.png", 1, 20, 20},
        {"btn_small_up.png", 3, 34, 21},        {"btn_small_dw.png", 3, 34, 21},
        {"btn_large_up.png", 3, 38, 29},        {"btn_large_down.png", 3, 38, 29},
        {"icon_lock_spl.png", 1, 20, 24},       {"btn_Speaker.png", 6, 70, 70},
        {"btn_Headphone.png", 6, 70, 70},       {"info_back.png", 1, 1360, 726},
        {"pulldown_128x16.png", 3, 128, 16},    {"pulldown_wizard.png", 3, 128, 16},
    };
    for (const Case& c : cases) {
        const QImage image(QStringLiteral(":/Editor/Images/") + QLatin1String(c.name));
        ASSERT_FALSE(image.isNull()) << c.name;
        EXPECT_EQ(image.width(), c.frameWidth) << c.name;
        EXPECT_EQ(image.height(), c.frames * c.frameHeight) << c.name;
        if (c.frames >= 3) {
            // Normal, pressed and disabled frames differ.
            const QImage normal = image.copy(0, 0, c.frameWidth, c.frameHeight);
            EXPECT_NE(normal, image.copy(0, c.frameHeight, c.frameWidth, c.frameHeight)) << c.name;
            EXPECT_NE(normal, image.copy(0, 2 * c.frameHeight, c.frameWidth, c.frameHeight)) << c.name;
        }
    }
}

// A form or class that names an image nobody drew shows an empty label without any warning.
TEST_F(EditorImagesTest, EveryImageTheSourcesNameIsInTheResources)
{
    EditorImages::initialize();
    const QRegularExpression named(QStringLiteral(":/Editor/Images/([A-Za-z0-9_ .-]+\\.png)"));
    QSet<QString> names;
    QDirIterator files(QStringLiteral(VESK_EDITOR_SOURCE_DIR),
                       {QStringLiteral("*.ui"), QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        for (auto it = named.globalMatch(text); it.hasNext();) {
            names.insert(it.next().captured(1));
        }
    }
    // The forms alone name well over a dozen; a broken pattern or folder would find none.
    EXPECT_GT(names.size(), 20);
    EXPECT_TRUE(names.contains(QStringLiteral("info_back.png")));
    for (const QString& name : names) {
        EXPECT_FALSE(QImage(QStringLiteral(":/Editor/Images/") + name).isNull()) << name.toStdString();
    }
}

} // namespace
