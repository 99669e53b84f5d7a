// Every image the editor names is in the resources, the strips have whole frames, and the pull-down and check
// box faces hold exactly their art.
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <cstdlib>
#include <string>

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
        bool pressedDiffers = true; // false for the check boxes: the button's own colours show the press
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
        {"meter_back.png", 1, 8, 100},          {"btn_OSC.png", 6, 15, 15},
        {"btn_PinkNoise.png", 6, 15, 15},       {"check_box_s.png", 6, 13, 12, false},
        {"check_box_l.png", 6, 25, 23, false},  {"icon_lock_gray.png", 1, 11, 12},
        {"icon_lock_bk.png", 1, 11, 12},        {"pulldown_large.png", 3, 123, 21},
    };
    for (const Case& c : cases) {
        const QImage image(QStringLiteral(":/Editor/Images/") + QLatin1String(c.name));
        ASSERT_FALSE(image.isNull()) << c.name;
        EXPECT_EQ(image.width(), c.frameWidth) << c.name;
        EXPECT_EQ(image.height(), c.frames * c.frameHeight) << c.name;
        if (c.frames >= 3) {
            // Normal, pressed and disabled frames differ.
            const QImage normal = image.copy(0, 0, c.frameWidth, c.frameHeight);
            if (c.pressedDiffers) {
                EXPECT_NE(normal, image.copy(0, c.frameHeight, c.frameWidth, c.frameHeight)) << c.name;
            }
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

// The settings tabs' pull-down faces: three frames, transparent but for a 7 x 4 chevron whose right end lies
// 4 pixels from the right edge (light grey, white when pressed, none when disabled); and the key settings
// arrow.
TEST_F(EditorImagesTest, SettingsTabFacesCarryTheirChevronAtTheRightEnd)
{
    EditorImages::initialize();
    struct Case
    {
        const char* name;
        int width, frameHeight, chevronTop;
        QRgb normal, pressed;
    } cases[] = {
        {"pulldown_53x16.png", 53, 16, 6, 0xffcccccc, 0xffffffff},
        {"pulldown_63x16.png", 63, 16, 6, 0xffcccccc, 0xffffffff},
        {"pulldown_71x16 .png", 71, 16, 6, 0xffcccccc, 0xffffffff},
        {"pulldown_77x16 .png", 77, 16, 6, 0xffcccccc, 0xffffffff},
        {"pulldown_171x16.png", 171, 16, 6, 0xffcccccc, 0xffffffff},
        {"pulldown_206x16.png", 206, 16, 6, 0xffcccccc, 0xffffffff},
        {"pulldown_111x33.png", 111, 33, 14, 0xffcccccc, 0xffffffff},
        {"pulldown_77x33.png", 77, 33, 14, 0xffcccccc, 0xffffffff},
        {"pulldown_color_white.png", 40, 33, 14, 0xffcccccc, 0xffffffff},
        {"pulldown_color_black.png", 40, 33, 14, 0xff000000, 0xff404040},
    };
    // The chevron's pixels, (column, row) from its top left corner.
    const QPoint chevron[] = {{0, 0}, {6, 0}, {1, 1}, {5, 1}, {2, 2}, {4, 2}, {3, 3}};
    for (const Case& c : cases) {
        const QImage image = QImage(QStringLiteral(":/Editor/Images/") + QLatin1String(c.name))
                                 .convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(c.width, 3 * c.frameHeight)) << c.name;
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                opaque += qAlpha(image.pixel(x, y)) != 0;
            }
        }
        EXPECT_EQ(opaque, 14) << c.name; // seven pixels in each of the first two frames, nothing else
        for (const QPoint& p : chevron) {
            const int x = c.width - 11 + p.x();
            EXPECT_EQ(image.pixel(x, c.chevronTop + p.y()), c.normal) << c.name;
            EXPECT_EQ(image.pixel(x, c.frameHeight + c.chevronTop + p.y()), c.pressed) << c.name;
        }
    }
    const QImage arrow(QStringLiteral(":/Editor/Images/arrow_user_assignable.png"));
    ASSERT_EQ(arrow.size(), QSize(61, 59));
    EXPECT_EQ(qAlpha(arrow.pixel(0, 0)), 0);
    EXPECT_EQ(arrow.pixel(12, 29) | 0xff000000, 0xffffffff); // the tip of the left chevron
}

