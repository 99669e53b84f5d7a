// The source label blocks of the monitor matrix view: one type cell, number cell and label editor per monitor
// or cue source, as tall as the inputs the source takes.
#include <QLabel>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "AbstractMatrixModule.h"
#include "IMemAPI.h"
#include "MatrixAddress.h"
#include "MatrixInWidget.h"
#include "MonitorMatrixView.h"
#include "MultiLineTextEditController.h"
#include "TextLabelController.h"
#include "VeskMemAPI.h"
#include "ui_MonitorMatrixView.h"

namespace {

constexpr int kMonitorLabel = 2;
constexpr int kCueLabel = 7;

QString defaultLabel(int address, int index)
{
    return (address == kMonitorLabel ? QStringLiteral("Monitor Source ") : QStringLiteral("Cue Source ")) +
           QString::number(index + 1);
}

void styleCell(QWidget* cell, const char* text, const char* window)
{
    cell->setAutoFillBackground(true);
    AbstractMatrixModule::setPallet(cell, QString::fromLatin1(text), QString::fromLatin1(window));
    AbstractMatrixModule::setFontSize(cell);
    cell->hide();
}

} // namespace

MultiLineTextEditController* MonitorMatrixView::sourceLabelEdit(bool monitor, int index) const
{
    return (monitor ? m_monitorSourceLabelEdits : m_cueSourceLabelEdits).at(index);
}

TextLabelController* MonitorMatrixView::sourceTypeLabel(bool monitor, int index) const
{
    return (monitor ? m_monitorSourceTypeLabels : m_cueSourceTypeLabels).at(index);
}

QLabel* MonitorMatrixView::sourceNoLabel(bool monitor, int index) const
{
    return (monitor ? m_monitorSourceNoLabels : m_cueSourceNoLabels).at(index);
}

MultiLineTextEditController* MonitorMatrixView::creatMultiEditController()
{
    auto* edit = new MultiLineTextEditController(m_pUi->m_pScrollMatrixArea);
    edit->setGeometry(224, 0, 128, 16);
    edit->setSingleLine(true);
    edit->setEditHeight(46);
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QString::fromLatin1(MatrixInWidget::kLabelPattern)), this));
    styleCell(edit, g_matrixHeaderColorTable[2], g_matrixHeaderColorTable[4]);
    return edit;
}

TextLabelController* MonitorMatrixView::creatTextLabelController(const QString& text)
{
    auto* label = new TextLabelController(m_pUi->m_pScrollMatrixArea);
    label->setGeometry(149, 0, 49, 16);
    label->setAlignment(Qt::AlignCenter);
    label->setString(text);
    styleCell(label, g_matrixHeaderColorTable[3], g_matrixHeaderColorTable[6]);
    return label;
}

QLabel* MonitorMatrixView::creatNoLabel(int index)
{
    auto* label = new QLabel(m_pUi->m_pScrollMatrixArea);
    label->setGeometry(199, 0, 24, 16);
    label->setAlignment(Qt::AlignCenter);
    label->setText(QString::number(index + 1));
    styleCell(label, g_matrixHeaderColorTable[3], g_matrixHeaderColorTable[6]);
    return label;
}

void MonitorMatrixView::updateMonitorInTypeAndNo()
{
    int y = 0;
    for (int index = 0; index < 8; ++index) {
        updateLabelEditProparty(
            true, index, memAPI()->getValue(MatrixAddress::MonMtrxMainMonSourceFormat, index, 0, nullptr), y);
    }
    for (int index = 0; index < 8; ++index) {
        updateLabelEditProparty(
            false, index, memAPI()->getValue(MatrixAddress::MonMtrxCueSourceFormat, index, 0, nullptr), y);
    }
}

void MonitorMatrixView::updateLabelEditProparty(bool monitor, int index, int count, int& y)
{
    MultiLineTextEditController* edit = sourceLabelEdit(monitor, index);
    TextLabelController* type = sourceTypeLabel(monitor, index);
    QLabel* number = sourceNoLabel(monitor, index);
    if (count <= 0) {
        edit->hide();
        type->hide();
        number->hide();
        return;
    }
    edit->show();
    type->show();
    number->show();
    const int h = 17 * count - 1;
    type->setGeometry(149, y, 49, h);
    number->setGeometry(199, y, 24, h);
    edit->setGeometry(224, y, 128, h);
    edit->setEditHeight(std::max(h, 46));
    y += 17 * count;
    updateMonitorSourceLabel(monitor ? kMonitorLabel : kCueLabel, index);
}

void MonitorMatrixView::updateMonitorSourceLabel(int address, int index)
{
    if (index < 0 || index >= 8) {
        return;
    }
    MultiLineTextEditController* edit = sourceLabelEdit(address == kMonitorLabel, index);
    const std::string stored = memAPI()->getString(address, index, 0, nullptr);
    const QString text = stored.empty() || stored[0] == '\0'
                             ? defaultLabel(address, index)
                             : QString::fromLocal8Bit(stored.c_str(), static_cast<int>(stored.size()));
    // Showing a label never writes it back: the change signal this raises is not the user's edit.
    m_showingLabel = true;
    edit->setString(text);
    m_showingLabel = false;
}

void MonitorMatrixView::changedSourceLabel(int address, int index, const QString& text, bool write)
{
    QByteArray bytes = text.toLocal8Bit();
    if (bytes.isEmpty()) {
        bytes = defaultLabel(address, index).toLocal8Bit();
    }
    if (write) {
        memAPI()->setString(address, index, 0, bytes.toStdString());
    }
}

void MonitorMatrixView::changedLabel(bool monitor, int index)
{
    MultiLineTextEditController* edit = sourceLabelEdit(monitor, index);
    if (m_showingLabel || !edit->isVisible()) {
        return;
    }
    changedSourceLabel(monitor ? kMonitorLabel : kCueLabel, index, edit->string(), true);
}
