// The summed response of the six-band EQ of one speaker matrix output over 20 Hz..20 kHz and -20..+20 dB.
// Used twice: as a miniature on each output row's EQ button (draws only, lets every mouse event through to
// the button) and as the interactive graph of the EQ pop-up window, where the handles "1" to "6" drag a
// band's frequency and gain and the wheel over a handle steps its Q. It paints no background: the parent
// supplies the grid and the scales.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

#include "EqualizerGraphWidget.h"

class SpeakerManagementEqualizerGraphWidget : public EqualizerGraphWidget
{
    Q_OBJECT

public:
    // halfResolution: one grid point per two pixels; interactive: handles drawn, mouse edits the bands.
    SpeakerManagementEqualizerGraphWidget(QWidget* parent, IMemAPI* memAPI, bool halfResolution,
                                          bool interactive, int margin);
    ~SpeakerManagementEqualizerGraphWidget() override;

    // Observes and shows output from now on (the same output is observed afresh); a negative output observes
    // nothing.
    void selectChannel(int output);
    int output() const { return m_output; }
    // 0 while no handle is dragged, else the band 1..6.
    int draggedBand() const { return m_draggedBand; }
    bool isHighlighted() const { return m_highlighted; }

    // The band 1..6 whose handle lies within 6 pixels (Manhattan) of pos, the lower band on a tie; 0 when
    // none. offset, when given, receives pos minus the centre of the handle found.
    int getHandle(const QPoint& pos, QPoint* offset) const;
    // The widget inset by the margin: where the curve and the handles are drawn.
    QRect plotRect() const;
    // Centre of band b's handle (1..6); ok false when the band lies beyond the grid.
    QPoint handleCentre(int band, bool* ok) const;
    // The sum of the six band responses of the current output at the grid points, as painted.
    QList<double> summedCurve() const;

public slots:
    void enterHighlight();
    void leaveHighlight();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Band
    {
        int type;
        float freq;
        float gain;
        float q;
    };

    void observe(bool on);
    bool editable() const;
    Band readBand(int band) const;
    float handleGain(int band, const Band& b) const;
    // The application override cursor is one level deep and only ever the graph's own: it is restored only
    // when this graph set it.
    void setHandCursor(Qt::CursorShape shape);
    void restoreHandCursor();

    bool m_halfResolution;
    bool m_interactive;
    bool m_highlighted = false;
    int m_margin;
    int m_output = 0;
    int m_draggedBand = 0;
    QPoint m_grabOffset;
    bool m_cursorSet = false;
};
