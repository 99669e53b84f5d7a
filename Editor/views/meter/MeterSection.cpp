#include "MeterSection.h"

#include <QLabel>

MeterSection::MeterSection(QWidget* parent, EditorWindow* window, VeskMemAPI* memAPI)
    : QWidget(parent)
    , m_pWindow(window)
    , m_pMemAPI(memAPI)
{
    setObjectName(QStringLiteral("MeterSection"));
    resize(kWidth, kHeight);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(30, 30, 30));
    setPalette(background);
    setAutoFillBackground(true);
    auto* label = new QLabel(tr("Meter section"), this);
    label->setGeometry(0, 0, kWidth, kHeight);
    label->setAlignment(Qt::AlignCenter);
    QPalette text = label->palette();
    text.setColor(QPalette::WindowText, QColor(140, 140, 140));
    label->setPalette(text);
}
