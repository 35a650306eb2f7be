/*
 * Helpers shared by every server object: taking a model object out of an argument, and matching a
 * property member by name regardless of case.
 */
#include "AutomationNode.h"

AutomationNodePtr AutomationRequest::objectArgument(int index) const
{
    const QVariant value = arguments.value(index);
    return value.canConvert<AutomationHandle>() ? value.value<AutomationHandle>().node : nullptr;
}

AutomationNode::~AutomationNode() = default;

bool AutomationNode::isPropertyCall(const AutomationRequest &request, const char *name)
{
    // The parameter count is the member string's, not the argument count: "Alignment" written
    // without parentheses has zero parameters and still carries a value, because bind appends it.
    return request.member.name().compare(QLatin1String(name), Qt::CaseInsensitive) == 0
        && request.member.parameterCount() == 0;
}
