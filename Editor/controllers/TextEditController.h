// A text label that opens an inline line editor on a left double-click and steps its value with the wheel.
#pragma once

#include <QPointer>

#include "TextLabelController.h"

class QLineEdit;

namespace TextEditControllerPrivate {
class LineEdit;
}

class TextEditController : public TextLabelController
{
    Q_OBJECT
    Q_PROPERTY(int wheelStep READ wheelStep WRITE setWheelStep)

public:
    explicit TextEditController(QWidget* parent = nullptr);
    ~TextEditController() override;

    int wheelStep() const { return m_wheelStep; }
    void setWheelStep(int step) { m_wheelStep = step; }
    bool isEditing() const override;
    QLineEdit* lineEdit() const;

public slots:
    void editStart();
    void editFinish();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void placeLineEdit();

    // Guarded: while editing the editor is a child of the window, which may outlive the control.
    QPointer<TextEditControllerPrivate::LineEdit> m_lineEdit;
    int m_wheelStep = 1;
    int m_wheelRemainder = 0;
};
