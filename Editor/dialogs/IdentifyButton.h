// The "*" cell of a device row: asks the dialog to let that processor identify itself.
#pragma once

#include <QPushButton>

class SCPDevice;

class IdentifyButton : public QPushButton
{
    Q_OBJECT

public:
    explicit IdentifyButton(SCPDevice* device);

signals:
    void identify(SCPDevice* device);

public slots:
    void identify();

private:
    SCPDevice* m_pDevice;
};
