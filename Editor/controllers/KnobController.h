// The rotary parameter knob: an arc track with the value arc and the value text in its middle. Dragging
// (rotary or linear), the wheel and an inline editor change the value; Ctrl-click (Command on macOS)
// returns it to the default.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include "AbstractController.h"

namespace KnobControllerPrivate {
// Forward-declared only; the editor class is defined in KnobControllerLineEdit.h.
class LineEdit;
}

// Lets lineEdit() return the editor through its QLineEdit base.
class QLineEdit;

// Each Q_PROPERTY maps a name to a getter and setter, so the knob's settings, and the address and
// value accessors it gets from AbstractController, can be read and written by name through Qt's
// meta-object system.
class KnobController : public QWidget, public AbstractController
{
    Q_OBJECT
    Q_PROPERTY(QString addressName READ addressName WRITE setAddressName)
    Q_PROPERTY(int addressX READ addressX WRITE setAddressX)
    Q_PROPERTY(int addressY READ addressY WRITE setAddressY)
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(int minimumValue READ minimumValue WRITE setMinimumValue)
    Q_PROPERTY(int maximumValue READ maximumValue WRITE setMaximumValue)
    Q_PROPERTY(int defaultValue READ defaultValue WRITE setDefaultValue)
    Q_PROPERTY(int radius READ radius WRITE setRadius)
    Q_PROPERTY(int thick READ thick WRITE setThick)
    Q_PROPERTY(int startAngle READ startAngle WRITE setStartAngle)
    Q_PROPERTY(int spanAngle READ spanAngle WRITE setSpanAngle)
    Q_PROPERTY(AppearanceType appearanceType READ appearanceType WRITE setAppearanceType)
    Q_PROPERTY(OperationType operationType READ operationType WRITE setOperationType)
    Q_PROPERTY(int stepAmount READ stepAmount WRITE setStepAmount)
    Q_PROPERTY(int textHeight READ textHeight WRITE setTextHeight)
    Q_PROPERTY(QString suffix READ suffix WRITE setSuffix)

public:
    enum AppearanceType { Normal = 0, Pan = 1 };
    // Q_ENUM registers the enumerators with the meta-object system, which the appearanceType
    // property needs in order to take and report them by name.
    Q_ENUM(AppearanceType)
    enum OperationType { Rotary = 0, Linear = 1 };
    // Registered for the operationType property in the same way.
    Q_ENUM(OperationType)

    explicit KnobController(QWidget* parent = nullptr);
    ~KnobController() override;

    // The getters return the stored members as they are, with no clamping.
    int radius() const { return m_radius; }
    void setRadius(int radius);
    int thick() const { return m_thick; }
    void setThick(int thick);
    int startAngle() const { return m_startAngle; }
    void setStartAngle(int angle);
    int spanAngle() const { return m_spanAngle; }
    void setSpanAngle(int angle);
    AppearanceType appearanceType() const { return m_appearanceType; }
    void setAppearanceType(AppearanceType type);
    OperationType operationType() const { return m_operationType; }
    // Unlike the other setters, which are defined out of line, the operation type and step amount
    // are stored inline with no repaint or other side effect.
    void setOperationType(OperationType type) { m_operationType = type; }
    int stepAmount() const { return m_stepAmount; }
    void setStepAmount(int step) { m_stepAmount = step; }
    int textHeight() const { return m_textHeight; }
    void setTextHeight(int height);
    QString suffix() const { return m_suffix; }
    void setSuffix(const QString& suffix);

    // The inline editor, for views and tests; it lives in the top-level window while editing.
    QLineEdit* lineEdit() const;
    // The editor pointer is a QPointer, which Qt sets to null when the editor is deleted.
    bool isEditing() const;

public slots:
    void editStart();
    void editFinish();
    void updateValue() override;

signals:
    void valueUpdated();
    // Declared with the same name as the cross-thread signal of the other controllers.
    void _updateValue();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeLineEdit();

    // Guarded: while editing the editor is a child of the window, which may outlive the knob.
    QPointer<KnobControllerPrivate::LineEdit> m_lineEdit;
    int m_radius = 19;
    int m_thick = 2;
    int m_startAngle = 4800;
    int m_spanAngle = 4800;
    int m_stepAmount = 0;
    AppearanceType m_appearanceType = Normal;
    OperationType m_operationType = Rotary;
    // None of these members is a property; they hold interaction state kept between events.
    bool m_dragging = false;
    int m_pressValue = 0;
    QPoint m_pressPosition;
    QPoint m_lastPosition;
    double m_accumulatedAngle = 0.0;
    int m_wheelRemainder = 0;
    int m_textHeight = 11;
    QString m_suffix;
};
