/*
 * Builds and maintains the row header of one speaker matrix input: number, source pull-down, input
 * type, trim, and the filter method and filter text. The constructor registers the widget for
 * every (address, x) pair from observed(), and the destructor unregisters the same list; the list
 * depends only on m_index, so the two always match. updateValue may be called off the GUI thread.
 * In that case it re-posts itself through the queued _updateValue, and then routes each address to
 * updateSpSource, setBackGroundColor, updateProcessType or refreshFilterSetting. The method and
 * filter cells are derived from the input type, the filter method, the IIR change flags, the SPF
 * link and the destination switches, through isFilterChange, filterActive and the two
 * getFilterSetting formatters.
 */
#include "SpeakerMatrixInWidget.h"

#include <QLabel>
#include <QPixmap>
#include <QThread>

#include "ColorPushButtonController.h"
#include "EditorWindow.h"
#include "IMemAPI.h"
#include "MatrixAddress.h"
#include "MatrixHeaderCells.h"
#include "SpeakerMatrixView.h"
#include "TextEditController.h"
#include "TextLabelController.h"

using MatrixHeaderCells::bind;
using MatrixHeaderCells::place;
namespace A = MatrixAddress;

namespace {

// Colour pairs used here: 0/1 for the number cell, 2/4 for editable cells, and 3/6 for read-only
// or locked cells. setBackGroundColor switches source and trim between 2/4 and 3/6.
const char* const* const kColours = g_matrixHeaderColorTable;
const char* const kFallback = "#ff9900"; // an FIR input running its IIR filter

} // namespace

SpeakerMatrixInWidget::SpeakerMatrixInWidget(int index, const QRect& rect, QWidget* parent,
                                             EditorWindow* window, IMemAPI* memory)
    : AbstractMatrixModule(parent, memory)
    , m_index(index)
    , m_window(window)
{
    setGeometry(rect);

    m_number = new QLabel(this);
    m_number->setAlignment(Qt::AlignCenter);
    m_number->setText(QString::number(index + 1));
    // Columns of the row: number 0..18, source 20..147, type 149..197, trim 199..247, method
    // 249..297, filter 299..425. Each is one pixel apart, inside the 426-pixel row.
    place(m_number, QRect(0, 0, 19, 16), kColours[0], kColours[1]);

    m_source = new ColorPushButtonController(this);
    m_source->setGeometry(20, 0, 128, 16);
    m_source->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_source->setAutoFillBackground(true);
    setButtonPallet(m_source);
    setFontSize(m_source);
    m_source->setTextRightMargin(15);
    m_source->setPixmaps(QPixmap(QStringLiteral(":/Editor/Images/pulldown_128x16.png")));

    m_type = new TextLabelController(this);
    m_type->setAlignment(Qt::AlignCenter);
    place(m_type, QRect(149, 0, 49, 16), kColours[3], kColours[6]);
    bind(m_type, memory, "SMD_ITEM_UID_SpProcMtrxInType", index);

    m_trim = new TextEditController(this);
    m_trim->setAlignment(Qt::AlignCenter);
    place(m_trim, QRect(199, 0, 49, 16), kColours[2], kColours[4]);
    m_trim->setSuffix(QStringLiteral("dB"));
    bind(m_trim, memory, "SMD_ITEM_UID_SpProcMtrxInTrim", index);

    m_method = new TextLabelController(this);
    m_method->setAlignment(Qt::AlignCenter);
    // Method and filter are not bound to memory; their text and colours come only from
    // updateProcessType and refreshFilterSetting.
    place(m_method, QRect(249, 0, 49, 16), kColours[3], kColours[6]);

    m_filter = new QLabel(this);
    m_filter->setAlignment(Qt::AlignCenter);
    place(m_filter, QRect(299, 0, 127, 16), kColours[3], kColours[6]);

    for (const auto& [address, x] : observed()) {
        m_memory->registerValueObserver(this, address, x, 0);
    }
    connect(m_source, &QAbstractButton::clicked, this, &SpeakerMatrixInWidget::selectSource);
    // Initial fill. The SPF link call runs updateProcessType, and the filter-method call at
    // (m_index, 0) passes the x and y test in updateValue, so refreshFilterSetting fills the
    // filter cell.
    updateSpSource();
    updateProcessType();
    updateValue(A::ComProcTbSpfLink, 0, 0);
    updateValue(A::SpProcMtrxInFilterMethod, index, 0);
    // Connected after the initial fill. From now on, a notification raised on another thread is
    // re-emitted and delivered on this widget's thread.
    connect(this, &SpeakerMatrixInWidget::_updateValue, this, &SpeakerMatrixInWidget::updateValue,
            Qt::QueuedConnection);
    // The window builds its views before the stored user type is applied, so the lock look follows every
    // change of the user type, not only changes of the input's type.
    setBackGroundColor();
    // Without a window there is no user type to follow; setBackGroundColor then treats the row as
    // Administrator and never locks it.
    if (m_window != nullptr) {
        connect(m_window, &EditorWindow::userTypeChanged, this, &SpeakerMatrixInWidget::setBackGroundColor);
    }
}

