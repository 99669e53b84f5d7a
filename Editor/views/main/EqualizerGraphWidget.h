// Base of the EQ response graphs: a frequency and gain range, a geometric frequency grid of one point per
// drawn column, section curves in dB on that grid, bar-field drawing, labelled handles and the pixel mapping
// for hit tests and drags. A value observer: a change of a parameter a subclass registered repaints the graph
// on the GUI thread.
#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <initializer_list>

#include "IMemAPIValueObserver.h"

class IMemAPI;
class QPainter;

class EqualizerGraphWidget : public QWidget, public IMemAPIValueObserver
{
    Q_OBJECT

public:
    EqualizerGraphWidget(QWidget* parent, IMemAPI* api, unsigned int minFreq, unsigned int maxFreq,
                         float minGain, float maxGain);

    // Builds the grid of n points from the minimum to exactly the maximum frequency; the same n keeps the
    // grid. A count below 2 leaves an empty grid, which draws nothing.
    void setPoints(int n);
    int points() const { return m_points; }
    const QList<double>& frequencies() const { return m_frequencies; }

    // dB of one section (filter and curve type of SectionCoef.h) at every grid frequency.
    QList<double> getCurveList(int fs, float freq, float gain, float q, int type, int curveType) const;
    // Point-by-point sum of the first n values of the curves; missing values of a short curve count as 0.
    QList<double> mergeCurveList(int n, std::initializer_list<const QList<double>*> curves) const;

    void drawGraph(QPainter* painter, const QRect& rect, const QColor& colour, const QList<double>& curve);
    void drawHandle(QPainter* painter, const QRect& rect, const QColor& colour, const QString& label,
                    float freq, float gain);
    // Pixel of a frequency and gain; (0, 0) with ok false when freq lies above the grid.
    QPoint getPoint(const QRect& rect, float freq, float gain, bool* ok) const;
    float getPointFrequency(const QRect& rect, const QPoint& point) const;
    float getPointGain(const QRect& rect, const QPoint& point) const;

    unsigned int minimumFrequency() const { return m_minFreq; }
    unsigned int maximumFrequency() const { return m_maxFreq; }
    float minimumGain() const { return m_minGain; }
    float maximumGain() const { return m_maxGain; }

public slots:
    // Any thread: repaints on the GUI thread.
    void updateValue(int address, int x, int y) override;

signals:
    void _updateValue(int address, int x, int y);

protected:
    IMemAPI* memory() const { return m_api; }
    // Pixels per grid point for a rectangle: 2 when the rectangle holds two per point, else 1.
    int columnStep(const QRect& rect) const;
    // First grid index at or above freq; -1 when there is none.
    int gridIndexAtOrAbove(float freq) const;
    int gainRow(const QRect& rect, float gain) const;

private:
    IMemAPI* m_api;
    unsigned int m_minFreq;
    unsigned int m_maxFreq;
    float m_minGain;
    float m_maxGain;
    int m_points = 0;
    QList<double> m_frequencies;
};
