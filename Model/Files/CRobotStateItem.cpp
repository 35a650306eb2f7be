#include "CRobotStateItem.h"

CRobotStateItem::CRobotStateItem()
    : fDistance(0)
{
}
