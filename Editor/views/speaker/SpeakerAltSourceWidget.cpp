/*
 * Builds one direct speaker row from fixed-position child controls and keeps its source caption in
 * step with memory. The constructor fills the caption once and then observes the SubInInPatch cell
 * of this row's index. updateValue moves to the widget's thread through the queued _updateValue
 * signal before it refreshes. Choosing and showing the source are left to the shared
 * speaker-source helpers of AbstractMenuModule, and protectSel recolours and disables the editable
 * controls.
 */
#include "SpeakerAltSourceWidget.h"

#include <QLabel>
#include <QPixmap>
#include <QThread>

#include "ColorPushButtonController.h"
#include "IMemAPI.h"
#include "SpeakerViewAddress.h"
#include "TextEditController.h"

namespace {

const char* colour(int k)
{
    return g_matrixHeaderColorTable[k];
}

} // namespace

SpeakerAltSourceWidget::SpeakerAltSourceWidget(IMemAPI* memory, int index, const QRect& geometry,
                                               QWidget* parent)
    : AbstractMatrixModule(parent, memory)
    , m_index(index)
{
    setGeometry(geometry);

    // Columns in pixels: number 0..18, source 20..190, speaker set 192..242 and trim 244..306,
    // each 16 high.
    m_number = new QLabel(this);
    m_number->setGeometry(0, 0, 19, 16);
    m_number->setAlignment(Qt::AlignCenter);
    m_number->setText(QString::number(index + 1));
    m_number->setAutoFillBackground(true);
    setPallet(m_number, colour(0), colour(1));
    setFontSize(m_number);

    m_setLabel = new QLabel(this);
    m_setLabel->setGeometry(192, 0, 51, 16);
    m_setLabel->setAlignment(Qt::AlignCenter);
    m_setLabel->setAutoFillBackground(true);
    setPallet(m_setLabel, colour(3), colour(6));
    setFontSize(m_setLabel);

    m_trim = new TextEditController(this);
    m_trim->setGeometry(244, 0, 63, 16);
    m_trim->setAlignment(Qt::AlignCenter);
    m_trim->setAutoFillBackground(true);
    m_trim->setSuffix(QStringLiteral("dB"));
    setPallet(m_trim, colour(2), colour(4));
    // The trim edits the SubOutTrim cell at x = this row's index.
    m_trim->setAddressX(index);
    m_trim->setMemAPI(memory);
    m_trim->setAddress(SpeakerView::SubOutTrim);
    setFontSize(m_trim);

    m_source = new ColorPushButtonController(this);
    m_source->setGeometry(20, 0, 171, 16);
    m_source->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_source->setTextRightMargin(15);
    m_source->setAutoFillBackground(true);
    setButtonPallet(m_source);
    m_source->setPixmaps(QPixmap(QStringLiteral(":/Editor/Images/pulldown_171x16.png")));
    setFontSize(m_source);
    connect(m_source, &QAbstractButton::clicked, this, &SpeakerAltSourceWidget::selectSource);

    // Filled before observing, so the caption is right even if no change ever arrives.
    updateAltSource();
    if (m_memory) {
        m_memory->registerValueObserver(this, SpeakerView::SubInInPatch, m_index, 0);
    }
    // Queued, so a change reported on another thread re-enters updateValue later on this widget's
    // thread, where the thread check passes.
    connect(this, &SpeakerAltSourceWidget::_updateValue, this, &SpeakerAltSourceWidget::updateValue,
            Qt::QueuedConnection);
}

SpeakerAltSourceWidget::~SpeakerAltSourceWidget()
{
    // Unregisters exactly the cell the constructor registered, so memory keeps no observer pointer
    // to this widget.
    if (m_memory) {
        m_memory->unregisterValueObserver(this, SpeakerView::SubInInPatch, m_index, 0);
    }
}

void SpeakerAltSourceWidget::updateSpeakerSet(const QString& text)
{
    m_setLabel->setText(text);
}

void SpeakerAltSourceWidget::updateAltSource()
{
    updateSpeakerSource(m_index, m_source, m_memory, true);
}

void SpeakerAltSourceWidget::updateValue(int address, int x, int y)
{
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, x, y);
        return;
    }
    // Only this row's source cell triggers a refresh; other addresses and indexes are ignored.
    if (address == SpeakerView::SubInInPatch && x == m_index) {
        updateAltSource();
    }
}

void SpeakerAltSourceWidget::selectSource()
{
    selectSpeakerSource(this, m_index, m_source, m_memory, true);
}

void SpeakerAltSourceWidget::protectSel(bool protect)
{
    // Protected rows take colours 3 and 6, unprotected rows 2 and 4; the number and speaker-set
    // labels keep their colours.
    setPallet(m_trim, colour(protect ? 3 : 2), colour(protect ? 6 : 4));
    setButtonPalletEx(m_source, colour(protect ? 3 : 2), colour(protect ? 6 : 4));
    m_source->setEnabled(!protect);
    m_trim->setEnabled(!protect);
    m_protected = protect;
}
