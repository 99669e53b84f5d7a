// The column header of one monitor matrix output: attenuation field, vertical output label and number.
// The column's role (output, downmix, headphone) is fixed when it is built, from the rate at that time.
#pragma once

#include "AbstractMatrixModule.h"

class QLabel;
class TextEditController;
class TextLabelController;

class MatrixOutWidget : public AbstractMatrixModule
{
    Q_OBJECT

public:
    MatrixOutWidget(int index, const QRect& rect, QWidget* parent, IMemAPI* memory);

    int index() const { return m_index; }
    TextEditController* levelField() const { return m_level; }
    TextLabelController* outputLabel() const { return m_label; }
    QLabel* numberLabel() const { return m_number; }

    void setIndexLabel(int n);
    void updateOutputLabel();
    void setOutputLabelBackGroundColor(const QString& colour);

private:
    const int m_index;
    QLabel* m_number = nullptr;
    TextLabelController* m_label = nullptr;
    TextEditController* m_level = nullptr;
};
