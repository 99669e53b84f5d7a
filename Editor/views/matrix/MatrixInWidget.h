// The row header of one monitor matrix input: number, source pull-down, type, channel number, label and
// input trim. The row follows its input's patch itself; the view lays its own per-source labels over it.
#pragma once

#include "AbstractMatrixModule.h"
#include "AbstractMenuModule.h"

class ColorPushButtonController;
class MultiLineTextEditController;
class QLabel;
class QValidator;
class TextEditController;
class TextLabelController;

class MatrixInWidget : public AbstractMatrixModule, public AbstractMenuModule
{
    Q_OBJECT

public:
    // At most 17 characters, each a space, a printable ASCII character or a line feed.
    static const char* const kLabelPattern;

    MatrixInWidget(int index, const QRect& rect, QWidget* parent, IMemAPI* memory);
    ~MatrixInWidget() override;

    int index() const { return m_index; }
    QAbstractButton* sourceButton() const;
    QLabel* numberLabel() const { return m_number; }
    TextLabelController* typeLabel() const { return m_type; }
    QLabel* channelNumberLabel() const { return m_channel; }
    MultiLineTextEditController* labelField() const { return m_label; }
    TextEditController* trimField() const { return m_trim; }
    QValidator* labelValidator() const { return m_validator; }

    void updateSource();
    void updateMonitorInTypeAndNo(const QString& type, int no);

public slots:
    void selectSource();
    void updateValue(int address, int x, int y) override;

signals:
    void _updateValue(int address, int x, int y);

private:
    const int m_index;
    QLabel* m_number = nullptr;
    ColorPushButtonController* m_source = nullptr;
    TextLabelController* m_type = nullptr;
    QLabel* m_channel = nullptr;
    MultiLineTextEditController* m_label = nullptr;
    TextEditController* m_trim = nullptr;
    QValidator* m_validator = nullptr;
};

// The row header of one channel strip in the monitor matrix: an empty black cell, the channel's name and
// the strip's trim. Its controls bind themselves; the row observes nothing.
class MatrixChStripWidget : public AbstractMatrixModule
{
    Q_OBJECT

public:
    MatrixChStripWidget(int strip, const QRect& rect, QWidget* parent, IMemAPI* memory);

    int strip() const { return m_strip; }
    QWidget* numberCell() const { return m_number; }
    TextLabelController* nameLabel() const { return m_name; }
    TextEditController* trimField() const { return m_trim; }

private:
    const int m_strip;
    QWidget* m_number = nullptr;
    TextLabelController* m_name = nullptr;
    TextEditController* m_trim = nullptr;
};
