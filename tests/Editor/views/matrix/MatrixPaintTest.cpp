// Pixel probes of a grabbed crosspoint grid: the fills of on, off, locked, cue and strip cells, the L and R
// triangles, the level texts, the shading band around the pointer and the unshaded dragged block.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include "EditorWindow.h"
#include "InputEvents.h"
#include "MatrixController.h"
#include "MatrixTestSupport.h"
#include "RecordingDeviceModel.h"
#include "VeskMemAPI.h"

namespace {

using InputEvents::move;
using InputEvents::press;

class MatrixPaintTest : public MatrixTest
{
protected:
    // Converting to RGB32 makes pixels compare as plain colours.
    static QImage image(MatrixController* grid)
    {
        return grid->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    static QColor at(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }
    // The top-left pixel of a cell, clear of any text.
    static QColor cell(const QImage& image, int row, int column)
    {
        // Row 32, column 7 is probed at (176, 545).
        return at(image, column * 25 + 1, row * 17 + 1);
    }
    static QImage crop(const QImage& image, int row, int column)
    {
        // The crop is the 24 by 16 cell interior, without the 1 pixel gap to its right and below.
        return image.copy(column * 25, row * 17, 24, 16);
    }
    // Shading at full strength over a colour.
    static QColor shaded(const QColor& under)
    {
        // The overlay is blended at 153/255 with rounding. Over #333333 this gives red
        // (51*153+51*102+127)/255 = 51, green (33*153+51*102+127)/255 = 40 and blue
        // (8*153+51*102+127)/255 = 25, that is #332819.
        const QColor overlay(QStringLiteral("#332108"));
        auto mix = [](int s, int d) { return (s * 153 + d * (255 - 153) + 127) / 255; };
        return QColor(mix(overlay.red(), under.red()), mix(overlay.green(), under.green()),
                      mix(overlay.blue(), under.blue()));
    }
    static bool near(const QColor& a, const QColor& b)
    {
        // A tolerance of 2 per channel allows for rounding in the painter's blending.
        return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
               std::abs(a.blue() - b.blue()) <= 2;
    }
    // Enters the grid at a point and waits for the shading to reach full strength.
    void hover(MatrixController* grid, QPoint point)
    {
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(grid, &enter);
        move(grid, point, Qt::NoButton);
        // The shading fades in over time, so a grab taken before kFadeMax would catch it part way.
        ASSERT_TRUE(waitFor([&] { return grid->fadeLevel() == MatrixController::kFadeMax; }));
    }
};

TEST_F(MatrixPaintTest, CellFillsFollowStateLockCueAndStrip)
{
    MatrixController* grid = monitorGrid(40, 36);
    set("MonMtrxMainMonSourceFormat", 0, 0, 2);
    // With source format 2, three main outputs and cue active, the expectations below treat
    // columns 0 and 1 as locked cue cells and column 2 as locked. On cells keep the on colour, off
    // locked cells turn black, and a locked strip cell on row 32 is darker.
    grid->m_mainMonitorOuts = 3;
    grid->m_cueActive = true;
    set("MonMtrxMatrxinOn", 0, 5, 1);
    set("MonMtrxMatrxinOn", 0, 2, 1);
    set("MonMtrxMatrxinOn", 0, 0, 1);
    set("MonMtrxMatrxinOn", 0, 33, 1);
    set("MonMtrxStripMixOn", 0, 7, 1);
    set("MonMtrxStripMixOn", 0, 2, 1);
    // A single grab serves every case.
    const QImage shot = image(grid);
    struct Case
    {
        const char* name;
        int row, column;
        const char* colour;
    } cases[] = {
        {"on", 0, 5, "#13b5b1"},
        {"off", 0, 6, "#333333"},
        {"off, locked", 1, 2, "#000000"},
        {"on, locked", 0, 2, "#13b5b1"},
        {"on, level-only", 0, 33, "#13b5b1"},
        {"off, level-only", 1, 33, "#000000"},
        {"on, locked cue", 0, 0, "#13b5b1"},
        {"off, locked cue", 1, 1, "#023e40"},
        {"strip on", 32, 7, "#0068b7"},
        {"strip on, locked", 32, 2, "#003c6a"},
        {"strip off", 32, 8, "#333333"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cell(shot, c.row, c.column), QColor(c.colour)) << c.name;
    }
    // x = 149 is the gap column to the right of cell 5.
    EXPECT_EQ(at(shot, 5 * 25 + 24, 1), QColor("#878888")) << "the gap between cells";

    // Once cue and the main outputs are cleared, the locks go away: (1,1) returns to the plain off
    // fill, and the on cell is unchanged.
    grid->m_cueActive = false;
    grid->m_mainMonitorOuts = 0;
    grid->update();
    const QImage free = image(grid);
    EXPECT_EQ(cell(free, 1, 1), QColor("#333333"));
    EXPECT_EQ(cell(free, 0, 0), QColor("#13b5b1"));
}

TEST_F(MatrixPaintTest, SpeakerGridUsesItsOwnOnColoursAndLocksForOtherUsers)
{
    // As Advanced user, column 1 is locked: an on cell is dimmed to #55455f and an off cell is
    // black. Column 2 uses the speaker grid's on and off fills. After the switch to Administrator,
    // (0,1) shows the full on colour.
    m_window->setUserType(EditorWindow::AdvancedUser);
    set("SpProcFormat", 0, 0, 2);
    set("SpProcProcess", 0, 0, 1);
    MatrixController* grid = speakerGrid(4, 4);
    set("SpProcMtrxInPatch", 0, 1, 1);
    set("SpProcMtrxInPatch", 0, 2, 1);
    const QImage shot = image(grid);
    EXPECT_EQ(cell(shot, 0, 1), QColor("#55455f"));
    EXPECT_EQ(cell(shot, 1, 1), QColor("#000000"));
    EXPECT_EQ(cell(shot, 0, 2), QColor("#aa89be"));
    EXPECT_EQ(cell(shot, 1, 2), QColor("#333333"));
    m_window->setUserType(EditorWindow::Administrator);
    EXPECT_EQ(cell(image(grid), 0, 1), QColor("#aa89be"));
}

TEST_F(MatrixPaintTest, StripFeedTrianglesPointFromTheAssignedSide)
{
    MatrixController* grid = monitorGrid(40, 36);
    const QColor blue("#0068b7");
    const QColor dark("#1d2088");
    struct Case
    {
        const char* name;
        int select;
        QColor left, right;
    } cases[] = {{"Mono", 0, blue, blue}, {"L", 1, dark, blue}, {"R", 2, blue, dark}};
    // The same strip cell, strip 1 on grid row 33, is rewritten for each select value. The dark
    // side at mid height marks the assigned side, and Mono keeps both sides blue. The probe at the
    // top centre shows the triangles stop short of the top edge.
    for (const Case& c : cases) {
        set("MonMtrxStripMixOn", 1, 4, 1);
        set("MonMtrxStripSelectLRMono", 1, 4, c.select);
        set("MonMtrxStripMixLevel", 1, 4, 0);
        const QImage shot = image(grid);
        const int x = 4 * 25;
        const int y = 33 * 17;
        EXPECT_EQ(at(shot, x + 1, y + 8), c.left) << c.name;
        EXPECT_EQ(at(shot, x + 22, y + 8), c.right) << c.name;
        EXPECT_EQ(at(shot, x + 12, y + 1), blue) << c.name; // above the tip
    }
    // On a locked strip cell the triangle is darker still.
    set("MonMtrxMainMonSourceFormat", 0, 0, 2);
    // Format 2 with five main outputs locks column 4.
    grid->m_mainMonitorOuts = 5;
    set("MonMtrxStripSelectLRMono", 1, 4, 1);
    EXPECT_EQ(at(image(grid), 4 * 25 + 1, 33 * 17 + 8), QColor("#0e0f40"));
}

TEST_F(MatrixPaintTest, LevelTextsSkipZeroAndAreCutToFiveCharacters)
{
    MatrixController* grid = monitorGrid(40, 36);
    const QColor on("#13b5b1");
    set("MonMtrxMatrxinOn", 2, 3, 1);
    set("MonMtrxMatrxinMixLevel", 2, 3, 0);
    QImage blank(24, 16, QImage::Format_RGB32);
    blank.fill(on);
    // A level of 0 leaves the cell a flat on fill with no text.
    EXPECT_EQ(crop(image(grid), 2, 3), blank) << "0.0 draws nothing";

    // The expected cell is painted with the grid's own font, centred in white, so the comparison
    // is pixel exact.
    auto drawn = [&](const QString& text) {
        QImage expected = blank;
        QPainter painter(&expected);
        painter.setFont(grid->font());
        painter.setPen(QColor("#ffffff"));
        painter.drawText(QRect(0, 0, 24, 16), Qt::AlignCenter, text);
        return expected;
    };
    set("MonMtrxMatrxinMixLevel", 2, 3, -125);
    EXPECT_EQ(crop(image(grid), 2, 3), drawn(QStringLiteral("-12.5")));
    set("MonMtrxMatrxinMixLevel", 2, 3, -1005); // "-100.5"
    // -1005 formats as "-100.5" and is cut to its first five characters.
    EXPECT_EQ(crop(image(grid), 2, 3), drawn(QStringLiteral("-100.")));
    // This makes sure the expected image really has text, so the comparison above would notice a
    // missing label.
    EXPECT_NE(drawn(QStringLiteral("-100.")), blank);
    // Switched off, the level is not shown.
    set("MonMtrxMatrxinOn", 2, 3, 0);
    QImage off(24, 16, QImage::Format_RGB32);
    off.fill(QColor("#333333"));
    EXPECT_EQ(crop(image(grid), 2, 3), off);
}

TEST_F(MatrixPaintTest, ShadingSparesThePointersRowAndColumnBands)
{
    MatrixController* grid = monitorGrid(40, 36);
    QSignalSpy rows(grid, &MatrixController::selectMatrixInRange);
    QSignalSpy columns(grid, &MatrixController::selectMatrixOutRange);
    // The pointer is in cell (4,6).
    hover(grid, centre(4, 6)); // X 150, Y 68
    const QImage shot = image(grid);
    const QColor off("#333333");
    const QColor gap("#878888");
    struct Probe
    {
        int x, y;
        QColor colour;
    } probes[] = {
        {149, 5, gap},        {148, 5, shaded(off)}, {174, 5, gap},           {175, 5, shaded(off)},
        {151, 300, off},      {5, 67, gap},          {5, 66, shaded(off)},    {5, 84, gap},
        {5, 85, shaded(off)}, {300, 70, off},        {200, 200, shaded(off)}, {160, 75, off},
    };
    // The unshaded column band spans x 149 to 174, the cell plus the gap on each side, while x 148
    // and 175 are shaded. The row band spans y 67 to 84. The pointer's cell and cells elsewhere in
    // its bands stay off; any other cell is shaded.
    for (const Probe& p : probes) {
        EXPECT_TRUE(near(at(shot, p.x, p.y), p.colour))
            << p.x << "," << p.y << " " << at(shot, p.x, p.y).name().toStdString();
    }
    ASSERT_FALSE(rows.isEmpty());
    // Both signals report the pointer's cell as first and last index of the range.
    EXPECT_EQ(rows.last(), (QList<QVariant>{4, 4, 255}));
    EXPECT_EQ(columns.last(), (QList<QVariant>{6, 6, 255}));

    // Leaving the grid clears the shading and both bands.
    QEvent leave(QEvent::Leave);
    // Leaving takes effect without a wait, and both ranges are reported as -1.
    QApplication::sendEvent(grid, &leave);
    EXPECT_TRUE(near(at(image(grid), 200, 200), off));
    EXPECT_EQ(rows.last(), (QList<QVariant>{-1, -1, 255}));
    EXPECT_EQ(columns.last(), (QList<QVariant>{-1, -1, 255}));
}

TEST_F(MatrixPaintTest, DraggedBlockStaysUnshaded)
{
    MatrixController* grid = monitorGrid(40, 36);
    QSignalSpy rows(grid, &MatrixController::selectMatrixInRange);
    QSignalSpy columns(grid, &MatrixController::selectMatrixOutRange);
    hover(grid, centre(1, 1));
    // The right drag marks rows 1 to 3 and columns 1 to 4. That block, with its bordering gaps (x
    // 24 to 124, y 16 to 67), stays unshaded, and the shading starts just outside it.
    press(grid, centre(1, 1), Qt::RightButton);
    move(grid, centre(3, 4), Qt::RightButton);
    const QImage shot = image(grid);
    const QColor off("#333333");
    const QColor gap("#878888");
    struct Probe
    {
        int x, y;
        QColor colour;
    } probes[] = {
        {24, 20, gap}, {23, 20, shaded(off)},  {124, 20, gap}, {125, 20, shaded(off)},
        {30, 16, gap}, {30, 15, shaded(off)},  {30, 67, gap},  {30, 68, shaded(off)},
        {60, 40, off}, {60, 100, shaded(off)},
    };
    for (const Probe& p : probes) {
        EXPECT_TRUE(near(at(shot, p.x, p.y), p.colour))
            << p.x << "," << p.y << " " << at(shot, p.x, p.y).name().toStdString();
    }
    EXPECT_EQ(rows.last(), (QList<QVariant>{1, 3, 255}));
    EXPECT_EQ(columns.last(), (QList<QVariant>{1, 4, 255}));
    // The drag is still open with the right button down; the window's interrupted signal is
    // emitted before the test ends.
    emit m_window->interrupted();
}

} // namespace