SpeakerMatrixInWidget::~SpeakerMatrixInWidget()
{
    for (const auto& [address, x] : observed()) {
        m_memory->unregisterValueObserver(this, address, x, 0);
    }
}

// Returns 19 pairs. Nine are per-input at x = m_index. The SPF link and temp-IIR flag are single
// values at x 0. The last eight are one destination switch each, all read by isFilterChange.
QVector<QPair<int, int>> SpeakerMatrixInWidget::observed() const
{
    QVector<QPair<int, int>> pairs = {
        {A::SpProcMtrxInInPatch, m_index},
        {A::SpProcMtrxInType, m_index},
        {A::SpProcMtrxInFilterChangeIIR, m_index},
        {A::SpProcMtrxInFilterMethod, m_index},
        {A::SpProcMtrxInFilterType, m_index},
        {A::SpProcMtrxInFilterTypeLfe, m_index},
        {A::ComProcTbSpfLink, 0},
        {A::SpProcMtrxInFilterLpfSlope, m_index},
        {A::SpProcMtrxInFilterHpfSlope, m_index},
        {A::SpProcMtrxInFilterLpfFreq, m_index},
        {A::SpProcMtrxInFilterTempIir, 0},
    };
    for (int destination = 0; destination < 8; ++destination) {
        pairs.append({A::ComProcTbDestOnForGui, destination});
    }
    return pairs;
}

QAbstractButton* SpeakerMatrixInWidget::sourceButton() const
{
    return m_source;
}

int SpeakerMatrixInWidget::value(int address, int x) const
{
    // Reads the numeric value at y 0. text() reads the string form of the same cell.
    return m_memory->getValue(address, x, 0, nullptr);
}

QString SpeakerMatrixInWidget::text(int address, int x) const
{
    return QString::fromStdString(m_memory->getString(address, x, 0, nullptr));
}

void SpeakerMatrixInWidget::updateValue(int address, int x, int y)
{
    // Memory notifications can arrive on another thread. The call is re-posted through the queued
    // connection and handled again here on the widget's thread.
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, x, y);
        return;
    }
    switch (address) {
    // A type change alters the lock state, so the lock colours are redone. The parent's grid is
    // repainted when the parent is a SpeakerMatrixView. Method and filter text are then rebuilt.
    case A::SpProcMtrxInType:
        setBackGroundColor();
        if (auto* view = qobject_cast<SpeakerMatrixView*>(m_parent)) {
            view->updateMatrixController();
        }
        refreshFilterSetting();
        updateProcessType();
        break;
    case A::ComProcTbSpfLink:
    // These addresses hold one value for the whole processor, so every row reacts, whatever x is.
    case A::ComProcTbDestOnForGui:
    case A::SpProcMtrxInFilterTempIir:
        updateProcessType();
        break;
    case A::SpProcMtrxInFilterChangeIIR:
    case A::SpProcMtrxInFilterMethod:
    case A::SpProcMtrxInFilterType:
    case A::SpProcMtrxInFilterTypeLfe:
    case A::SpProcMtrxInFilterLpfFreq:
    case A::SpProcMtrxInFilterHpfSlope:
    case A::SpProcMtrxInFilterLpfSlope:
        // These are observed per input, so only the row's own input at y 0 is handled.
        if (y == 0 && x == m_index) {
            refreshFilterSetting();
        }
        break;
    case A::SpProcMtrxInInPatch:
        if (x == m_index) {
            updateSpSource();
        }
        break;
    default:
        break;
    }
}

