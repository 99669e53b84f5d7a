// A frameless group box whose value is the index of its checked child button, counted from the minimum.
// A child is examined one event-loop turn after it is added, when its own constructor has finished.
#pragma once

#include <QGroupBox>
#include <QList>

#include "AbstractController.h"

class QAbstractButton;

class ButtonGroupController : public QGroupBox, public AbstractController
{
    Q_OBJECT
    Q_PROPERTY(QString addressName READ addressName WRITE setAddressName)
    Q_PROPERTY(int addressX READ addressX WRITE setAddressX)
    Q_PROPERTY(int addressY READ addressY WRITE setAddressY)
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(int minimumValue READ minimumValue WRITE setMinimumValue)
    Q_PROPERTY(int maximumValue READ maximumValue WRITE setMaximumValue)
    Q_PROPERTY(int defaultValue READ defaultValue WRITE setDefaultValue)

public:
    explicit ButtonGroupController(QWidget* parent = nullptr);
    ~ButtonGroupController() override;

    QList<QAbstractButton*> buttons() const { return m_buttons; }
    int pendingChildren() const { return m_pending.size(); }

public slots:
    void updateValue() override;
    void addChild(QObject* child);
    void updateButton();

signals:
    void valueUpdated();
    void _updateValue();
    void childAdded(QObject* child);

protected:
    void childEvent(QChildEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setLocalMaximum();

    QList<QAbstractButton*> m_buttons;
    // Children announced but not yet examined. A child removed before its turn is dropped from here, so
    // the queued addChild never looks at a deleted object.
    QList<QObject*> m_pending;
    // Set while updateValue() shows the memory's value, so that the click it causes writes nothing back.
    bool m_showingValue = false;
};
