// The monitor matrix view: the crosspoints from the 32 monitor matrix inputs and 8 channel strips to the 36
// outputs, with the input rows, strip rows and output columns around the grid, the source label blocks over
// the input rows and the line selection over their source buttons. At the high rates it shrinks to 16
// inputs, 4 strips and 20 columns.
//
// Sources: MonitorMatrixView.cpp (layout, notifications), MonitorMatrixViewLabels.cpp (source label blocks).
#pragma once

#include <QVector>

#include "MatrixSelectionView.h"

class MatrixChStripWidget;
class MatrixController;
class MatrixInWidget;
class MatrixOutWidget;
class MultiLineTextEditController;
class QLabel;
class QRegularExpressionValidator;
class TextLabelController;
class Ui_MonitorMatrixView;

// Swallows the wheel, so a turn over the gaps of the trim column never scrolls the matrix.
class NoWheelScroll : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void wheelEvent(QWheelEvent* event) override;
};

class MonitorMatrixView : public MatrixSelectionView
{
    Q_OBJECT

public:
    MonitorMatrixView(EditorWindow* window, VeskMemAPI* memAPI);
    ~MonitorMatrixView() override;

    Ui_MonitorMatrixView* form() const { return m_pUi; }
    MatrixController* grid() const { return m_pMatrixController; }
    MatrixInWidget* inWidget(int i) const { return m_inWidgets.at(i); }
    MatrixChStripWidget* chStripWidget(int k) const { return m_chStripWidgets.at(k); }
    MatrixOutWidget* outWidget(int j) const { return m_outWidgets.at(j); }
    MultiLineTextEditController* sourceLabelEdit(bool monitor, int index) const;
    TextLabelController* sourceTypeLabel(bool monitor, int index) const;
    QLabel* sourceNoLabel(bool monitor, int index) const;

    void refreshView();
    void setObserver(bool on);
    void refreshOutputLabel();
    void updateOutputLabelBackGroundColor();
    void updateMonitorInTypeAndNo();
    void updateMonitorSourceLabel(int address, int index);
    void changedSourceLabel(int address, int index, const QString& text, bool write);

public slots:
    void updateValue(int address, int x, int y) override;
    void changedMonitorSourceLabel1() { changedLabel(true, 0); }
    void changedMonitorSourceLabel2() { changedLabel(true, 1); }
    void changedMonitorSourceLabel3() { changedLabel(true, 2); }
    void changedMonitorSourceLabel4() { changedLabel(true, 3); }
    void changedMonitorSourceLabel5() { changedLabel(true, 4); }
    void changedMonitorSourceLabel6() { changedLabel(true, 5); }
    void changedMonitorSourceLabel7() { changedLabel(true, 6); }
    void changedMonitorSourceLabel8() { changedLabel(true, 7); }
    void changedCueSourceLabel1() { changedLabel(false, 0); }
    void changedCueSourceLabel2() { changedLabel(false, 1); }
    void changedCueSourceLabel3() { changedLabel(false, 2); }
    void changedCueSourceLabel4() { changedLabel(false, 3); }
    void changedCueSourceLabel5() { changedLabel(false, 4); }
    void changedCueSourceLabel6() { changedLabel(false, 5); }
    void changedCueSourceLabel7() { changedLabel(false, 6); }
    void changedCueSourceLabel8() { changedLabel(false, 7); }

signals:
    void _updateValue(int address, int x, int y);

protected:
    QWidget* lineRow(int line) const override;
    QAbstractButton* lineButton(int line) const override;
    int lineCount() const override;
    bool toRowPlane(const QPoint& viewPos, QPoint* rowPos) const override;
    void openRangeMenu(int lo, int count, QAbstractButton* button) override;

private:
    MultiLineTextEditController* creatMultiEditController();
    TextLabelController* creatTextLabelController(const QString& text);
    QLabel* creatNoLabel(int index);
    void updateLabelEditProparty(bool monitor, int index, int count, int& y);
    void changedLabel(bool monitor, int index);
    QVector<QPair<int, int>> observed() const;

    Ui_MonitorMatrixView* m_pUi = nullptr;
    MatrixController* m_pMatrixController = nullptr;
    int m_fsIndex = -1;
    QVector<MatrixInWidget*> m_inWidgets;
    QVector<MatrixChStripWidget*> m_chStripWidgets;
    QVector<MatrixOutWidget*> m_outWidgets;
    QVector<MultiLineTextEditController*> m_monitorSourceLabelEdits;
    QVector<TextLabelController*> m_monitorSourceTypeLabels;
    QVector<QLabel*> m_monitorSourceNoLabels;
    QVector<MultiLineTextEditController*> m_cueSourceLabelEdits;
    QVector<TextLabelController*> m_cueSourceTypeLabels;
    QVector<QLabel*> m_cueSourceNoLabels;
    // Set while a stored label is being shown: the editors' change signal then is no edit of the user's.
    bool m_showingLabel = false;
};
