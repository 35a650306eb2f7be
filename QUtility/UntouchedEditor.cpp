/*
 * Keeps the shown value as a dynamic property on the editor widget; an editor never passed to
 * remember has no such property, so isUntouched reports it as touched.
 */
#include "UntouchedEditor.h"

#include <QWidget>

namespace {
const char kShownValue[] = "ardvaneShownValue";
}

void UntouchedEditor::remember(QWidget *editor, const QVariant &shown)
{
    editor->setProperty(kShownValue, shown);
}

bool UntouchedEditor::isUntouched(const QWidget *editor, const QVariant &current)
{
    const QVariant shown = editor->property(kShownValue);
    return shown.isValid() && shown == current;
}
