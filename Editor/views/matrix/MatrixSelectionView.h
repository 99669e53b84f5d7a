// What the monitor and speaker matrix views share: the right-button line selection over the source buttons
// of their input rows (white frame, range menu on release) and the translucent bands over the row and column
// headers that follow the crosspoint grid's highlight. The views give the geometry and the menu.
#pragma once

#include <QVector>

#include "AbstractMenuModule.h"
#include "EditorView.h"
#include "IMemAPIValueObserver.h"

class QAbstractButton;
class QMouseEvent;

// An overlay that paints one translucent white band over header rows or columns.
class MatrixBandArea : public QWidget
{
public:
    MatrixBandArea(QWidget* parent, const QRect& rect, bool rows);
    void setBand(int first, int last, int level);
    int first() const { return m_first; }
    int last() const { return m_last; }
    int level() const { return m_level; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const bool m_rows;
    int m_first = -1;
    int m_last = -1;
    int m_level = 0;
};

class MatrixSelectionView : public EditorView, public IMemAPIValueObserver, public AbstractMenuModule
{
    Q_OBJECT

public:
    MatrixSelectionView(EditorWindow* window, VeskMemAPI* api);

    int startLineNo() const { return m_startLineNo; }
    int endLineNo() const { return m_endLineNo; }
    bool isSelectFrameShown() const { return m_isSelectFrameShown; }
    bool isLinePressed() const { return m_isLinePressed; }
    QWidget* selectFrameTop() const { return m_pSelectFrameTop; }
    QWidget* selectFrameBottom() const { return m_pSelectFrameBottom; }
    QWidget* selectFrameLeft() const { return m_pSelectFrameLeft; }
    QWidget* selectFrameRight() const { return m_pSelectFrameRight; }
    MatrixBandArea* selectInArea() const { return m_pSelectInArea; }
    MatrixBandArea* selectOutArea() const { return m_pSelectOutArea; }

public slots:
    void selectIn(int first, int last, int level);
    void selectOut(int first, int last, int level);
    void cancelMultiSelect();

protected:
    // The input rows in line order, each with its source button at (20, 0).
    virtual QWidget* lineRow(int line) const = 0;
    virtual QAbstractButton* lineButton(int line) const = 0;
    // 16 at the high rates, else 32.
    virtual int lineCount() const = 0;
    // The pointer (in view coordinates) in the rows' parent, or false when it cannot hit a line.
    virtual bool toRowPlane(const QPoint& viewPos, QPoint* rowPos) const = 0;
    // Opens the routing menu for lines lo .. lo + count - 1 under the given button.
    virtual void openRangeMenu(int lo, int count, QAbstractButton* button) = 0;

    // Made by the subclass constructors at the end: the bars in the rows' parent, the two overlays.
    void createSelection(QWidget* barParent, MatrixBandArea* inArea, MatrixBandArea* outArea);
    QWidget* createBarWidget(QWidget* parent, const QRect& rect);
    void installRowFilters();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    int getLineNo(QMouseEvent* event) const;
    void moveSelectFrame(QMouseEvent* event);
    void hideSelectFrame();

    int m_startLineNo = -1;
    int m_endLineNo = -1;
    bool m_isSelectFrameShown = false;
    bool m_isLinePressed = false;
    QWidget* m_pSelectFrameTop = nullptr;
    QWidget* m_pSelectFrameBottom = nullptr;
    QWidget* m_pSelectFrameLeft = nullptr;
    QWidget* m_pSelectFrameRight = nullptr;
    MatrixBandArea* m_pSelectInArea = nullptr;
    MatrixBandArea* m_pSelectOutArea = nullptr;
};
