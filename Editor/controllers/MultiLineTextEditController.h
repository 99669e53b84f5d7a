// Multi-line (or single-line) text bound to a parameter, edited in an inline plain-text editor opened by a
// left double-click, with an optional validator.
#pragma once

#include <QPointer>
#include <QValidator>
#include <QWidget>

#include "AbstractController.h"

// Forward-declared for the return type of textEdit().
class QPlainTextEdit;

namespace MultiLineTextEditControllerPrivate {
class TextEdit;
}

// Each Q_PROPERTY makes a setting readable and writable by name; string, setString and the address
// accessors come from AbstractController.
class MultiLineTextEditController : public QWidget, public AbstractController
{
    Q_OBJECT
    Q_PROPERTY(QString addressName READ addressName WRITE setAddressName)
    Q_PROPERTY(int addressX READ addressX WRITE setAddressX)
    Q_PROPERTY(int addressY READ addressY WRITE setAddressY)
    Q_PROPERTY(QString string READ string WRITE setString)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(bool singleLine READ singleLine WRITE setSingleLine)
    Q_PROPERTY(int leftMargin READ leftMargin WRITE setLeftMargin)
    Q_PROPERTY(int rightMargin READ rightMargin WRITE setRightMargin)
    Q_PROPERTY(int editHeight READ editHeight WRITE setEditHeight)

public:
    explicit MultiLineTextEditController(QWidget* parent = nullptr);
    // Also deletes the editor, which may be parented to the window rather than to this control.
    ~MultiLineTextEditController() override;

    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    bool singleLine() const { return m_singleLine; }
    void setSingleLine(bool singleLine);
    int leftMargin() const { return m_leftMargin; }
    void setLeftMargin(int margin);
    int rightMargin() const { return m_rightMargin; }
    void setRightMargin(int margin);
    // Zero or a negative height makes the editor as tall as the control.
    int editHeight() const { return m_editHeight; }
    void setEditHeight(int height);
    // Not owned; forgotten when it is deleted.
    QValidator* validator() const { return m_validator; }
    void setValidator(QValidator* validator) { m_validator = validator; }

    // True while the editor exists and is not hidden.
    bool isEditing() const;
    QPlainTextEdit* textEdit() const;
    // Sets the full text as the tool tip only when it overflows the text area, and clears it while
    // editing.
    void updateToolTip();

public slots:
    void updateValue() override;
    void editStart();
    void editFinish();

signals:
    void valueUpdated();
    // Emitted by updateValue when it is called off the control's thread, and queued back to
    // updateValue.
    void _updateValue();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void placeTextEdit();
    QRect textRect() const;

    // When drawing, these flags are ORed with either TextSingleLine or TextWordWrap.
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_singleLine = false;
    int m_leftMargin = 0;
    int m_rightMargin = 0;
    // Zero means the editor uses the control's height.
    int m_editHeight = 0;
    QPointer<QValidator> m_validator;
    // Guarded: while editing the editor is a child of the window, which may outlive the control.
    QPointer<MultiLineTextEditControllerPrivate::TextEdit> m_textEdit;
};
