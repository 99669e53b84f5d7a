// Reordering the main monitor columns by drag and drop. The payload is the dragged column's position in the
// meter order as a 4-byte int in the machine's byte order. Any program can offer that MIME type, so a drop
// is taken only from a drag one of this section's own columns started, for a position among the current
// main monitor channels; everything else is ignored like a payload of the wrong length.
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <cstring>

#include "IMemAPI.h"
#include "MeterSection.h"
#include "VeskMemAPI.h"
#include "ui_MeterSection.h"

bool MeterSection::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* const column = qobject_cast<QWidget*>(watched);
    const int channel = column ? m_monitorOutputs.indexOf(column) : -1;
    if (channel < 0) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) {
            break;
        }
        m_dragStartPosition = mouse->localPos().toPoint();
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
            break;
        }
        return true;
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!(mouse->buttons() & Qt::LeftButton)) {
            break;
        }
        if ((mouse->localPos().toPoint() - m_dragStartPosition).manhattanLength() >=
            QApplication::startDragDistance()) {
            beginDrag(channel, column);
        }
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void MeterSection::beginDrag(int channel, QWidget* column)
{
    const int n = value(m_address.mainFormat);
    int position = -1;
    for (int p = 0; p < n && p < kColumns; ++p) {
        if (value(m_address.meterOrder, p) == channel) {
            position = p;
            break;
        }
    }
    if (position < 0) {
        return;
    }
    QByteArray payload(int(sizeof(qint32)), '\0');
    const qint32 raw = position;
    std::memcpy(payload.data(), &raw, sizeof raw);
    auto* mime = new QMimeData;
    mime->setData(QLatin1String(kMimeType), payload);
    QPointer<QDrag> drag = new QDrag(column);
    drag->setMimeData(mime);
    drag->setPixmap(column->grab());

    setFocus(Qt::OtherFocusReason);
    column->hide();
    runDrag(drag);
    // A change of the sample rate during the drag may have retired this column meanwhile.
    column->setVisible(columnAllowed(channel));
    if (drag) {
        drag->deleteLater();
    }
}

void MeterSection::runDrag(QDrag* drag)
{
    drag->exec(Qt::MoveAction);
}

QObject* MeterSection::dragSource(const QDropEvent* event) const
{
    return event->source();
}

MeterSection::Gap MeterSection::findGap(const QDropEvent* event) const
{
    const QByteArray payload = event->mimeData()->data(QLatin1String(kMimeType));
    if (payload.size() != int(sizeof(qint32))) {
        return {false, -1, -1};
    }
    auto* source = qobject_cast<QWidget*>(dragSource(event));
    if (!source || !m_monitorOutputs.contains(source)) {
        return {false, -1, -1};
    }
    qint32 src = 0;
    std::memcpy(&src, payload.constData(), sizeof src);
    const int n = qMin(value(m_address.mainFormat), int(kColumns));
    if (src < 0 || src >= n) {
        return {false, -1, -1};
    }
    const int x = qRound(event->posF().x());
    int gap = -1;
    if (x - 20 >= -36) {
        gap = (x - 20) / kPitch;
        if (gap > n || gap == src || gap == src + 1) {
            gap = -1;
        }
    }
    return {true, src, gap};
}

void MeterSection::showDropIndex(int gap)
{
    if (gap == m_dropIndex) {
        return;
    }
    m_dropIndex = gap;
    QWidget* bar = m_pUi->m_pDragIndexBar;
    if (gap < 0) {
        bar->hide();
        return;
    }
    bar->move(kPitch * gap + kFirstX - bar->width() / 2, 25);
    bar->show();
}

void MeterSection::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void MeterSection::dragMoveEvent(QDragMoveEvent* event)
{
    const Gap found = findGap(event);
    if (!found.valid) {
        event->ignore();
        return;
    }
    showDropIndex(found.gap);
    event->accept();
}

void MeterSection::dragLeaveEvent(QDragLeaveEvent*)
{
    showDropIndex(-1);
}

void MeterSection::dropEvent(QDropEvent* event)
{
    const Gap found = findGap(event);
    if (found.valid && found.gap >= 0) {
        rewriteOrder(found.src, found.gap);
    }
    showDropIndex(-1);
    if (found.valid) {
        event->accept();
    } else {
        event->ignore();
    }
}

void MeterSection::rewriteOrder(int src, int gap)
{
    // One reading of the whole order: a processor notice that lands while the run is written (each write
    // re-places the columns, which reads the order again) cannot leave a channel twice in it.
    const int n = qMin(value(m_address.mainFormat), int(kColumns));
    std::vector<int> order(size_t(n), 0);
    for (int p = 0; p < n; ++p) {
        order[size_t(p)] = value(m_address.meterOrder, p);
    }
    const int target = gap < src ? gap : gap - 1;
    const int moved = order[size_t(src)];
    const int step = target < src ? -1 : 1;
    if (m_pDevice) {
        m_pDevice->updateDeviceSuspend();
    }
    for (int p = src; p != target; p += step) {
        m_pMemAPI->setValue(m_address.meterOrder, p, 0, order[size_t(p + step)]);
    }
    m_pMemAPI->setValue(m_address.meterOrder, target, 0, moved);
    if (m_pDevice) {
        m_pDevice->updateDeviceResume();
    }
}
