// The base of the matrix header widgets (and of rows built the same way elsewhere): a plain widget that is
// also a value observer, with the palette and font helpers every header cell goes through, and the one
// colour table they all share.
#pragma once

#include <QWidget>

#include "IMemAPIValueObserver.h"

class IMemAPI;

// Text of number labels, background of number labels, text of editable fields and buttons, text of
// read-only and locked fields, background of editable fields and button face, button highlight,
// background of read-only and locked fields.
extern const char* const g_matrixHeaderColorTable[7];

class AbstractMatrixModule : public QWidget, public IMemAPIValueObserver
{
    Q_OBJECT

public:
    AbstractMatrixModule(QWidget* parent, IMemAPI* memory);

    IMemAPI* memory() const { return m_memory; }

    // Each replaces the listed roles in all three colour groups by solid brushes of named colours.
    static void setPallet(QWidget* widget, const QString& text, const QString& window);
    void setButtonPallet(QWidget* widget);
    void setButtonPalletEx(QWidget* widget, const QString& buttonText, const QString& button);
    void setBackGroundButtonPallet(QWidget* widget, const QString& colour);
    void setBackGroundPallet(QWidget* widget, const QString& colour);
    // The widget's own font at point size 8; family and weight stay.
    static void setFontSize(QWidget* widget);

public slots:
    void updateValue(int address, int x, int y) override;

protected:
    IMemAPI* const m_memory;
    QWidget* const m_parent;
};
