// The speaker matrix view: the crosspoints from the 32 speaker matrix inputs to the 32 speaker matrix
// outputs, the input rows beside the grid and the output heads above it, whose set letters and names follow
// the packing of the speaker sets A to D. At the high rates it shows 16 inputs and outputs.
#pragma once

#include <QVector>

#include "MatrixSelectionView.h"

class MatrixController;
class SpeakerMatrixInWidget;
class TextLabelController;
class Ui_SpeakerMatrixView;

class SpeakerMatrixView : public MatrixSelectionView
{
    Q_OBJECT

public:
    SpeakerMatrixView(EditorWindow* window, VeskMemAPI* memAPI);
    ~SpeakerMatrixView() override;

    Ui_SpeakerMatrixView* form() const { return m_pUi; }
    MatrixController* grid() const { return m_pMatrixController; }
    SpeakerMatrixInWidget* inWidget(int i) const { return m_inWidgets.at(i); }
    QWidget* outWidget(int j) const { return m_outWidgets.at(j); }
    TextLabelController* outNameLabel(int j) const { return m_outNameLabels.at(j); }
    TextLabelController* outSpeakerLabel(int j) const { return m_outSpeakerLabels.at(j); }

    void refreshView();
    void updateSpeakerMatrixOut();
    void setObserver(bool on);
    void HiddenSMatrixOut(QWidget* head);
    // Repaints the crosspoint grid, after a row's input type changed its locks.
    void updateMatrixController();

public slots:
    void updateValue(int address, int x, int y) override;

signals:
    void _updateValue(int address, int x, int y);

protected:
    QWidget* lineRow(int line) const override;
    QAbstractButton* lineButton(int line) const override;
    int lineCount() const override;
    bool toRowPlane(const QPoint& viewPos, QPoint* rowPos) const override;
    void openRangeMenu(int lo, int count, QAbstractButton* button) override;

private:
    void setupSpeakerMatrixOut();

    Ui_SpeakerMatrixView* m_pUi = nullptr;
    MatrixController* m_pMatrixController = nullptr;
    int m_fsIndex = -1;
    QVector<SpeakerMatrixInWidget*> m_inWidgets;
    QVector<QWidget*> m_outWidgets;
    QVector<TextLabelController*> m_outNameLabels;
    QVector<TextLabelController*> m_outSpeakerLabels;
};