void SpeakerMatrixInWidget::selectSource()
{
    selectSpeakerSource(this, m_index, m_source, m_memory, false);
}

void SpeakerMatrixInWidget::updateSpSource()
{
    updateSpeakerSource(m_index, m_source, m_memory, false);
}

// True only when the IIR change flag of this input is set and either the temporary IIR flag is
// set, or the SPF link is on with at least one destination switch on. Example: change flag 1, temp
// flag 0, link 1, only destination 5 on gives true; change flag 0 gives false whatever the rest.
bool SpeakerMatrixInWidget::isFilterChange() const
{
    if (value(A::SpProcMtrxInFilterChangeIIR, m_index) == 0) {
        return false;
    }
    if (value(A::SpProcMtrxInFilterTempIir, 0) != 0) {
        return true;
    }
    if (value(A::ComProcTbSpfLink, 0) == 0) {
        return false;
    }
    for (int destination = 0; destination < 8; ++destination) {
        if (value(A::ComProcTbDestOnForGui, destination) != 0) {
            return true;
        }
    }
    return false;
}

// A filter setting exists for type 1 with filter type 0 or 1, and for type 2 with LFE filter type
// 0. Example: type 1 with filter type 2 gives false.
bool SpeakerMatrixInWidget::filterActive() const
{
    const int type = value(A::SpProcMtrxInType, m_index);
    return (type == 1 && value(A::SpProcMtrxInFilterType, m_index) < 2) ||
           (type == 2 && value(A::SpProcMtrxInFilterTypeLfe, m_index) == 0);
}

// Type 0 clears both cells and then falls to the last branch, which writes an empty method text.
// Method 1 reads FIR. When isFilterChange holds, it instead reads IIR on the kFallback colour, and
// the filter text is written only if filterActive. Any other method shows its stored text and
// leaves the filter cell to refreshFilterSetting.
void SpeakerMatrixInWidget::updateProcessType()
{
    const int type = value(A::SpProcMtrxInType, m_index);
    if (type == 0) {
        m_method->setString(QString());
        m_filter->setText(QString());
    }
    const int method = value(A::SpProcMtrxInFilterMethod, m_index);
    const QString methodText = type != 0 ? text(A::SpProcMtrxInFilterMethod, m_index) : QString();
    const bool change = isFilterChange();
    const QString grey = QString::fromLatin1(kColours[3]);
    const QString black = QString::fromLatin1(kColours[6]);
    if (type != 0 && method == 1 && change) {
        setPallet(m_method, QString::fromLatin1(kFallback), black);
        setPallet(m_filter, QString::fromLatin1(kFallback), black);
        m_method->setString(QStringLiteral("IIR"));
        if (filterActive()) {
            m_filter->setText(type == 2 ? getFilterSettingOfLFE() : getFilterSettingOfMonitor());
        }
    } else if (type != 0 && method == 1) {
        setPallet(m_method, grey, black);
        setPallet(m_filter, grey, black);
        m_method->setString(QStringLiteral("FIR"));
        m_filter->setText(type == 2 ? getFilterSettingOfLFE() : getFilterSettingOfMonitor());
    } else {
        setPallet(m_method, grey, black);
        setPallet(m_filter, grey, black);
        m_method->setString(methodText);
    }
}

