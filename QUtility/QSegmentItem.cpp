/*
 * Builds an unselected segment holding the given text.
 */
#include "QSegmentItem.h"

QSegmentItem::QSegmentItem(const QString &text)
    : text(text)
{
}
