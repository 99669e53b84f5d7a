/*
 * A "*" push button that takes no focus and, when clicked, emits identify with the device it was
 * built for.
 */
#include "IdentifyButton.h"

IdentifyButton::IdentifyButton(SCPDevice* device)
    : QPushButton(nullptr)
    , m_pDevice(device)
{
    setText(QStringLiteral("*"));
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QPushButton::clicked, this, QOverload<>::of(&IdentifyButton::identify));
}

void IdentifyButton::identify()
{
    emit identify(m_pDevice);
}