// The MISC tab's sample-rate pull-down: every pixel is transparent but for a 5 x 3 chevron with its top left
// pixel at 113, 9 of the frame, #999999 in the normal frame, #ffffff in the pressed one, none when disabled.
TEST_F(EditorImagesTest, LargePullDownIsTransparentButForItsChevron)
{
    EditorImages::initialize();
    const QImage image =
        QImage(QStringLiteral(":/Editor/Images/pulldown_large.png")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(123, 63));
    const QRgb chevron[] = {0xff999999, 0xffffffff, 0};
    const auto inChevron = [](int x, int y) { return y >= 9 && y <= 11 && std::abs(x - 115) <= 11 - y; };
    int drawn = 0;
    for (int frame = 0; frame < 3; ++frame) {
        for (int y = 0; y < 21; ++y) {
            for (int x = 0; x < 123; ++x) {
                const QRgb pixel = image.pixel(x, 21 * frame + y);
                const std::string where =
                    "frame " + std::to_string(frame) + " at " + std::to_string(x) + ", " + std::to_string(y);
                if (inChevron(x, y) && chevron[frame] != 0) {
                    EXPECT_EQ(pixel, chevron[frame]) << where;
                    ++drawn;
                } else {
                    EXPECT_EQ(qAlpha(pixel), 0) << where;
                }
            }
        }
    }
    EXPECT_EQ(drawn, 18); // 5 + 3 + 1 pixels in each of the first two frames
}

// The check boxes: six frames (empty, empty pressed, empty disabled, ticked, ticked pressed, ticked
// disabled), each a one-pixel square outline, #333333 (#4a4848 when disabled), around a transparent inside,
// so the button's own background shows through; only the ticked frames carry a white tick, about 30 % opaque
// when disabled.
TEST_F(EditorImagesTest, CheckBoxesAreOutlinesAroundATransparentInside)
{
    EditorImages::initialize();
    const struct
    {
        const char* name;
        int width, height;
    } cases[] = {{"check_box_s.png", 13, 12}, {"check_box_l.png", 25, 23}};
    for (const auto& c : cases) {
        const QImage image = QImage(QStringLiteral(":/Editor/Images/") + QLatin1String(c.name))
                                 .convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(c.width, 6 * c.height)) << c.name;
        const auto alphaAt = [&](int frame, int x, int y) {
            return qAlpha(image.pixel(x, frame * c.height + y));
        };
        for (int frame = 0; frame < 6; ++frame) {
            const bool disabled = frame % 3 == 2;
            const bool ticked = frame >= 3;
            int tick = 0; // pixels of the tick at least three quarters opaque
            for (int y = 0; y < c.height; ++y) {
                for (int x = 0; x < c.width; ++x) {
                    const QRgb pixel = image.pixel(x, frame * c.height + y);
                    const std::string where = std::string(c.name) + " frame " + std::to_string(frame) +
                                              " at " + std::to_string(x) + ", " + std::to_string(y);
                    if (x == 0 || y == 0 || x == c.width - 1 || y == c.height - 1) {
                        EXPECT_EQ(pixel, disabled ? 0xff4a4848u : 0xff333333u) << where;
                    } else if (!ticked) {
                        EXPECT_EQ(qAlpha(pixel), 0) << where;
                    } else {
                        if (qAlpha(pixel) != 0) {
                            EXPECT_EQ(pixel | 0xff000000u, 0xffffffffu)
                                << where; // white, whatever its opacity
                        }
                        // The tick lies at the same pixels in every ticked frame; the faint one at about 30 %
                        // of the full one's opacity.
                        const int full = alphaAt(3, x, y);
                        if (disabled) {
                            EXPECT_NEAR(qAlpha(pixel), 0.3 * full, 13) << where;
                        } else {
                            EXPECT_EQ(qAlpha(pixel), full) << where;
                        }
                        tick += qAlpha(pixel) >= 192;
                    }
                }
            }
            if (ticked && !disabled) {
                // A stroke, neither missing nor filling the box.
                EXPECT_GE(tick, c.height / 2) << c.name << " frame " << frame;
                EXPECT_LE(tick, (c.width - 2) * (c.height - 2) / 3) << c.name << " frame " << frame;
            }
        }
    }
}

} // namespace
