// The crosspoint grid of the monitor and speaker matrix views: one widget of 24 x 16 pixel cells on a
// 25 x 17 pitch, one cell per crosspoint. A left press toggles a crosspoint, a right drag selects a block
// for "Quick Assign", "On" or "Off", a right click offers the strip feed and the send level. The grid reads
// every crosspoint from the memory at each paint and keeps no copy; its view repaints it on changes.
//
// Sources: MatrixController.cpp (model, interaction, commands), MatrixControllerPaint.cpp (painting).
#pragma once

#include <QColor>
#include <QPoint>
#include <QWidget>

#include "VeskMemAPI.h"

class EditorWindow;
class MonMatrixTextEdit;
class QMenu;
class QScrollArea;

class MatrixController : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPitchX = 25;
    static constexpr int kPitchY = 17;
    static constexpr int kCellWidth = 24;
    static constexpr int kCellHeight = 16;
    static constexpr int kFadeMax = 153;
    static constexpr int kFadeStep = 17;
    static constexpr int kTimerMs = 30;

    MatrixController(const QPoint& position, int rows, int columns, QWidget* parent, EditorWindow* window,
                     VeskMemAPI* api);
    ~MatrixController() override;

    // Configuration the owning view writes right after construction.
    int m_matrixType = 0; // VeskMemAPI::MatrixType: 0 monitor, 1 speaker
    int m_onAddress = 0;
    int m_levelAddress = 0;
    int m_stripOnAddress = 0;
    int m_stripLevelAddress = 0;
    int m_stripSelectAddress = 0;
    int m_stripRows = 0;
    bool m_menusEnabled = false;
    bool m_rightSelect = false;
    int m_mainMonitorOuts = 0;
    bool m_cueActive = false;
    bool m_hpCueActive = false;

    void setMatrixType(int type) { m_matrixType = type; }
    void setOnAddress(int address) { m_onAddress = address; }
    void setLevelAddress(int address) { m_levelAddress = address; }
    void setChStripOnAddress(int address) { m_stripOnAddress = address; }
    void setChStripLevelAddress(int address) { m_stripLevelAddress = address; }
    void setChStripSelectAddress(int address) { m_stripSelectAddress = address; }
    void setChStripRows(int rows) { m_stripRows = rows; }
    void setRightButtonEnabled(bool on) { m_rightSelect = on; }
    void setCellMenuEnabled(bool on) { m_menusEnabled = on; }
    void setMainMonitorChannels(int count) { m_mainMonitorOuts = count; }
    void setCueSelected(bool on) { m_cueActive = on; }
    void setHeadphoneCueSelected(bool on) { m_hpCueActive = on; }

    void refreshView(int rows, int columns);
    void setOnColor(const QColor& on, const QColor& lockedOn);
    void changeMatrixNums(int rows, int columns);

    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    int cells() const { return m_cells; }
    int sampleRateIndex() const { return m_fs; }
    MonMatrixTextEdit* levelEditor() const { return m_editor; }
    bool isEditing() const { return m_editing; }
    bool isOperationLocked() const { return m_operationLock; }
    bool isDragging() const { return m_dragging; }
    int fadeLevel() const { return m_fadeLevel; }

    // Crosspoints.
    int getPatch(int index) const;
    void setPatch(int index, int value);
    void setFirstPatch(int index, int on);
    void setChStripFirstPatch(int index, int on);
    int isLockPoint(int index) const; // 0 free, 1 locked, 2 level-only
    int isCuePoint(int index) const; // bit 0 cue columns, bit 1 headphone cue columns
    bool isChStrip(int index) const;

    // Geometry.
    int getPointToMatrixNo(const QPoint& point) const;
    int getMatrixNo() const { return getPointToMatrixNo(m_pointer); }
    bool getPointToRect(const QPoint& point, QRect* rect) const;
    void getMatrixNoToQPoint(int index, QPoint* point, bool centre) const;
    int getRowNums() const { return m_columns; }
    int getColumn(int index) const { return index % m_columns; }
    void getAddressXY(int index, int* x, int* y) const;
    static int getReleaseLines(int a, int b, int c, int d);
    bool adjustReleasePoint(QPoint& point) const;

    // Colours (the first two replaced by setOnColor).
    QColor m_onColor;
    QColor m_lockedOnColor;
    QColor m_offColor;
    QColor m_cueOnColor;
    QColor m_cueLockedOnColor;
    QColor m_cueOffColor;
    QColor m_cueLockedOffColor;
    QColor m_overlayColor;

signals:
    void selectMatrixInRange(int first, int last, int level);
    void selectMatrixOutRange(int first, int last, int level);

public slots:
    void csMonoAssign();
    void csLAssign();
    void csRAssign();
    void editSendLevel();
    void editFinish();
    void quickAssign();
    void allOn();
    void allOff();
    void cancelDragSelect();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyMatrix(VeskMemAPI::MatrixSetType set, int firstRow, int firstColumn, int lastRow,
                     int lastColumn);

    // What the lock test reads, gathered once so a paint can test every column against one reading.
    struct LockRule
    {
        int lockedColumns = 0; // leading columns that are locked
        int levelOnlyFrom = -1; // first level-only column, -1 for none
    };
    LockRule lockRule() const;
    static int lockOf(const LockRule& rule, int column);

    int outputIndex(int column) const;
    int stripIndex(int row) const;
    bool isMonitor() const { return m_matrixType == 0; }
    QScrollArea* scrollArea() const;
    void multiSelect(const QPoint& point);
    void all(bool on);
    bool blockCorners(int* lo, int* hi) const;
    void visibleBand(int* top, int* bottom) const;
    void execMenu(QMenu* menu, const QPoint& globalPos);
    void onOperationLockTimer();
    void killLocalTimer(int* id);
    void resetSelection();
    void selectMatrixRange();
    void drawPressedButton(QPainter* painter);
    void drawChStripButton(QPainter* painter, int index, const QRect& rect, bool locked);
    void drawDragSelectTetragon(QPainter* painter);

    EditorWindow* const m_window;
    VeskMemAPI* const m_api;
    MonMatrixTextEdit* m_editor = nullptr;

    int m_rows = 1;
    int m_columns = 1;
    int m_cells = 1;
    int m_fs = 0;

    QPoint m_pointer;
    QPoint m_lastPointer;
    int m_anchor = -1;
    bool m_dragging = false;
    bool m_rangeValid = false;
    bool m_outside = false;
    bool m_menuOpen = false;
    bool m_operationLock = false;
    bool m_editing = false;
    int m_fadeLevel = 0;
    int m_fadeTimer = 0;
    int m_scrollTimer = 0;
    int m_lockTimer = 0;
    int m_inFirst = -1;
    int m_inLast = -1;
    int m_outFirst = -1;
    int m_outLast = -1;
    int m_lastLevel = 0;
};
