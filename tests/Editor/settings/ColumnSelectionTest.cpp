// The right-button column selection on a small host: two columns of five cells at the settings forms' pitch
// of 17, a label beside them, a hidden fifth row; driven by hand-made mouse events through a host event
// filter written the way the tabs write theirs.
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include "ColumnSelection.h"
#include "GuiTest.h"
#include "ModalResponder.h"

namespace {

class Host : public QWidget
{
public:
    Host()
        : selection(this)
    {
        resize(200, 120);
        for (int column = 0; column < 2; ++column) {
            QList<QWidget*> cells;
            for (int row = 0; row < 5; ++row) {
                auto* cell = new QPushButton(QStringLiteral("%1/%2").arg(column).arg(row), this);
                cell->setGeometry(10 + 61 * column, 10 + 17 * row, 60, 16);
                cell->installEventFilter(this);
                cells.append(cell);
            }
            selection.addColumn(cells);
        }
        new QLabel(QStringLiteral("label"), this);
        findChild<QLabel*>()->setGeometry(140, 10, 50, 16);
        selection.cells(2).at(4)->hide();
    }

    QWidget* cell(int column, int row) const { return selection.cells(column).at(row); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (mouse->button() == Qt::RightButton && !(mouse->buttons() & Qt::LeftButton)) {
                return selection.anchor(watched);
            }
            selection.clear();
            return false;
        case QEvent::MouseMove:
            if ((mouse->buttons() & Qt::RightButton) && selection.isActive()) {
                repaints += selection.follow(widget, mouse->localPos());
                return true;
            }
            return false;
        case QEvent::MouseButtonRelease:
            if (mouse->button() != Qt::RightButton || !selection.isActive()) {
                return false;
            }
            if (selection.hasRange()) {
                chosen = ColumnSelection::execMenu(this, cell(selection.column(), selection.top()), entries);
                range = {selection.top(), selection.bottom()};
            }
            selection.clear();
            return true;
        default:
            return false;
        }
    }

    ColumnSelection selection;
    QStringList entries = {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")};
    int repaints = 0;
    int chosen = -2;
    std::pair<int, int> range{-1, -1};
};

void send(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(pos), target->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

class ColumnSelectionTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        host.show();
    }
    // A right-button move delivered to the pressed cell, the pointer at pos of the host.
    void dragTo(QWidget* pressed, QPoint pos)
    {
        send(pressed, QEvent::MouseMove, pressed->mapFrom(&host, pos), Qt::NoButton, Qt::RightButton);
    }
    Host host;
};

