// Shows the bound parameter as text (a name, or a value formatted by the memory) with a suffix, horizontal
// or rotated to read from bottom to top. A text too long for the label becomes its tooltip.
#pragma once

#include <QWidget>

#include "AbstractController.h"

// A text display bound through AbstractController, which supplies string() and setString().
// updateValue repaints and refreshes the tooltip, and it may be called from any thread.
class TextLabelController : public QWidget, public AbstractController
{
    Q_OBJECT
    Q_PROPERTY(QString addressName READ addressName WRITE setAddressName)
    Q_PROPERTY(int addressX READ addressX WRITE setAddressX)
    Q_PROPERTY(int addressY READ addressY WRITE setAddressY)
    Q_PROPERTY(QString string READ string WRITE setString)
    Q_PROPERTY(Qt::Orientation orientation READ orientation WRITE setOrientation)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(QString suffix READ suffix WRITE setSuffix)
    Q_PROPERTY(QString blank READ blank WRITE setBlank)
    Q_PROPERTY(int leftMargin READ leftMargin WRITE setLeftMargin)
    Q_PROPERTY(int rightMargin READ rightMargin WRITE setRightMargin)

public:
    explicit TextLabelController(QWidget* parent = nullptr);
    ~TextLabelController() override;

    Qt::Orientation orientation() const { return m_orientation; }
    void setOrientation(Qt::Orientation orientation);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    QString suffix() const { return m_suffix; }
    void setSuffix(const QString& suffix);
    QString blank() const { return m_blank; }
    void setBlank(const QString& blank);
    int leftMargin() const { return m_leftMargin; }
    void setLeftMargin(int margin);
    int rightMargin() const { return m_rightMargin; }
    void setRightMargin(int margin);

    // Returns false here; an editing subclass overrides it so the tooltip is cleared while its
    // editor is open.
    virtual bool isEditing() const;
    // Public so that subclasses can refresh the tooltip after changes this class does not see,
    // such as opening or closing an editor.
    void updateToolTip();

public slots:
    void updateValue() override;

signals:
    void valueUpdated();
    // Internal queued hop that carries updateValue calls from other threads onto this object's
    // thread.
    void _updateValue();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation m_orientation = Qt::Horizontal;
    // Combined with Qt::TextSingleLine when painting; in vertical mode the vertical flags place
    // the text across the rotated band.
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString m_suffix;
    QString m_blank;
    // Both margins run along the text direction: horizontal text is inset left and right, vertical
    // text from the bottom and the top.
    int m_leftMargin = 0;
    int m_rightMargin = 0;
};
