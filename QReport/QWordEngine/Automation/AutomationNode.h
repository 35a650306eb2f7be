#ifndef AUTOMATIONNODE_H
#define AUTOMATIONNODE_H

#include "MemberSignature.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <memory>

class AutomationNode;
using AutomationNodePtr = std::shared_ptr<AutomationNode>;

// An object of the server's object model passed as an argument
// ("Add(QVariant,int,int)" with a range, "SetSourceData(QAxObject*, int)").
struct AutomationHandle
{
    AutomationNodePtr node;
};
Q_DECLARE_METATYPE(AutomationHandle)

// Codes of the exceptions a member raises, as the platform's HRESULTs.
namespace AutomationException {
const int kFileTooLarge = int(0x800700DFu);  // from the system error ERROR_FILE_TOO_LARGE
const int kFileCorrupt = int(0x80070570u);   // from the system error ERROR_FILE_CORRUPT
} // namespace AutomationException

// One request from a client object: a sub-object query, a method call, or a
// property read or write, with its member already parsed and its arguments
// bound. The server object fills in the result.
struct AutomationRequest
{
    enum Kind { SubObject, Call, Get, Set };

    Kind kind;
    const MemberSignature &member;
    QVariantList arguments; // for Set: the one value
    QVariant result;        // Call and Get
    AutomationNodePtr object; // SubObject: null when the model has no such object
    // A member that fails raises an exception, as the platform's servers
    // do: its code (an HRESULT, AutomationException) and what went wrong;
    // code 0 when it did not fail.
    int exceptionCode = 0;
    QString exceptionText;

    QVariant argument(int index) const { return arguments.value(index); }
    // An argument that is another object of the model, or null.
    AutomationNodePtr objectArgument(int index) const;
};

// An object of the server side of automation: the application, a document, a
// bookmark, a table cell, ... Each kind answers the members it knows.
class AutomationNode
{
public:
    virtual ~AutomationNode();

    // The name of this kind of object, for the log ("Document", "Cell").
    virtual QString kindName() const = 0;

    // Answers the request and returns true, or returns false when this kind
    // of object has no such member. A known member that finds nothing (a
    // missing bookmark) is answered, with a null object.
    virtual bool answer(AutomationRequest &request) = 0;

protected:
    // A property written through a method call ("Alignment" with a value)
    // or read by one: the same member either way.
    static bool isPropertyCall(const AutomationRequest &request, const char *name);
};

#endif