// The method cell is redone first, then the filter text is overridden. Method 2 always empties it.
// Types other than 1 and 2 keep whatever updateProcessType left.
void SpeakerMatrixInWidget::refreshFilterSetting()
{
    updateProcessType();
    if (value(A::SpProcMtrxInFilterMethod, m_index) == 2) {
        m_filter->setText(QString());
        return;
    }
    const int type = value(A::SpProcMtrxInType, m_index);
    if (type == 2) {
        m_filter->setText(getFilterSettingOfLFE());
    } else if (type == 1) {
        m_filter->setText(getFilterSettingOfMonitor());
    }
}

// Empty for method 2 or for filter types above 1. Otherwise the result is the stored filter-type
// text plus " 80Hz", e.g. "<type> 80Hz". The slope in brackets is added for method 0, or for any
// method while isFilterChange holds. Filter type 0 takes the HPF slope and type 1 the LPF slope.
QString SpeakerMatrixInWidget::getFilterSettingOfMonitor() const
{
    const int method = value(A::SpProcMtrxInFilterMethod, m_index);
    const int filterType = value(A::SpProcMtrxInFilterType, m_index);
    if (method == 2 || filterType > 1) {
        return QString();
    }
    // The monitor cut-off is always 80 Hz.
    QString result = text(A::SpProcMtrxInFilterType, m_index) + QStringLiteral(" 80Hz");
    if (method != 0 && !isFilterChange()) {
        return result;
    }
    const int slope = filterType == 0 ? A::SpProcMtrxInFilterHpfSlope : A::SpProcMtrxInFilterLpfSlope;
    return result + QLatin1Char('(') + text(slope, m_index) + QLatin1Char(')');
}

// Empty for method 2 or for a nonzero LFE filter type. Otherwise the result is "<type> <freq>Hz",
// and the slope is added under the same method rule as the monitor form. When the LPF frequency
// value is 1, the slope reads a fixed "48dB/Butt" instead of the stored LPF slope.
QString SpeakerMatrixInWidget::getFilterSettingOfLFE() const
{
    const int method = value(A::SpProcMtrxInFilterMethod, m_index);
    if (method == 2 || value(A::SpProcMtrxInFilterTypeLfe, m_index) != 0) {
        return QString();
    }
    QString result = text(A::SpProcMtrxInFilterTypeLfe, m_index) + QLatin1Char(' ') +
                     text(A::SpProcMtrxInFilterLpfFreq, m_index) + QStringLiteral("Hz");
    if (method != 0 && !isFilterChange()) {
        return result;
    }
    const QString slope = value(A::SpProcMtrxInFilterLpfFreq, m_index) == 1
                              ? QStringLiteral("48dB/Butt")
                              : text(A::SpProcMtrxInFilterLpfSlope, m_index);
    return result + QLatin1Char('(') + slope + QLatin1Char(')');
}

// The Administrator, or a row with no window, is never locked, and the source keeps the standard
// button palette. Other users get the editable colours for a type 0 input. For a nonzero type they
// get the read-only colours, and both source and trim are disabled.
void SpeakerMatrixInWidget::setBackGroundColor()
{
    const bool admin = m_window == nullptr || m_window->userType() == EditorWindow::Administrator;
    const bool locked = !admin && value(A::SpProcMtrxInType, m_index) != 0;
    const QString text = QString::fromLatin1(locked ? kColours[3] : kColours[2]);
    const QString back = QString::fromLatin1(locked ? kColours[6] : kColours[4]);
    if (admin) {
        setButtonPallet(m_source);
    } else {
        setButtonPalletEx(m_source, text, back);
    }
    setPallet(m_trim, text, back);
    m_source->setEnabled(!locked);
    m_trim->setEnabled(!locked);
}
