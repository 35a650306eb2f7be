#ifndef UNTOUCHEDEDITOR_H
#define UNTOUCHEDEDITOR_H

#include <QVariant>

class QWidget;

// Remembers what an editor showed when it was filled from its cell, so that
// an editor the operator left alone writes nothing back. Without this, moving
// through a table would overwrite a value the editor cannot represent (a
// combo text outside its list, a date that does not parse, a number outside
// the spin box's range) with the editor's stand-in.
class UntouchedEditor
{
public:
    static void remember(QWidget *editor, const QVariant &shown);
    static bool isUntouched(const QWidget *editor, const QVariant &current);
};

#endif
