/*
 * Builds the header rows of the monitor matrix. MatrixInWidget is one input row with a one-based
 * number, a source pulldown, type and channel labels, an editable label and a trim bound to the
 * memory. The source button shows the row's input patch: it is filled once in the constructor,
 * then refreshed whenever the memory reports a change to that patch for this row, and the observer
 * is removed in the destructor. MatrixChStripWidget is a channel strip row with a blank number
 * cell and a name and trim, both bound to the memory.
 */
#include "MatrixInWidget.h"

#include <QLabel>
#include <QPixmap>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QThread>

#include "ColorPushButtonController.h"
#include "IMemAPI.h"
#include "MatrixAddress.h"
#include "MatrixHeaderCells.h"
#include "MultiLineTextEditController.h"
#include "TextEditController.h"
#include "TextLabelController.h"

using MatrixHeaderCells::bind;
using MatrixHeaderCells::place;

namespace {

const char* const* const kColours = g_matrixHeaderColorTable;

} // namespace

// The pattern accepts zero to 17 characters, each a printable ASCII character from space to tilde
// or a newline.
const char* const MatrixInWidget::kLabelPattern = "^[ !-~\n]{0,17}$";

MatrixInWidget::MatrixInWidget(int index, const QRect& rect, QWidget* parent, IMemAPI* memory)
    : AbstractMatrixModule(parent, memory)
    , m_index(index)
{
    setGeometry(rect);

    m_number = new QLabel(this);
    m_number->setAlignment(Qt::AlignCenter);
    m_number->setText(QString::number(index + 1));
    place(m_number, QRect(0, 0, 19, 16), kColours[0], kColours[1]);

    m_source = new ColorPushButtonController(this);
    m_source->setGeometry(20, 0, 128, 16);
    m_source->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_source->setAutoFillBackground(true);
    setButtonPallet(m_source);
    setFontSize(m_source);
    m_source->setTextSingleLine(true);
    m_source->setTextRightMargin(15);
    m_source->setPixmaps(QPixmap(QStringLiteral(":/Editor/Images/pulldown_128x16.png")));

    m_type = new TextLabelController(this);
    m_type->setAlignment(Qt::AlignCenter);
    place(m_type, QRect(149, 0, 49, 16), kColours[3], kColours[6]);

    m_channel = new QLabel(this);
    m_channel->setAlignment(Qt::AlignCenter);
    place(m_channel, QRect(199, 0, 24, 16), kColours[3], kColours[6]);

    m_label = new MultiLineTextEditController(this);
    place(m_label, QRect(224, 0, 128, 16), kColours[2], kColours[4]);
    m_label->setSingleLine(true);
    m_label->setEditHeight(46);
    m_validator =
        new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(kLabelPattern)), this);
    m_label->setValidator(m_validator);

    m_trim = new TextEditController(this);
    m_trim->setAlignment(Qt::AlignCenter);
    place(m_trim, QRect(353, 0, 49, 16), kColours[2], kColours[4]);
    m_trim->setSuffix(QStringLiteral("dB"));
    bind(m_trim, memory, "SMD_ITEM_UID_MonMtrxMatrxinTrim", index);

    connect(m_source, &QAbstractButton::clicked, this, &MatrixInWidget::selectSource);
    // The current source is shown at once, before any change notice can arrive.
    updateSource();
    m_memory->registerValueObserver(this, MatrixAddress::MonMtrxMtrxInInPatch, index, 0);
    // Queued delivery makes a re-emitted notice run later on the widget's own thread.
    connect(this, &MatrixInWidget::_updateValue, this, &MatrixInWidget::updateValue, Qt::QueuedConnection);
}

MatrixInWidget::~MatrixInWidget()
{
    m_memory->unregisterValueObserver(this, MatrixAddress::MonMtrxMtrxInInPatch, m_index, 0);
}

QAbstractButton* MatrixInWidget::sourceButton() const
{
    return m_source;
}

void MatrixInWidget::updateValue(int address, int x, int y)
{
    // Notices can arrive on another thread. In that case the call is re-sent through the queued
    // signal and returns, and the second call, now on the widget's thread, passes this test.
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, x, y);
        return;
    }
    // Only this row's input patch refreshes the source; other addresses and rows are ignored.
    if (address == MatrixAddress::MonMtrxMtrxInInPatch && x == m_index) {
        updateSource();
    }
}

void MatrixInWidget::selectSource()
{
    selectMonitorSource(this, m_index, m_source, m_memory);
}

void MatrixInWidget::updateSource()
{
    updateMonitorSource(m_index, m_source, m_memory);
}

void MatrixInWidget::updateMonitorInTypeAndNo(const QString& type, int no)
{
    m_type->setString(type);
    // A channel number of 0 leaves the channel cell empty.
    m_channel->setText(no != 0 ? QString::number(no) : QString());
    // Monitor and Cue rows get an editable label. A "---" row has its label unbound, emptied,
    // greyed and disabled. Any other type leaves the label as it was.
    if (type == QLatin1String("Monitor") || type == QLatin1String("Cue")) {
        setPallet(m_label, QString::fromLatin1(kColours[2]), QString::fromLatin1(kColours[4]));
        m_label->setEnabled(true);
    } else if (type == QLatin1String("---")) {
        m_label->setAddress(-1);
        m_label->setString(QString());
        setPallet(m_label, QString::fromLatin1(kColours[2]), QString::fromLatin1(kColours[6]));
        m_label->setEnabled(false);
    }
}

MatrixChStripWidget::MatrixChStripWidget(int strip, const QRect& rect, QWidget* parent, IMemAPI* memory)
    : AbstractMatrixModule(parent, memory)
    , m_strip(strip)
{
    setGeometry(rect);

    // The strip number cell is only a coloured blank with no text.
    m_number = new QWidget(this);
    m_number->setGeometry(0, 0, 20, 16);
    m_number->setAutoFillBackground(true);
    setBackGroundPallet(m_number, QString::fromLatin1(kColours[6]));

    m_name = new TextLabelController(this);
    m_name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    place(m_name, QRect(20, 0, 332, 16), kColours[3], kColours[6]);
    // The name and trim both use the strip number as their memory column.
    bind(m_name, memory, "SMD_ITEM_UID_ChProcInName", strip);

    m_trim = new TextEditController(this);
    m_trim->setAlignment(Qt::AlignCenter);
    place(m_trim, QRect(353, 0, 49, 16), kColours[2], kColours[4]);
    m_trim->setSuffix(QStringLiteral("dB"));
    bind(m_trim, memory, "SMD_ITEM_UID_MonMtrxStripTrim", strip);
}