TEST_F(ColumnSelectionTest, HitTestFindsRowsOfTheAnchoredColumnOnly)
{
    QWidget* start = host.cell(1, 1);
    send(start, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
    ASSERT_TRUE(host.selection.isActive());
    EXPECT_EQ(host.selection.column(), 1);
    EXPECT_EQ(host.selection.start(), 1);
    EXPECT_EQ(host.selection.end(), -1);
    struct Case
    {
        QPoint at; // in the host
        int end;
    } cases[] = {
        {{20, 12 + 17 * 3}, 3}, // row 3 of the column
        {{20, 12 + 17 * 3}, 3}, // the same row again: no change
        {{20, 10 + 17 * 2 - 1}, -1}, // the one-pixel gap above row 2
        {{80, 12}, -1}, // a cell of the other column
        {{150, 12}, -1}, // the label
        {{20, 12}, 0}, // row 0
        {{20, 12 + 17}, 1}, // back on the start cell
        {{195, 115}, -1}, // the host's empty corner
        {{20, 12 + 17 * 4}, 4}, // the last row
    };
    int expectedRepaints = 0;
    int previous = -1;
    for (const Case& c : cases) {
        dragTo(start, c.at);
        EXPECT_EQ(host.selection.end(), c.end) << c.at.x() << "," << c.at.y();
        expectedRepaints += c.end != previous;
        previous = c.end;
    }
    EXPECT_EQ(host.repaints, expectedRepaints);

    // The hidden row of the second column is never found.
    send(start, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(host.selection.isActive());
    QWidget* other = host.cell(2, 0);
    send(other, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(host.selection.column(), 2);
    dragTo(other, {80, 12 + 17 * 4});
    EXPECT_EQ(host.selection.end(), -1);
    dragTo(other, {80, 12 + 17 * 3});
    EXPECT_EQ(host.selection.end(), 3);
    // A press with the left button held does not start a selection; a cell in no column starts none.
    EXPECT_FALSE(host.selection.anchor(host.findChild<QLabel*>()));
    EXPECT_EQ(host.selection.column(), 2);
}

TEST_F(ColumnSelectionTest, ReleaseOverARangeOpensTheMenuUnderTheTopRow)
{
    QWidget* start = host.cell(1, 3);
    send(start, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
    dragTo(start, {20, 12 + 17});
    QPoint menuAt;
    QFont menuFont;
    ModalResponder responder;
    responder.respond([&](QWidget* widget) {
        auto* menu = qobject_cast<QMenu*>(widget);
        ASSERT_NE(menu, nullptr);
        menuAt = menu->pos();
        menuFont = menu->font();
        menu->setActiveAction(menu->actions().at(2));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QFont cellFont = host.cell(1, 1)->font();
    cellFont.setPointSize(7);
    host.cell(1, 1)->setFont(cellFont);
    send(start, QEvent::MouseButtonRelease, {5, 5}, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(host.chosen, 2);
    EXPECT_EQ(host.range, std::make_pair(1, 3));
    ASSERT_EQ(responder.seen().size(), 1);
    EXPECT_EQ(responder.seen().front().actions, host.entries);
    EXPECT_EQ(responder.seen().front().checkedAction, -1);
    EXPECT_EQ(menuAt, host.cell(1, 1)->mapToGlobal(QPoint(0, 16)));
    EXPECT_EQ(menuFont.pointSize(), 7);
    EXPECT_FALSE(host.selection.isActive());
    EXPECT_TRUE(host.findChildren<QMenu*>().isEmpty()); // the menu is gone

    // Released on the start cell, or with the menu dismissed: no choice.
    send(start, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
    dragTo(start, {20, 12 + 17 * 3});
    host.chosen = -2;
    send(start, QEvent::MouseButtonRelease, {5, 5}, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(host.chosen, -2);
    send(start, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
    dragTo(start, {20, 12 + 17 * 4});
    responder.chooseMenuAction(-1);
    send(start, QEvent::MouseButtonRelease, {5, 5}, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(host.chosen, -1);
    EXPECT_EQ(responder.unexpectedCount(), 0);
}

TEST_F(ColumnSelectionTest, FrameRunsInTheGapsOutsideTheSelectedRows)
{
    // Rows 1 to 3 of column 1 (cells at x 10..69, rows from y 27, 16 high at a pitch of 17).
    EXPECT_EQ(ColumnSelection::frame(&host, host.cell(1, 0), 17, 1, 3), QRect(QPoint(9, 26), QPoint(69, 76)));
    EXPECT_TRUE(ColumnSelection::frame(&host, host.cell(1, 0), 17, 3, 1).isNull());

    QWidget* start = host.cell(1, 3);
    send(start, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
    QImage image(host.size(), QImage::Format_ARGB32);
    auto paint = [&] {
        image.fill(Qt::black);
        QPainter painter(&image);
        host.selection.paintFrame(painter);
    };
    paint();
    EXPECT_EQ(image.pixel(9, 40), qRgb(0, 0, 0)); // anchored only: no frame
    dragTo(start, {20, 12 + 17});
    paint();
    const QRgb white = qRgb(255, 255, 255);
    EXPECT_EQ(image.pixel(9, 40), white); // left line, one pixel left of the cells
    EXPECT_EQ(image.pixel(70, 40), white); // right line, one pixel right of them
    EXPECT_EQ(image.pixel(30, 26), white); // top line, in the gap above row 1
    EXPECT_EQ(image.pixel(30, 77), white); // bottom line, in the gap below row 3
    EXPECT_EQ(image.pixel(30, 40), qRgb(0, 0, 0)); // no fill
    EXPECT_EQ(image.pixel(30, 78), qRgb(0, 0, 0));
}

} // namespace
