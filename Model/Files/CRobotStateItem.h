#ifndef CROBOTSTATEITEM_H
#define CROBOTSTATEITEM_H

#include <QDateTime>
#include <QString>

// One entry of a recording's track log: where the probe was and when.
// Recordings keep no track log yet, so nothing fills these.
class CRobotStateItem
{
public:
    CRobotStateItem();

    QDateTime tTime;
    float fDistance;    // m along the pipe
    QString strState;
};

#endif
